#!/usr/bin/env python3
"""Types the same keys into two builds of dravo and compares the files they write.

Makes group files no test has seen (random names, pioneers of each kind,
remarks, earlier months with and without reports, any report month, and in
some files random bytes wherever the layout gives a byte no meaning), and for
each a random key stream an overseer could type: reports of every kind, hours,
Alt+M remarks, late months through Alt+C, Esc to cancel, moving in the list
with the arrows and first letters, and at the end the additions file. Each
build runs on its own copy of each file on an X server of its own (Xvfb with
openbox), gets the stream through xdotool and is closed by Esc; then the group
files and the additions files of the two runs are compared byte by byte.

    tools/compare_builds.py OLD_DRAVO NEW_DRAVO [--seed N] [--files N] [--reports N]
                            [--key-delay MS] [--settle] [--keep DIR]

--settle waits between the steps of a report for the window meant to have the
keyboard (the report dialog after Enter, the main window after it closed) and
after each Alt-key, for builds that drop keys typed ahead across a dialog.
Exit status 0 when every file came out identical, 1 on any difference (the
first differing offset is named), 2 when a run could not be made at all.
Nothing waits for a person: every step has a time-out. The runs keep HOME and
the XDG folders in a temporary folder, so the machine's settings stay as they
are.
"""

import argparse
import datetime
import os
import pathlib
import random
import select
import shutil
import subprocess
import sys
import tempfile
import time

TOP = pathlib.Path(__file__).resolve().parent.parent
MAIN_TITLE = "bericht - Groep"
SEARCH_GAP = 0.6  # seconds: longer than the list's interval for typing a name


# The byte-by-byte writer of the golden files, tests/data/make_golden.py
# (imported without leaving a bytecode cache among the golden files).
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOP / "tests/data"))
import make_golden as LAYOUT  # noqa: E402

FIRST_NAMES = ["Anna", "Jan", "Zoë", "José", "Françoise", "Pieter", "Sanne", "Kees", "Ìris",
               "Thijs", "Noëlle", "Bram", "Fenna", "Gijs", "Hélène", "Lotte", "Daan", "Mila"]
LAST_NAMES = ["Bakker", "de Vries", "Jansen", "Müller", "Visser", "van den Berg", "Smit",
              "de Groot", "Mulder", "Bos", "Vos", "Peters", "Hendriks", "van Dijk", "Dekker",
              "Brouwer", "de Wit", "Dijkstra", "Öztürk", "Kramer", "van der Meer", "Postma",
              "Koster", "Prins", "Huisman", "Kuipers", "Sánchez", "Willems"]
REMARK_WORDS = ["ziek", "thuis", "congres", "verhuisd", "vakantie", "ziekenhuis", "hulp",
                "bijwonen", "School", "Werk", "reis"]
TYPED = {" ": "space", "*": "asterisk", "!": "exclam", ".": "period", "-": "minus",
         "+": "plus"}


def keys_of_text(text):
    return [TYPED.get(c, c) for c in text]


def year_slot(month, today):
    """The year slot the program works in for a report month, as it computes it."""
    year = (today.year - 1900) % 256 - 100
    if month > today.month - 1:
        year -= 1
    return year % 2


# ---------------------------------------------------------------------------
# The group file


class Publisher:
    """What the stream needs to know of one publisher, month by month in the
    year slot the program works in."""

    def __init__(self, first, last):
        self.first, self.last = first, last
        self.status = [0] * 12
        self.status_byte = [0] * 12  # any bit of it shows the hours field
        self.participated = [False] * 12
        self.hours = [0] * 12
        self.studies = [0] * 12

    def shown(self):
        return f"{self.last}, {self.first}"

    def ticked(self, month):
        # A month with hours opens with the box ticked.
        return self.participated[month] or self.hours[month] > 0


