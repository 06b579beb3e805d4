"""Checks the suite's bundle as the build lays it out: CutDeskSuite.app
holds its executable, "ProductInfo" beside it, Resources/ with the skin and
"Config.xml"; each edition's bundle found in Suite/Pro and Suite/Basic (the
first "*.app" in sorted order) the same. `ldd` resolves every library of
each executable and of each shared library beside one, each to the
bundle itself or to the system's folders.

Usage: check_bundle.py <CutDeskSuite.app>
"""

import os
import subprocess
import sys


def bundles(suite):
    yield suite
    for edition in ("Pro", "Basic"):
        folder = os.path.join(suite, "Suite", edition)
        if not os.path.isdir(folder):
            continue
        apps = sorted(e for e in os.listdir(folder) if e.endswith(".app"))
        if apps:
            yield os.path.join(folder, apps[0])


# Files of one bundle's own, by its executable's name.
OWN_FILES = {"CutDeskLite": ("Resources/curstor.png", "Resources/curstor2.png")}

SYSTEM = ("/lib/", "/lib64/", "/usr/lib/", "/usr/lib64/")


def unresolved(binary, bundle):
    """Libraries not found, and libraries found outside both the bundle and
    the system's folders (the build tree: a copied bundle would miss them)."""
    result = subprocess.run(["ldd", binary], capture_output=True, text=True)
    if result.returncode != 0:
        return ["ldd failed: " + result.stderr.strip()]
    faults = []
    for line in result.stdout.splitlines():
        if "not found" in line:
            faults.append(line.strip())
        elif "=>" in line:
            path = os.path.realpath(line.split("=>")[1].split("(")[0].strip())
            inside = os.path.dirname(path) == os.path.realpath(bundle)
            if path and not inside and not path.startswith(SYSTEM):
                faults.append("%s lies outside the bundle" % line.strip())
    return faults


def check_bundle(bundle):
    faults = []
    name = os.path.basename(bundle)[:-4]
    executable = os.path.join(bundle, name)
    if not (os.path.isfile(executable) and os.access(executable, os.X_OK)):
        return ["%s: no executable %s" % (bundle, name)]
    for needed in ("ProductInfo", "Resources/skin/default.xml", "Resources/Config.xml") + OWN_FILES.get(name, ()):
        if not os.path.isfile(os.path.join(bundle, needed)):
            faults.append("%s: no %s" % (bundle, needed))
    binaries = [executable] + sorted(os.path.join(bundle, e) for e in os.listdir(bundle) if ".so" in e)
    for binary in binaries:
        faults += ["%s: %s" % (binary, line) for line in unresolved(binary, bundle)]
    print("%s: %d binaries resolve" % (bundle, len(binaries)))
    return faults


def main():
    suite = sys.argv[1]
    if os.path.basename(suite.rstrip("/")) != "CutDeskSuite.app":
        print("not the suite's bundle: " + suite)
        return 1
    faults = []
    for bundle in bundles(suite.rstrip("/")):
        faults += check_bundle(bundle)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
