#!/usr/bin/env python3
"""Writes the golden group files next to this script, byte by byte from the
layout of the group file: an 816-byte header, 816-byte publisher records with
their text fields in stored (scrambled) form, then 48-byte remark entries.

Nothing of the program is used, so the files check the program's reading and
writing against the layout itself. The load tests compare what they read with
the values written here; the save tests expect a load and save to give the
same bytes back. Run it again after changing it and commit its outputs:
    python3 tests/data/make_golden.py
"""

import pathlib
import struct

RECORD = 816
REMARK = 48

# Publisher record offsets.
FIRST_NAME, LAST_NAME, EMAIL, PHONES, LATE_LOW, LATE_HIGH = 2, 23, 44, (107, 122, 137), 152, 161
GROUP, PIONEER, PRIVILEGE, CELLS = 181, 202, 239, 240
PLACEMENTS, VIDEOS, HOURS, RETURN_VISITS, STUDIES, REMARK_INDEX, CREDIT_HOURS, CATEGORY7 = range(8)
PARTICIPATED = 0x0800


def text(value, width):
    raw = value.encode("cp1252")
    assert len(raw) < width
    return raw + b"\0" * (width - len(raw))


def put(record, offset, data):
    record[offset:offset + len(data)] = data


def cell_index(month, slot):
    return month * 3 + slot


def put_cell(record, category, month, slot, value):
    struct.pack_into("<H", record, CELLS + 72 * category + 2 * cell_index(month, slot), value)


def header(email, count, group, remarks, month, filler):
    record = bytearray(filler(i) for i in range(RECORD))
    put(record, 44, text(email, 63))
    record[180] = count
    record[181] = group
    struct.pack_into("<H", record, 184, remarks)
    record[238] = month
    return record


def late_flags(months):
    flags = bytearray(18)  # 152..160 and 161..169 as one run of 18 bytes
    for m in months:
        flags[m if m < 6 else m + 3] = 1
    return flags


def scramble(record):
    """The stored form of a plain publisher record (direction +1)."""
    for terminator in (22, 43, 106, 121, 160, 169):
        record[terminator] = 0
    fields = [(FIRST_NAME, "name"), (LAST_NAME, "name"), (EMAIL, "email")]
    fields += [(p, "plain") for p in PHONES] + [(LATE_LOW, "plain"), (LATE_HIGH, "plain")]
    for offset, kind in fields:
        length = record.index(0, offset) - offset
        for i in range(length):
            b = record[offset + i]
            if b == 0xCC and (kind == "name" or (kind == "email" and i < 30)):
                continue
            record[offset + i] = (b + i + 52) % 256
    return record


def publisher(first, last, email="", phones=("", "", ""), late=(), group=0, privilege=0,
              pioneer=(), cells=(), filler=lambda i: 0):
    """cells: (category, month, slot, value); pioneer: (month, slot, byte)."""
    record = bytearray(filler(i) for i in range(RECORD))
    put(record, FIRST_NAME, text(first, 21))
    put(record, LAST_NAME, text(last, 21))
    put(record, EMAIL, text(email, 63))
    for offset, phone in zip(PHONES, phones):
        put(record, offset, text(phone, 15))
    flags = late_flags(late)
    put(record, LATE_LOW, flags[:9])
    put(record, LATE_HIGH, flags[9:])
    record[GROUP] = group
    record[PRIVILEGE] = privilege
    for month, slot, value in pioneer:
        record[PIONEER + cell_index(month, slot)] = value
    for category, month, slot, value in cells:
        put_cell(record, category, month, slot, value)
    return scramble(record)


def remark(value, carried=b""):
    entry = bytearray(text(value, 37))
    entry += carried + bytes(11 - len(carried))
    return entry


def two_publishers():
    """March (month 2) of an even year: slot 0. One remark, one late report."""
    anna = publisher(
        "Anna", "Bakker", "anna@example.nl", ("030-1234567", "06-12345678", ""), late=(1,),
        group=7,
        cells=[(PLACEMENTS, 2, 0, 5), (VIDEOS, 2, 0, 1), (HOURS, 2, 0, 10),
               (RETURN_VISITS, 2, 0, 3), (STUDIES, 2, 0, PARTICIPATED | 2),
               (REMARK_INDEX, 2, 0, 1), (HOURS, 2, 1, 12), (HOURS, 2, 2, 99)])
    jose = publisher(
        "José", "Müller", phones=("0612345678", "", ""), late=(11,), group=7, privilege=2,
        pioneer=[(2, 0, 2)],
        cells=[(HOURS, 2, 0, 70), (CREDIT_HOURS, 2, 0, 5), (STUDIES, 2, 0, PARTICIPATED)])
    return [header("secretaris@example.nl", 2, 7, 1, 2, lambda i: 0), anna, jose,
            remark("ziek")]


def carried_bytes():
    """December (month 11), slot 1; every byte without a meaning holds a value
    of its own, which a load and save must carry."""
    def pattern(seed):
        return lambda i: (i * 7 + seed) % 251 + 1

    first = publisher(
        "Ìris", "de Groot", "iris@example.nl", ("0201112223", "", "0612344321"),
        late=(0, 1, 3), group=12, privilege=0x81, pioneer=[(11, 1, 0xA5), (11, 2, 0x03)],
        cells=[(STUDIES, 11, 1, 0xF000 | 0x0400 | PARTICIPATED | 7), (HOURS, 11, 1, 30),
               (REMARK_INDEX, 11, 1, 2), (CATEGORY7, 11, 1, 0xBEEF)],
        filler=pattern(3))
    second = publisher(
        "Piet", "Jansen", late=(6, 7), group=12, pioneer=[(11, 1, 0x01)],
        cells=[(STUDIES, 11, 1, PARTICIPATED), (HOURS, 11, 1, 50), (REMARK_INDEX, 11, 1, 500),
               (REMARK_INDEX, 10, 1, 3)],
        filler=pattern(5))
    third = publisher("Kees", "Visser", filler=pattern(9))
    return [header("groep12@example.nl", 3, 12, 3, 11, pattern(1)), first, second, third,
            remark("verhuisd", b"\x01\x02\x03"), remark(""), remark("niet gebruikt")]


def main():
    folder = pathlib.Path(__file__).resolve().parent
    for name, records in (("two_publishers.k09", two_publishers()),
                          ("carried_bytes.k09", carried_bytes())):
        (folder / name).write_bytes(b"".join(records))


if __name__ == "__main__":
    main()