def random_group(rng, today):
    """The file's bytes, its report month and year slot, what the stream needs
    to know of its publishers, and whether it names the secretary."""
    month = rng.randrange(12)
    slot = year_slot(month, today)
    count = rng.randint(4, 30)
    carried = rng.random() < 0.5  # random bytes where the layout gives none a meaning

    def filler():
        if not carried:
            return lambda i: 0
        noise = bytes(rng.randrange(256) for _ in range(LAYOUT.RECORD))
        return lambda i: noise[i]

    names = []  # in the file's order, not the alphabet's
    while len(names) < count:
        name = (rng.choice(FIRST_NAMES), rng.choice(LAST_NAMES))
        if name not in names:
            names.append(name)
    publishers, records, remarks = [], [], []
    for first, last in names:
        p = Publisher(first, last)
        kind = rng.choices([0, 1, 2, 3], weights=[5, 2, 3, 1])[0]
        cells, pioneer, late = [], [], []
        for m in range(12):
            if kind == 1:
                p.status[m] = 1 if rng.random() < 0.4 else 0
            else:
                p.status[m] = kind
            # Bits above the status are carried; they also show the hours field.
            p.status_byte[m] = p.status[m] | (rng.choice([0, 0, 0, 0x40]) if carried else 0)
            pioneer.append((m, slot, p.status_byte[m]))
            reported = m != month and rng.random() < 0.5 or m == month and rng.random() < 0.2
            values = {c: 0 for c in range(8)}
            if reported:
                p.participated[m] = rng.random() < 0.9
                if p.participated[m] and p.status[m]:
                    p.hours[m] = rng.randint(1, 90)
                values[LAYOUT.HOURS] = p.hours[m]
                p.studies[m] = rng.randint(0, 12)
                values[LAYOUT.STUDIES] = ((LAYOUT.PARTICIPATED if p.participated[m] else 0)
                                          | p.studies[m])
            if carried:
                # The studies' top bits mean nothing to the program: a commit keeps them.
                values[LAYOUT.STUDIES] |= rng.choice([0, 0, 0x1000, 0xF000])
                values[LAYOUT.PLACEMENTS] = rng.randint(0, 30)
                values[LAYOUT.RETURN_VISITS] = rng.randint(0, 20)
                if p.status[m] == 2:
                    values[LAYOUT.CREDIT_HOURS] = rng.choice([0, 0, 5, 12])
                if rng.random() < 0.3:
                    remarks.append(rng.choice(REMARK_WORDS))
                    values[LAYOUT.REMARK_INDEX] = len(remarks)
                if m != month and rng.random() < 0.3:
                    late.append(m)
            if carried:
                values[LAYOUT.CATEGORY7] = rng.randrange(65536)
            cells += [(c, m, slot, v) for c, v in values.items()]
        phones = tuple(rng.choice(["", "030-1234567", "06-12345678", "1234"]) for _ in range(3))
        email = rng.choice(["", f"{first.lower()[:1]}{rng.randrange(100)}@example.nl"])
        records.append(LAYOUT.publisher(
            first, last, email.encode("ascii", "ignore").decode(), phones, late=late,
            group=rng.randint(1, 20), privilege=rng.randrange(4) | (0x80 if carried else 0),
            pioneer=pioneer, cells=cells, filler=filler()))
        publishers.append(p)
    secretary = rng.choice(["", "secretaris@example.nl"])
    header = LAYOUT.header(secretary, count, rng.randint(1, 20), len(remarks), month, filler())
    entries = [LAYOUT.remark(r, bytes(rng.randrange(256) for _ in range(rng.randrange(12)))
                             if carried else b"") for r in remarks]
    data = b"".join([header] + records + entries)
    return data, month, slot, publishers, bool(secretary)


# ---------------------------------------------------------------------------
# The key stream: a list of steps, each keys and what to wait for after them

OPENS, CLOSES, ALT, SEARCH = "opens", "closes", "alt", "search"


class Stream:
    def __init__(self):
        self.steps = []

    def add(self, keys, wait=None):
        self.steps.append((list(keys), wait))

    def key_count(self):
        return sum(len(keys) for keys, _ in self.steps)


