"""Small PNG images made here, so that their exact bytes are known."""

import struct
import zlib


def encode(width, height, pixel):
    """An 8-bit RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))  # each row starts with filter 0, none

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def checker(size=16, tiles=4):
    """A grid of tiles x tiles colours, one tile for each part of a figure."""
    step = size // tiles

    def pixel(x, y):
        tile = (y // step) * tiles + x // step
        return (40 + tile * 13, 200 - tile * 9, (tile * 57) % 256, 255)

    return encode(size, size, pixel)
