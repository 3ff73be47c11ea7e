#!/usr/bin/env python3
"""Checks that a rendered phrase sounds the pitches its notes file asks for.

usage: measure_pitch.py <rendered.wav> <notes.txt>

The audio is read through sox as mono 32-bit floats. For each note the pitch is measured in a
window inside the note (past the attack, before the next note) with a normalised difference
function, the way YIN finds a period: robust to rich waveforms whose strongest partial is not the
fundamental. Exits 1 when a note is more than 20 cents off or silent.
"""
import array
import math
import re
import subprocess
import sys

RATE = 48000
WINDOW = 2048
MIN_PERIOD = 20      # 2400 Hz
MAX_PERIOD = 1000    # 48 Hz
TOLERANCE_CENTS = 20.0
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def key_number(text):
    if text.isdigit():
        return int(text)
    match = re.fullmatch(r"([A-Ga-g])([#b]?)(-?\d+)", text)
    if not match:
        raise ValueError(f"not a key: {text}")
    name, accidental, octave = match.groups()
    offset = {"#": 1, "b": -1}.get(accidental, 0)
    return 12 * (int(octave) + 1) + NOTE_NAMES[name.upper()] + offset


def read_notes(path):
    notes = []
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            fields = []
            for field in line.split():
                if field.startswith("#"):  # a comment; sharps sit inside note names
                    break
                fields.append(field)
            if len(fields) == 4:
                notes.append((float(fields[0]), float(fields[1]), fields[2]))
    return notes


def read_mono(path):
    raw = subprocess.run(["sox", path, "-t", "f32", "-e", "floating-point", "-r", str(RATE), "-c", "1", "-"],
                         check=True, capture_output=True).stdout
    samples = array.array("f")
    samples.frombytes(raw[: len(raw) - len(raw) % 4])
    return samples


def measure_period(x):
    energy = sum(v * v for v in x[:WINDOW])
    if energy < 1e-6:
        return None
    differences = [1.0]
    running = 0.0
    for tau in range(1, MAX_PERIOD + 1):
        d = sum((a - b) * (a - b) for a, b in zip(x[:WINDOW], x[tau:tau + WINDOW]))
        running += d
        differences.append(d * tau / running if running > 0 else 1.0)
    # The first dip under the threshold is the period; the octave below dips as deep.
    for tau in range(MIN_PERIOD, MAX_PERIOD):
        if differences[tau] < 0.15 and differences[tau] <= differences[tau + 1]:
            left, mid, right = differences[tau - 1], differences[tau], differences[tau + 1]
            bend = left - 2 * mid + right
            return tau + (0.5 * (left - right) / bend if bend > 0 else 0.0)
    return None


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    audio = read_mono(sys.argv[1])
    failures = 0
    for start, duration, key in read_notes(sys.argv[2]):
        expected = 440.0 * 2 ** ((key_number(key) - 69) / 12)
        first = int((start + min(0.1, duration / 3)) * RATE)
        window = audio[first:first + WINDOW + MAX_PERIOD + 1]
        period = measure_period(window) if len(window) == WINDOW + MAX_PERIOD + 1 else None
        if period is None:
            print(f"  {key:>4}  expected {expected:7.2f} Hz  measured    none   FAIL")
            failures += 1
            continue
        measured = RATE / period
        cents = 1200 * math.log2(measured / expected)
        verdict = "ok" if abs(cents) <= TOLERANCE_CENTS else "FAIL"
        failures += verdict != "ok"
        print(f"  {key:>4}  expected {expected:7.2f} Hz  measured {measured:7.2f} Hz  {cents:+6.1f} cents  {verdict}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