def unique_prefix(names, index):
    """The shortest beginning of a name that no other name in the list shares,
    when it can be typed; None otherwise."""
    name = names[index].lower()
    for length in range(1, len(name) + 1):
        prefix = name[:length]
        if not all(c.isascii() and (c.isalpha() or c == " ") for c in prefix):
            return None
        # Repeating one letter makes the list step through names instead.
        if length > 1 and prefix == prefix[0] * length:
            return None
        if sum(n.lower().startswith(prefix) for n in names) == 1:
            return prefix
    return None


def move_to(rng, stream, names, current, target):
    """Keys from the selected line to the target: arrows, Home/End, or its first letters."""
    prefix = unique_prefix(names, target)
    if prefix and rng.random() < 0.5:
        stream.add(keys_of_text(prefix), SEARCH)
        return target
    if target == 0 and current > 2 and rng.random() < 0.5:
        stream.add(["Home"])
        return target
    if target == len(names) - 1 and rng.random() < 0.5:
        stream.add(["End"])
        return target
    step = "Down" if target > current else "Up"
    if target != current:
        stream.add([step] * abs(target - current))
    return target


def random_remark(rng, regular):
    words = rng.sample(REMARK_WORDS, rng.randint(1, 4))
    text = " ".join(words)
    if regular and rng.random() < 0.7:
        mark = rng.choice(["", "", "*", "!"])
        text = f"{rng.randint(1, 40)}{mark} {text}"
    if rng.random() < 0.1:
        text = ""  # an emptied line removes the remark
    return text


def report_keys(rng, stream, p, report_month):
    """One report from Enter on the list to the key that closes the dialog."""
    stream.add(["Return"], OPENS)
    month = report_month
    if rng.random() < 0.25:
        had_remark_line = True
        stream.add(["alt+m"], ALT)
        stream.add(keys_of_text(random_remark(rng, p.status[month] == 2)) + ["Return"])
    else:
        had_remark_line = False
    if rng.random() < 0.25:
        ups = rng.randint(0, 3)
        downs = rng.randint(0, 1) if ups == 0 else 0
        stream.add(["alt+c"], ALT)
        stream.add(["Up"] * ups + ["Down"] * downs + ["Return"])
        month = min(11, max(0, month - ups + downs))
        if not had_remark_line and rng.random() < 0.3:
            stream.add(["alt+m"], ALT)
            stream.add(keys_of_text(random_remark(rng, p.status[month] == 2)) + ["Return"])
    if rng.random() < 0.1:
        # Esc, after typing something or not, stores nothing.
        if rng.random() < 0.5 and not p.ticked(month):
            stream.add(["space", "Return", "7"])
        stream.add(["Escape"], CLOSES)
        return
    take_part = rng.random() < 0.85
    keys = []
    if take_part != p.ticked(month):
        keys.append("space")
    keys.append("Return")
    if take_part:
        # Space in a number field leaves a selected 0 that the digits replace,
        # whatever the field held before.
        hours = 0
        if p.status_byte[month]:
            hours = rng.randint(0, 120)
            keys += ["space"] + keys_of_text(str(hours)) + ["Return"]
        studies = rng.randint(0, 63)
        keys += ["space"] + keys_of_text(str(studies)) + ["Return"]
        p.participated[month], p.hours[month], p.studies[month] = True, hours, studies
    else:
        keys.append("Return")  # Enter on the box went to OK
        # Unticking empties the fields; a box that was never ticked leaves the
        # stored Bible studies, which count as taking part.
        if p.ticked(month):
            p.studies[month] = 0
        p.participated[month], p.hours[month] = p.studies[month] > 0, 0
    stream.add(keys, CLOSES)


def random_stream(rng, publishers, report_month, reports, secretary):
    names = [p.shown() for p in publishers]
    stream = Stream()
    current = 0
    for _ in range(reports):
        target = rng.randrange(len(publishers))
        current = move_to(rng, stream, names, current, target)
        report_keys(rng, stream, publishers[current], report_month)
    # The additions: Tab to "Stuur aanvullingen naar secretaris", Space; the
    # message says where they went (Enter), or asks whether to mail them (Esc: no).
    stream.add(["Tab", "Tab", "Tab", "space"], OPENS)
    stream.add(["Escape" if secretary else "Return"], CLOSES)
    return stream


# ---------------------------------------------------------------------------
# Running one build


