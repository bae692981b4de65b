#!/usr/bin/env python3
"""Writes the seed corpus of the standards fuzz target: small sound .STD and .ST2 files and a few
damaged ones. Run from this folder; the files go to corpus/standards."""
import os
import struct


def mbf(value):
    """The four MBF bytes of a single."""
    if value == 0:
        return b"\0\0\0\0"
    bits = struct.unpack("<I", struct.pack("<f", value))[0]
    sign, exponent, mantissa = bits >> 31, (bits >> 23) & 0xFF, bits & 0x7FFFFF
    return bytes([mantissa & 0xFF, (mantissa >> 8) & 0xFF, ((mantissa >> 16) & 0x7F) | (sign << 7), exponent + 2])


def put(record, position, data):
    record[position - 1:position - 1 + len(data)] = data


def standards_file(length, slots, text_start, faster_start, designators, rows):
    header = bytearray(b" " * length)
    put(header, 1, b"STD")
    put(header, 4, b"%4d" % len(rows))
    put(header, 8, b"010224")
    for i in range(designators):
        put(header, 21 + 4 * i, (b"D%d" % (i + 1)).ljust(4))
        put(header, text_start + 20 * i, (b"2024 Level %d" % (i + 1)).ljust(20)[:20])
    out = bytes(header)
    for sex, stroke, distance, low, high, kind, seconds in rows:
        record = bytearray(b" " * length)
        put(record, 1, sex)
        put(record, 2, b"%d" % stroke)
        put(record, 3, (b"%d" % distance).ljust(4))
        if low > 0:
            put(record, 7, b"%2d" % low)
        if high != 99:
            put(record, 9, b"%2d" % high)
        put(record, 11, kind)
        for c in range(3):
            for d in range(designators):
                k = c * slots + d
                put(record, faster_start + 4 * k, mbf(seconds + d + c / 2))
                put(record, 21 + 4 * k, mbf(seconds + d + c / 2 + 1.5))
        out += bytes(record)
    return out


ROWS = [
    (b"1", 1, 50, 0, 99, b"I", 25.32),
    (b"2", 2, 100, 9, 10, b"I", 65.43),
    (b"0", 5, 200, 13, 99, b"I", 145.0),
    (b"2", 1, 200, 0, 10, b"R", 120.5),
]

seeds = {
    "std_three_designators": standards_file(260, 10, 61, 141, 3, ROWS),
    "std_nine_designators": standards_file(260, 10, 61, 141, 9, ROWS[:2]),
    "st2_twelve_designators": standards_file(320, 12, 69, 165, 12, ROWS),
    "std_header_only": standards_file(260, 10, 61, 141, 1, []),
}
seeds["std_truncated"] = seeds["std_three_designators"][:600]
seeds["std_count_too_high"] = seeds["std_three_designators"].replace(b"STD   4", b"STD   9", 1)
seeds["std_bad_sex"] = seeds["std_three_designators"][:260] + b"9" + seeds["std_three_designators"][261:]

os.makedirs("corpus/standards", exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join("corpus/standards", name), "wb") as f:
        f.write(data)
