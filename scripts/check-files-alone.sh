#!/usr/bin/env bash
# Checks that every source file compiles on its own, as it would in a build
# without unity files: the usual build (scripts/build.sh) joins the files of a
# target into a few, and a file that leans on what an earlier file of its
# unity file included compiles there but nowhere else.
#
#   scripts/check-files-alone.sh [FOLDER...]
#
# Configures build-alone/ (no unity files; only its compile commands and the
# Qt code generation are used), then parses each file of the given folders of
# the tree (default: all of them) without generating code, a few at a time.
# Lists the files that fail, with their first errors, and fails when any did.
# JOBS sets how many at once (default: half the cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CUTDESK_ALONE_DIR:-$root/build-alone}
jobs=${JOBS:-$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))}
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi
# Listing the targets brings the compile commands up to date with the tree.
targets=$(cmake --build "$build" --target help)
# The Qt files moc, uic and rcc make, which some sources include: made
# first when the files to check have Qt classes (the first time, that builds
# the libraries those targets link as well: far longer than the check).
folders=("$@")
[ "${#folders[@]}" -gt 0 ] || folders=(.)
if (cd "$root" && grep -rlqE 'Q_OBJECT|Q_GADGET|"ui_' --include='*.h' --include='*.cpp' "${folders[@]}"); then
  mapfile -t generated < <(sed -n 's/^\([A-Za-z0-9_.-]*_autogen\):.*/\1/p' <<<"$targets")
  if [ "${#generated[@]}" -gt 0 ]; then
    cmake --build "$build" --parallel "$jobs" --target "${generated[@]}" >/dev/null
  fi
fi

python3 - "$root" "$build" "$jobs" "$@" <<'EOF'
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

root, build, jobs, folders = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
folders = [f.rstrip('/') + '/' for f in folders]
commands = []
for entry in json.load(open(os.path.join(build, 'compile_commands.json'))):
    rel = os.path.relpath(entry['file'], root)
    if rel.startswith('..') or rel.startswith('build'):
        continue  # generated files
    if folders and not any(rel.startswith(f) for f in folders):
        continue
    commands.append((rel, entry))

def parse(item):
    rel, entry = item
    words = shlex.split(entry['command'])
    if os.path.basename(words[0]) == 'ccache':
        words = words[1:]
    args, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word == '-o':
            skip = True
        elif word != '-c' and not word.startswith('-g'):
            args.append(word)
    done = subprocess.run(args + ['-fsyntax-only'], cwd=entry['directory'], capture_output=True, text=True)
    return rel, done.returncode, done.stderr

failed = 0
with ThreadPoolExecutor(jobs) as pool:
    for rel, status, errors in pool.map(parse, commands):
        if status != 0:
            failed += 1
            print('does not compile alone:', rel)
            print('\n'.join('    ' + line for line in errors.splitlines()[:8]))
print(f'{len(commands)} files, {failed} failed')
sys.exit(1 if failed else 0)
EOF
