#!/usr/bin/env python3
"""Turns the published motivational time standards (a CSV table of cut-offs) into the standards file
the program ships, resources/standards/USAMOT28.STD.

The file is written byte for byte as the program's own export writes the same standard: a .STD file
(six designators, AAAA the fastest first) of 260-byte records, the header with the designator codes
and texts, then one record per event and age group in the order of the standards table's index
(distance, stroke, sex, kind, high age, low age descending), each cut-off a four-byte MBF single.

    python3 tools/make_standards_file.py [CSV] [-o OUTPUT] [--date YYYY-MM-DD]

CSV defaults to ../shared/data/standards/usa-swimming-motivational-2025-2028.csv beside the
repository. Only the standard library is used.
"""

import argparse
import csv
import datetime
import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_CSV = os.path.join(ROOT, "..", "shared", "data", "standards", "usa-swimming-motivational-2025-2028.csv")
DEFAULT_OUTPUT = os.path.join(ROOT, "resources", "standards", "USAMOT28.STD")
# The header's date of writing; fixed so that running the tool again gives the same bytes.
DEFAULT_DATE = "2026-12-15"

YEAR = "2025"
LEVELS = ["AAAA", "AAA", "AA", "A", "BB", "B"]  # designator 1 is the fastest
LEVEL_TEXT = "Motivational"
COURSE_BLOCK = {"S": 0, "L": 1, "Y": 2}  # short-course metres, long-course metres, yards

RECORD = 260  # .STD: 1 to 9 designators
SLOTS = 10  # designator slots per course
TEXT_AT = 61
FASTER_AT = 141
MAX_TIME = 5999999  # 999:59.99, the longest time a file holds


def single(x):
    """x rounded to single precision, as a cast to float does."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def mksmbf(value):
    """The four bytes of a positive single in Microsoft Binary Format."""
    bits = struct.unpack("<I", struct.pack("<f", value))[0]
    exponent = (bits >> 23) & 0xFF
    mantissa = bits & 0x7FFFFF
    sign = bits >> 31
    if exponent == 0:
        return b"\0\0\0\0"
    return bytes([mantissa & 0xFF, (mantissa >> 8) & 0xFF, ((mantissa >> 16) & 0x7F) | (sign << 7), exponent + 2])


def time_to_orvane(time):
    """The packed minutes x 10000 + seconds x 100 + hundredths of a time in hundredths."""
    x = time / 100.0
    minutes = math.floor(x / 60.0)
    seconds = math.floor(x - 60.0 * minutes)
    hundredths = round((x - (60.0 * minutes + seconds)) * 100.0)  # halves to even
    return int(minutes * 10000 + seconds * 100 + hundredths)


def file_number(time, stroke):
    """The single a time field holds: seconds, or minutes x 100 + seconds for the relay strokes."""
    t = time_to_orvane(time)
    if stroke in (6, 7):
        return single(t / 100.0)
    minutes = t // 10000
    rest = t - minutes * 10000
    seconds = single(rest / 100.0)
    return single(minutes * 60.0 + seconds)


def put(record, position, value):
    record[position - 1:position - 1 + len(value)] = value


def fail(message):
    sys.exit("make_standards_file: " + message)


def read_rows(path):
    """The rows of the standard: key -> {slot: cut-off in hundredths}."""
    rows = {}
    count = 0
    with open(path, newline="", encoding="utf-8") as f:
        reader = csv.DictReader(f)
        wanted = ["standard", "low_age", "high_age", "sex", "kind", "stroke", "distance", "course", "cutoff_hundredths"]
        if reader.fieldnames != wanted:
            fail("%s: expected the columns %s" % (path, ",".join(wanted)))
        for line, r in enumerate(reader, start=2):
            where = "%s, line %d: " % (path, line)
            try:
                low, high = int(r["low_age"]), int(r["high_age"])
                stroke, distance = int(r["stroke"]), int(r["distance"])
                cutoff = int(r["cutoff_hundredths"])
            except ValueError:
                fail(where + "a number is not a whole number")
            if r["standard"] not in LEVELS or r["course"] not in COURSE_BLOCK or r["sex"] not in ("F", "M"):
                fail(where + "unknown level, course or sex")
            if r["kind"] not in ("I", "R") or not 1 <= stroke <= 7 or (stroke >= 6) != (r["kind"] == "R"):
                fail(where + "the kind and the stroke do not agree")
            if not 0 <= low <= high <= 98 or not 0 < distance <= 9999 or not 0 < cutoff <= MAX_TIME:
                fail(where + "an age, distance or time out of range")
            key = (distance, stroke, r["sex"], r["kind"], high, low)
            slot = 12 * COURSE_BLOCK[r["course"]] + LEVELS.index(r["standard"])
            times = rows.setdefault(key, {})
            if slot in times:
                fail(where + "a second cut-off for the same event, age group, course and level")
            times[slot] = cutoff
            count += 1
    return rows, count


def standards_file(rows, date):
    """The bytes of the .STD file for the rows, dated date."""
    header = bytearray(b" " * RECORD)
    put(header, 1, b"STD")
    put(header, 4, str(len(rows)).rjust(4).encode("latin-1"))
    put(header, 8, date.strftime("%m%d%y").encode("latin-1"))
    for i, code in enumerate(LEVELS):
        put(header, 21 + 4 * i, code.encode("latin-1"))
        put(header, TEXT_AT + 20 * i, (YEAR + " " + LEVEL_TEXT)[:20].encode("latin-1"))
    out = bytearray(header)
    # The index order: distance, stroke, sex, kind, high age, then low age descending.
    for key in sorted(rows, key=lambda k: (k[0], k[1], k[2], k[3], k[4], -k[5])):
        distance, stroke, sex, kind, high, low = key
        record = bytearray(b" " * RECORD)
        put(record, 1, b"2" if sex == "F" else b"1")
        put(record, 2, str(stroke).encode("latin-1"))
        put(record, 3, str(distance).encode("latin-1"))
        if low > 0:
            put(record, 7, str(low).rjust(2).encode("latin-1"))
        put(record, 9, str(high).rjust(2).encode("latin-1"))
        put(record, 11, kind.encode("latin-1"))
        for slot, cutoff in rows[key].items():
            k = (slot // 12) * SLOTS + slot % 12
            put(record, FASTER_AT + 4 * k, mksmbf(file_number(cutoff, stroke)))
        out += record
    return bytes(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("csv", nargs="?", default=DEFAULT_CSV, help="the table of cut-offs")
    parser.add_argument("-o", "--output", default=DEFAULT_OUTPUT, help="the standards file to write")
    parser.add_argument("--date", default=DEFAULT_DATE, help="the header's date, YYYY-MM-DD")
    args = parser.parse_args()
    if not os.path.isfile(args.csv):
        fail("no table of cut-offs at %s (give its path)" % args.csv)
    date = datetime.date.fromisoformat(args.date)
    rows, count = read_rows(args.csv)
    data = standards_file(rows, date)
    # Written beside the target and moved over it, so a failed run leaves the old file.
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    temporary = args.output + ".new"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, args.output)
    individual = sum(1 for k in rows if k[3] == "I")
    print("%s: %d cut-offs in %d rows (%d individual, %d relay), %d bytes"
          % (args.output, count, len(rows), individual, len(rows) - individual, len(data)))


if __name__ == "__main__":
    main()
