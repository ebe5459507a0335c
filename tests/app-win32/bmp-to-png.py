#!/usr/bin/env python3
"""Converts a 24-bit bottom-up BMP into an RGB PNG: bmp-to-png.py IN.bmp OUT.png (standard library only)."""
import struct
import sys
import zlib

data = open(sys.argv[1], "rb").read()
offset = struct.unpack("<I", data[10:14])[0]
width, height, _, bits = struct.unpack("<iiHH", data[18:30])
if bits != 24 or height <= 0:
    sys.exit("only 24-bit bottom-up BMP files are read")
stride = (width * 3 + 3) // 4 * 4
raw = bytearray()
for y in range(height - 1, -1, -1):
    row = data[offset + y * stride:offset + y * stride + width * 3]
    raw.append(0)  # no filter
    for x in range(0, width * 3, 3):
        raw += bytes((row[x + 2], row[x + 1], row[x]))


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
