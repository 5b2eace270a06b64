#!/usr/bin/env python3
"""Checks that compare_builds.py tells equal builds from unequal ones: the
build against itself on one file, and against a copy of itself that changes
one byte of the second file after the program has ended.

    tools/test_compare_builds.py DRAVO
"""

import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
SKIPPED = 77  # ctest's SKIP_RETURN_CODE
TAMPERED_OFFSET = 100  # in the header's secretary address, which holds no bytes there


def main():
    dravo = pathlib.Path(sys.argv[1]).resolve()
    missing = [tool for tool in ("Xvfb", "openbox", "xdotool") if not shutil.which(tool)]
    if missing:
        print("not installed (scripts/dev installs them):", ", ".join(missing))
        return SKIPPED
    with tempfile.TemporaryDirectory() as scratch:
        tampered = pathlib.Path(scratch) / "tampered-dravo"
        tampered.write_text(
            "#!/bin/sh\n"
            f"'{dravo}' \"$@\"\n"
            "status=$?\n"
            "case \"$1\" in *Groep2.k09)\n"
            f"    printf '\\377' | dd of=\"$1\" bs=1 seek={TAMPERED_OFFSET} conv=notrunc "
            "2>/dev/null;;\n"
            "esac\n"
            "exit $status\n")
        tampered.chmod(0o755)
        run = subprocess.run(
            [sys.executable, str(HERE / "compare_builds.py"), str(dravo), str(tampered),
             "--files", "2", "--reports", "4", "--key-delay", "20", "--settle", "--seed", "check"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240, check=False)
    output = run.stdout.decode(errors="replace")
    print(output)
    lines = output.splitlines()
    expected = [
        (run.returncode == 1, f"exit status 1, not {run.returncode}"),
        (any(line.startswith("file 1:") and line.endswith(": identical") for line in lines),
         "file 1 identical"),
        (any(line.startswith("file 2:") and line.endswith(": DIFFERENT") for line in lines),
         "file 2 different"),
        (f"group file: first difference at offset {TAMPERED_OFFSET} (header byte "
         f"{TAMPERED_OFFSET})" in output, f"the difference named at offset {TAMPERED_OFFSET}"),
        ("additions file" not in output, "the additions files identical"),
        ("did not do what the stream meant" not in output, "the streams in step with the files"),
        ("1 of 2 files identical" in output, "the summary"),
    ]
    failed = [what for ok, what in expected if not ok]
    for what in failed:
        print("expected:", what)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
