#!/usr/bin/env python3
"""Makes the tiny media files of the sample bundles (committed beside their sources): a 4x4
RGBA PNG, a 50 ms 8 kHz mono 16-bit PCM WAV of a 440 Hz tone, and the game's main music and
21 sounds (the audio constant table names them), short tones of their own pitch each.
Standard library only; run it again only to change them."""
import json
import math
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "data" / "bundles" / "sources" / "media"


def png(width, height, pixel):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def wav(rate, seconds, frequency):
    count = int(rate * seconds)
    samples = b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * frequency * i / rate))) for i in range(count))
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


OUT.mkdir(parents=True, exist_ok=True)
(OUT / "Coin.png").write_bytes(png(4, 4, lambda x, y: (255, 200 - 40 * y, 40 * x, 255)))
(OUT / "Click.wav").write_bytes(wav(8000, 0.05, 440.0))

# The main music and the sounds, in the order of the audio constant table's rows.
AUDIO = OUT / "audio"
TABLE = pathlib.Path(__file__).resolve().parent.parent / "data" / "tables" / "AudioConstTableConfig.jsonl"
AUDIO.mkdir(parents=True, exist_ok=True)
for line in TABLE.read_text(encoding="utf-8").splitlines():
    row = json.loads(line)
    seconds = 0.25 if row["Key"] == "Bgm_1" else 0.04
    (AUDIO / row["Value"]).write_bytes(wav(8000, seconds, 220.0 + 20.0 * row["Id"]))
