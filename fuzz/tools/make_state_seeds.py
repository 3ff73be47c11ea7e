#!/usr/bin/env python3
"""Writes the seed inputs of state_stream_fuzz and state_blob_fuzz: state blobs as the component
saves them and VST 2 banks (fxb, with and without the VstW wrapper) holding such blobs."""
import pathlib
import struct

root = pathlib.Path(__file__).resolve().parent.parent / "corpus"


def be(*values):
    return b"".join(struct.pack(">i", v) for v in values)


def blob(layout_id, version, payload):
    return struct.pack("<III", layout_id, version, len(payload)) + payload


def chunk_holding(data):
    # How a VST 2 build stored the blob: its length, the blob, five more bytes.
    return struct.pack("<I", len(data)) + data + b"\0" * 5


def sized(data):
    return be(len(data)) + data


def bank_header(kind, format_version, programs, current):
    head = b"CcnK" + be(0) + kind + be(format_version) + b"QvTs" + be(1, programs)
    if programs > 0 and format_version >= 1:
        head += be(current) + b"\0" * 124
    return head


def chunk_program(data):
    return b"CcnK" + be(0) + b"FPCh" + be(1) + b"QvTs" + be(1, 0) + b"\0" * 28 + sized(data)


def parameter_program(count):
    return b"CcnK" + be(0) + b"FxCk" + be(1) + b"QvTs" + be(1, count) + b"\0" * 28 + be(*[0x3F000000] * count)


def wrapper(bypass=0):
    return b"VstW" + be(8, 1, bypass)


state = blob(0x5176, 3, bytes(range(20)))
other = blob(0x5176, 3, b"second program")
# FBCh with current program 1: two steps, each the little-endian word where the last one ended.
step_chunk = struct.pack("<I", 8) + b"\0" * 4 + struct.pack("<I", 6) + b"\0" * 2 + chunk_holding(other)

streams = {
    "plain_blob": state,
    "empty_payload": blob(0x5176, 3, b""),
    "fxbk_three_programs": wrapper() + bank_header(b"FxBk", 1, 3, 1)
    + chunk_program(chunk_holding(other)) + chunk_program(chunk_holding(state)) + parameter_program(2),
    "fxbk_version_0": bank_header(b"FxBk", 0, 1, 0) + chunk_program(chunk_holding(state)),
    "fxbk_parameters": bank_header(b"FxBk", 1, 2, 0) + parameter_program(3) + chunk_program(chunk_holding(state)),
    "fbch_program_0": wrapper(1) + bank_header(b"FBCh", 1, 1, 0) + sized(chunk_holding(state)),
    "fbch_program_1": bank_header(b"FBCh", 1, 4, 1) + sized(step_chunk),
    "fxbk_current_past_end": bank_header(b"FxBk", 1, 1, 5) + chunk_program(chunk_holding(state)),
    # A negative current program: an opaque bank hands on its first blob, a program bank none.
    "fbch_negative_current": bank_header(b"FBCh", 1, 2, -1) + sized(chunk_holding(state)),
    "fxbk_negative_current": bank_header(b"FxBk", 1, 1, -1) + chunk_program(chunk_holding(state)),
}
for name, data in streams.items():
    folder = root / "state_stream_fuzz"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)

# The blob target reads its choices from the end of an input and the blob from the front.
blobs = {
    "current": state + b"\x01\x01\x01" + b"\0" * 16,
    "legacy_9000": blob(9000, 3, b"old") + b"A" + b"\0\0\0" + struct.pack("<I", 9010) + b"\0" * 12,
    "short": b"\x76\x51\0\0\x03\0\0\0\0\0\0",
    "header_only": blob(0x5176, 3, b"") + b"\x01\x01\x01",
}
for name, data in blobs.items():
    folder = root / "state_blob_fuzz"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)
