"""A folder that runs one program against a chosen build's engine.

The engine starts its helpers "ffdec" and "ffenc" from the folder of the
running program, so the program is copied into a folder beside links to the
build's helpers, libraries and resources; running it with LD_LIBRARY_PATH set
to that folder loads that build's libraries. Used by compare-export.py and
side-by-side.py.
"""
import os
import shutil
import sys


def link_build(out, program, folder):
    """Fills `folder` with a copy of `program` and links to build output `out`; returns the copy's path."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    copy = os.path.join(folder, os.path.basename(program))
    shutil.copy2(program, copy)
    for name in os.listdir(out):
        if name in ("ffdec", "ffenc", "Resources") or ".so" in name:
            os.symlink(os.path.join(os.path.abspath(out), name), os.path.join(folder, name))
    for helper in ("ffdec", "ffenc"):
        if not os.path.exists(os.path.join(folder, helper)):
            sys.exit(f"no {helper} in {out}")
    return copy


def environment(folder, **extra):
    """The environment that loads the libraries linked into `folder`."""
    return dict(os.environ, LD_LIBRARY_PATH=folder, **extra)
