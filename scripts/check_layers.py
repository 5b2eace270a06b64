#!/usr/bin/env python3
"""Fails when a library of src/ reaches one that does not lie below it.

Three checks over the same order of layers:
  - an #include "folder/..." in src/<library>/ names a library below it;
  - target_link_libraries of each library names only libraries below it;
  - with the built archives given (name=path), a symbol a library needs and
    does not define itself is defined in no library above it or beside it.
"""

import argparse
import pathlib
import re
import subprocess
import sys

# Each library and what it may use. A new folder under src/ must be added here.
BELOW = {
    "groupdata": set(),
    "res": set(),
    "appcore": {"groupdata"},
    "platform": {"groupdata", "res", "appcore"},
    "session": {"groupdata", "appcore"},
}
_dialogs = BELOW["platform"] | {"platform", "session"}
BELOW.update(report=_dialogs, collection=_dialogs, mail=_dialogs)
BELOW["overview"] = _dialogs | {"collection"}
BELOW["mainwin"] = _dialogs | {"report", "collection", "mail", "overview"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/', re.M)
LINK = re.compile(r"target_link_libraries\(\s*(\w+)([^)]*)\)", re.S)


def check_sources(src):
    faults = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        name = folder.name
        if name not in BELOW:
            faults.append(f"src/{name}: not in the order of layers of {__file__}")
            continue
        allowed = BELOW[name] | {name}
        for source in sorted(folder.iterdir()):
            if source.suffix in (".h", ".cpp"):
                for used in INCLUDE.findall(source.read_text(encoding="utf-8")):
                    if used in BELOW and used not in allowed:
                        faults.append(f"src/{name}/{source.name} includes {used}/")
        cmake = folder / "CMakeLists.txt"
        if cmake.exists():
            for target, args in LINK.findall(cmake.read_text(encoding="utf-8")):
                for used in args.split():
                    if used in BELOW and used not in BELOW.get(target, set()):
                        faults.append(f"src/{name}/CMakeLists.txt: {target} links {used}")
    return faults


def symbols(archive):
    """The symbols the archive defines and those it needs from elsewhere."""
    out = subprocess.run(
        ["nm", "--defined-only", "-g", archive], check=True, capture_output=True, text=True
    ).stdout
    # Strong definitions only: inline functions and template instances are
    # defined weakly wherever they are used and say nothing of the direction.
    defined = {
        fields[2] for fields in map(str.split, out.splitlines()) if len(fields) == 3 and fields[1] in "TDBR"
    }
    out = subprocess.run(
        ["nm", "--undefined-only", "-g", archive], check=True, capture_output=True, text=True
    ).stdout
    needed = {line.split()[-1] for line in out.splitlines() if line.split()[:1] == ["U"]}
    return defined, needed - defined


def check_archives(archives):
    faults = []
    tables = {name: symbols(path) for name, path in archives.items()}
    for name, (_, needed) in tables.items():
        for other, (defined, _) in tables.items():
            if other == name or other in BELOW[name]:
                continue
            for symbol in sorted(needed & defined)[:5]:
                faults.append(f"{name} calls {other}: {symbol}")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--src", required=True, type=pathlib.Path)
    parser.add_argument("archives", nargs="*", help="library=path of its archive")
    args = parser.parse_args()
    archives = dict(a.split("=", 1) for a in args.archives)
    faults = check_sources(args.src)
    unknown = set(archives) - set(BELOW)
    faults += [f"{name}: not in the order of layers" for name in sorted(unknown)]
    if not unknown:
        faults += check_archives(archives)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(BELOW)} libraries, each reaching only those below it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
