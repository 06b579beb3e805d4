"""Checks the suite's bundle as the build lays it out: CutDeskSuite.app
holds its executable, "ProductInfo" beside it, Resources/ with the skin,
"Config.xml" and "Defaults.ini" naming the update feed; each edition's bundle
found in Suite/Pro and Suite/Basic (the first "*.app" in sorted order) the
same. `ldd` resolves every library of each executable and of each shared
library beside one, each to the bundle itself or to the system's folders;
every ELF file of a bundle (executables, libraries, helper programs) searches
for libraries only in its own folder (a run path of "$ORIGIN" alone, or
none), so nothing placed beside or above a bundle is ever loaded.

Usage: check_bundle.py <CutDeskSuite.app>
"""

import configparser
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


def is_elf(path):
    with open(path, "rb") as data:
        return data.read(4) == b"\x7fELF"


def run_paths(binary):
    """The RUNPATH and RPATH entries of an ELF file, as readelf shows them."""
    result = subprocess.run(["readelf", "-d", "-W", binary], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    entries = []
    for line in result.stdout.splitlines():
        if "(RUNPATH)" in line or "(RPATH)" in line:
            entries += line.split("[", 1)[1].rsplit("]", 1)[0].split(":")
    return entries


def wide_run_paths(binary):
    """Run path entries other than the binary's own folder."""
    entries = run_paths(binary)
    if entries is None:
        return ["readelf failed"]
    return ["searches %s" % entry for entry in entries if entry != "$ORIGIN"]


def feed_address_faults(bundle):
    """The bundle's "Defaults.ini" must name the update feed (an https address)."""
    path = os.path.join(bundle, "Resources", "Defaults.ini")
    if not os.path.isfile(path):
        return ["%s: no Resources/Defaults.ini" % bundle]
    defaults = configparser.ConfigParser()
    defaults.read(path)
    address = defaults.get("General", "updateFeedURL", fallback="")
    if not address.startswith("https://"):
        return ["%s: Defaults.ini names no https update feed (%r)" % (bundle, address)]
    return []


def check_bundle(bundle):
    faults = []
    name = os.path.basename(bundle)[:-4]
    executable = os.path.join(bundle, name)
    if not (os.path.isfile(executable) and os.access(executable, os.X_OK)):
        return ["%s: no executable %s" % (bundle, name)]
    for needed in ("ProductInfo", "Resources/skin/default.xml", "Resources/Config.xml") + OWN_FILES.get(name, ()):
        if not os.path.isfile(os.path.join(bundle, needed)):
            faults.append("%s: no %s" % (bundle, needed))
    faults += feed_address_faults(bundle)
    binaries = [executable] + sorted(os.path.join(bundle, e) for e in os.listdir(bundle) if ".so" in e)
    for binary in binaries:
        faults += ["%s: %s" % (binary, line) for line in unresolved(binary, bundle)]
    elves = sorted(path for path in (os.path.join(bundle, e) for e in os.listdir(bundle))
                   if os.path.isfile(path) and not os.path.islink(path) and is_elf(path))
    for elf in elves:
        faults += ["%s: %s" % (elf, line) for line in wide_run_paths(elf)]
    print("%s: %d binaries resolve, %d ELF files read" % (bundle, len(binaries), len(elves)))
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