class Failure(Exception):
    pass


def run_tool(argv, env, timeout):
    try:
        done = subprocess.run(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=timeout, check=False)
    except subprocess.TimeoutExpired as exc:
        raise Failure(f"{argv[0]} {argv[1]} took longer than {timeout} s") from exc
    return done.returncode, done.stdout.decode(errors="replace").strip()


def stop(process):
    if process and process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(5)


class Display:
    """Xvfb on a display it picks itself, with openbox."""

    def __init__(self, scratch):
        self.server = self.manager = None
        # The server writes its number once it is ready; the pipe stays open
        # while it runs, as it fails when it cannot write there.
        self.number_pipe, write_end = os.pipe()
        try:
            self.server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0",
                 "1024x768x24"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([self.number_pipe], [], [], 0.1)
            if ready:
                chunk = os.read(self.number_pipe, 32)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.close()
            raise Failure("Xvfb did not start")
        number = number.decode().strip()
        self.name = ":" + number
        marker = scratch / "openbox-ready"
        self.manager = subprocess.Popen(
            ["openbox", "--sm-disable", "--startup", f"touch {marker}"],
            env=dict(os.environ, DISPLAY=self.name, HOME=str(scratch),
                     XDG_CONFIG_HOME=str(scratch / "config"),
                     XDG_CACHE_HOME=str(scratch / "cache")),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 15
        while not marker.exists() and time.monotonic() < deadline:
            if self.manager.poll() is not None:
                break
            time.sleep(0.02)
        if not marker.exists():
            self.close()
            raise Failure("openbox did not start")

    def close(self):
        stop(self.manager)
        stop(self.server)
        os.close(self.number_pipe)


def program_environment(home, display):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8",
           "HOME": str(home), "DISPLAY": display, "QT_QPA_PLATFORM": "xcb",
           "XDG_CONFIG_HOME": str(home / "config"), "XDG_DATA_HOME": str(home / "data"),
           "XDG_CACHE_HOME": str(home / "cache"), "XDG_RUNTIME_DIR": str(home / "runtime"),
           "TZ": os.environ.get("TZ", "UTC")}
    # A sanitizer build keeps the options it is tested with.
    env.update({name: value for name, value in os.environ.items()
                if name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")})
    (home / "runtime").mkdir(mode=0o700, exist_ok=True)
    # A mail that is asked for goes nowhere.
    sendmail = home / "sendmail"
    sendmail.write_text("#!/bin/sh\ncat >> \"$0.sent\"\n")
    sendmail.chmod(0o700)
    env["DRAVO_SENDMAIL"] = str(sendmail)
    return env


def active_window(env):
    code, out = run_tool(["xdotool", "getactivewindow"], env, 5)
    return out if code == 0 else ""


def wait_until(condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.02)
    return False


def type_stream(stream, env, main_window, delay_ms, settle):
    """Types the steps; with settle, waits for the window each step leads to."""
    if not settle:
        # One xdotool run: the pauses before a typed name are its own sleeps.
        argv = ["xdotool"]
        for keys, wait in stream.steps:
            if wait == SEARCH:
                argv += ["sleep", str(SEARCH_GAP)]
            argv += ["key", "--delay", str(delay_ms)] + keys
        code, _ = run_tool(argv, env, 30 + stream.key_count() * (delay_ms + 50) / 1000)
        if code != 0:
            raise Failure("xdotool could not type the keys")
        return []
    problems = []
    for index, (keys, wait) in enumerate(stream.steps):
        if wait == SEARCH:
            time.sleep(SEARCH_GAP)
        code, _ = run_tool(["xdotool", "key", "--delay", str(delay_ms)] + keys, env, 60)
        if code != 0:
            raise Failure("xdotool could not type the keys")
        if wait == ALT:
            time.sleep(0.3)  # a button reached by its Alt-letter may click a little later
        elif wait in (OPENS, CLOSES):
            def arrived():
                active = active_window(env)
                return active and (active == main_window) == (wait == CLOSES)
            if not wait_until(arrived, 15):
                problems.append(f"step {index} ({' '.join(keys)}): no {wait} window")
            time.sleep(0.05)
    return problems


def run_build(program, group_bytes, file_name, folder, stream, delay_ms, settle):
    """Runs one build on its own copy of the file; returns (group bytes,
    additions bytes or None, notes)."""
    folder.mkdir(parents=True)
    home = folder / "home"
    home.mkdir()
    group_file = folder / file_name
    group_file.write_bytes(group_bytes)
    display = Display(folder)
    notes = []
    process = None
    try:
        env = program_environment(home, display.name)
        with open(folder / "output.txt", "wb") as log:
            process = subprocess.Popen([str(program), str(group_file)], env=env, cwd=folder,
                                       stdout=log, stderr=subprocess.STDOUT)
        code, found = run_tool(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                MAIN_TITLE], env, 30)
        main_window = found.split("\n")[0]
        if code != 0 or not main_window:
            raise Failure(f"{program}: no window titled {MAIN_TITLE}")
        if run_tool(["xdotool", "windowactivate", "--sync", main_window], env, 10)[0] != 0:
            raise Failure(f"{program}: the window did not take the keyboard")
        wait_until(lambda: active_window(env) == main_window, 10)
        notes += type_stream(stream, env, main_window, delay_ms, settle)
        # Esc in the main window saves and closes the program.
        run_tool(["xdotool", "key", "Escape"], env, 10)
        try:
            status = process.wait(30)
            if status != 0:
                notes.append(f"exit status {status}")
        except subprocess.TimeoutExpired:
            notes.append("did not close after the last Esc; window "
                         + run_tool(["xdotool", "getactivewindow", "getwindowname"], env, 5)[1])
            stop(process)
    finally:
        stop(process)
        display.close()
    additions = group_file.with_suffix(".k19")
    return (group_file.read_bytes(), additions.read_bytes() if additions.exists() else None,
            notes)


# ---------------------------------------------------------------------------
# Comparing


def where(offset, publisher_count):
    """An offset of a group file in the layout's words."""
    record, at = divmod(offset, LAYOUT.RECORD)
    if record == 0:
        return f"header byte {at}"
    if record <= publisher_count:
        place = f"publisher {record} byte {at}"
        if at >= LAYOUT.CELLS:
            category, cell = divmod(at - LAYOUT.CELLS, 72)
            month, slot = divmod(cell // 2, 3)
            place += f" (category {category}, month {month}, slot {slot})"
        elif LAYOUT.PIONEER <= at < LAYOUT.PIONEER + 36:
            month, slot = divmod(at - LAYOUT.PIONEER, 3)
            place += f" (status, month {month}, slot {slot})"
        return place
    entry = (offset - (publisher_count + 1) * LAYOUT.RECORD) // LAYOUT.REMARK + 1
    return f"remark entry {entry}"


def first_difference(old, new):
    if old is None or new is None:
        return None if old is new else "written by one build only"
    for offset, (a, b) in enumerate(zip(old, new)):
        if a != b:
            return offset
    return None if len(old) == len(new) else min(len(old), len(new))


def describe(label, old, new, publisher_count):
    found = first_difference(old, new)
    if found is None:
        return None
    if isinstance(found, str):
        return f"{label}: {found}"
    return (f"{label}: first difference at offset {found} ({where(found, publisher_count)}): "
            f"old {old[found:found + 1].hex() or 'end'}, new {new[found:found + 1].hex() or 'end'}"
            f"; sizes {len(old)} and {len(new)}")


def out_of_step(group, publishers, slot):
    """The months whose participation differs from what the stream meant: the
    keys went elsewhere than the stream thought (a name, a field or a month)."""
    def cell(number, category, month):
        at = (number * LAYOUT.RECORD + LAYOUT.CELLS + 72 * category
              + 2 * LAYOUT.cell_index(month, slot))
        return int.from_bytes(group[at:at + 2], "little")

    found = []
    for number, p in enumerate(publishers, 1):
        for month in range(12):
            participated = bool(cell(number, LAYOUT.STUDIES, month) & LAYOUT.PARTICIPATED)
            if (participated, cell(number, LAYOUT.HOURS, month)) != (p.participated[month],
                                                                     p.hours[month]):
                found.append(f"publisher {number} month {month + 1}")
    return found


def compare_file(args, index, scratch):
    rng = random.Random(f"{args.seed}/{index}")
    data, month, slot, publishers, secretary = random_group(rng, datetime.date.today())
    file_name = f"Groep{index + 1}.k09"
    stream = random_stream(rng, publishers, month, args.reports, secretary)
    folder = scratch / f"file{index + 1}"
    folder.mkdir(parents=True)
    (folder / "keys.txt").write_text(
        "\n".join(f"{' '.join(keys)}  [{wait or ''}]" for keys, wait in stream.steps) + "\n")
    (folder / file_name).write_bytes(data)
    results = {}
    for label, program in (("old", args.old), ("new", args.new)):
        results[label] = run_build(program, data, file_name, folder / label, stream,
                                   args.key_delay, args.settle)
    (old_group, old_additions, old_notes), (new_group, new_additions, new_notes) = (
        results["old"], results["new"])
    # What happened alike in both runs is no difference between the builds,
    # but a stream that lost its way tests less: it is said all the same.
    if old_notes == new_notes:
        problems, notes = [], [f"both builds: {n}" for n in old_notes]
    else:
        problems = [f"old build: {n}" for n in old_notes] + [f"new build: {n}" for n in new_notes]
        notes = []
    notes += [f"the keys did not do what the stream meant in {where}"
              for where in out_of_step(new_group, publishers, slot)[:3]]
    for label, a, b in (("group file", old_group, new_group),
                        ("additions file", old_additions, new_additions)):
        text = describe(label, a, b, len(publishers))
        if text:
            problems.append(text)
    changed = sum(a != b for a, b in zip(data, new_group)) + abs(len(data) - len(new_group))
    summary = (f"file {index + 1}: {file_name}, {len(publishers)} publishers, month {month + 1}, "
               f"{stream.key_count()} keys; {changed} bytes changed by the keys, "
               f"additions {'written' if new_additions is not None else 'not written'}")
    return summary, problems, notes


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("old", type=pathlib.Path, help="the dravo executable to compare with")
    parser.add_argument("new", type=pathlib.Path, help="the dravo executable under test")
    parser.add_argument("--seed", default="1")
    parser.add_argument("--files", type=int, default=10)
    parser.add_argument("--reports", type=int, default=25, help="reports typed into each file")
    parser.add_argument("--key-delay", type=int, default=30, help="ms between keys")
    parser.add_argument("--settle", action="store_true",
                        help="wait for the window that should have the keyboard between steps")
    parser.add_argument("--keep", type=pathlib.Path,
                        help="keep the files, key streams and outputs in this folder")
    args = parser.parse_args()
    for tool in ("Xvfb", "openbox", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"compare_builds: {tool} is not installed (scripts/dev installs it)")
    for program in (args.old, args.new):
        if not os.access(program, os.X_OK):
            sys.exit(f"compare_builds: {program} is not an executable")
    args.old, args.new = args.old.resolve(), args.new.resolve()
    if args.keep and args.keep.exists() and any(args.keep.iterdir()):
        sys.exit(f"compare_builds: {args.keep} is not empty")

    started = time.monotonic()
    differing = 0
    with tempfile.TemporaryDirectory(prefix="compare_builds.") as temporary:
        scratch = args.keep.resolve() if args.keep else pathlib.Path(temporary)
        for index in range(args.files):
            try:
                summary, problems, notes = compare_file(args, index, scratch)
            except Failure as exc:
                print(f"file {index + 1}: could not be run: {exc}", flush=True)
                return 2
            print(f"{summary}: {'DIFFERENT' if problems else 'identical'}", flush=True)
            for problem in problems + notes:
                print(f"    {problem}", flush=True)
            differing += bool(problems)
    elapsed = time.monotonic() - started
    print(f"{args.files - differing} of {args.files} files identical "
          f"(seed {args.seed}, {'settled' if args.settle else 'typed ahead'}, "
          f"{args.key_delay} ms a key) in {elapsed:.0f} s")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
