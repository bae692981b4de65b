#!/usr/bin/env python3
"""Writes the raw pixels (RGB, rows top to bottom) of an 8-bit RGB PNG: png_to_rgb.py in.png out.rgb.
The program icon is kept this way so the start decodes no picture file (src/ui/widgets/ProgramIcon.cpp)."""
import struct
import sys
import zlib


def main(source, target):
    data = open(source, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit('not a PNG file')
    at, packed = 8, b''
    while at < len(data):
        size, = struct.unpack('>I', data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + size]
        at += 12 + size
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour != 2 or interlace:
                sys.exit('only 8-bit RGB PNG files without interlacing')
        elif kind == b'IDAT':
            packed += body
    raw, step = zlib.decompress(packed), 3
    stride = width * step
    out, above, pos = bytearray(), bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up, corner = above[x], (above[x - step] if x >= step else 0)
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[x] = (line[x] + near[2]) & 255
        out += line
        above = line
    open(target, 'wb').write(out)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
