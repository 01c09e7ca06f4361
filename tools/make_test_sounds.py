#!/usr/bin/env python3
"""Writes the small test sounds of assets/sounds/ and tests/scenarios/sounds/, and the
gameplay scene's jingles and loops.

Tones are computed here, so the files are ours and the same on every run; the Ogg
Vorbis one goes through oggenc (Debian's vorbis-tools). Run from the source tree.
"""
import math
import os
import struct
import subprocess
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def tone(rate, seconds, parts, fade=0.01):
    """Samples in -1..1: a sum of (frequency, amplitude) sines with short fades at both ends."""
    count = round(rate * seconds)
    fade_count = max(1, round(rate * fade))
    samples = []
    for i in range(count):
        t = i / rate
        value = sum(a * math.sin(2 * math.pi * f * t) for f, a in parts)
        edge = min(1.0, i / fade_count, (count - 1 - i) / fade_count)
        samples.append(value * edge)
    return samples


def melody(rate, notes, beat, level=0.4):
    """Samples of (semitones above A4 or None for a rest, beats) notes, each with its fifth."""
    samples = []
    for step, beats in notes:
        seconds = beat * beats
        if step is None:
            samples += [0.0] * round(rate * seconds)
        else:
            f = 440 * 2 ** (step / 12)
            samples += tone(rate, seconds, [(f, level), (f * 1.5, level / 4)], fade=0.02)
    return samples


def write_wav(path, rate, samples, bits):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(bits // 8)
        out.setframerate(rate)
        if bits == 8:
            out.writeframes(bytes(128 + round(s * 127) for s in samples))
        else:
            out.writeframes(b"".join(struct.pack("<h", round(s * 32767)) for s in samples))


def main():
    sounds = os.path.join(ROOT, "assets", "sounds")
    scenario_sounds = os.path.join(ROOT, "tests", "scenarios", "sounds")
    os.makedirs(sounds, exist_ok=True)
    os.makedirs(scenario_sounds, exist_ok=True)

    write_wav(os.path.join(sounds, "Beep.wav"), 22050, tone(22050, 0.25, [(880, 0.5)]), 16)
    write_wav(os.path.join(sounds, "Tick.wav"), 8000, tone(8000, 0.05, [(1200, 0.6)], fade=0.005), 8)
    # Exactly 0.1 s, so scenario traces show the end of a clip on a known frame.
    write_wav(os.path.join(scenario_sounds, "Tick.wav"), 8000, tone(8000, 0.1, [(1000, 0.6)], fade=0.005), 8)
    write_wav(os.path.join(scenario_sounds, "Tock.wav"), 8000, tone(8000, 0.05, [(500, 0.6)], fade=0.005), 8)

    # The menus' tune, kept across scenes; the gameplay scene's end jingles and last seconds' clock.
    write_wav(os.path.join(sounds, "HouseTune.wav"), 11025,
              melody(11025, [(3, 1), (7, 1), (10, 1), (7, 1), (5, 1), (8, 1), (12, 1), (8, 1)], 0.5, 0.2), 8)
    # The level's own loop, brighter than the menus' tune: it plays while the menus' one rests.
    write_wav(os.path.join(sounds, "LevelTune.wav"), 11025,
              melody(11025, [(3, 1), (7, 1), (10, 1), (15, 1), (12, 1), (10, 1), (7, 2),
                             (5, 1), (8, 1), (12, 1), (17, 1), (15, 1), (12, 1), (10, 2)], 0.3, 0.2), 8)
    write_wav(os.path.join(sounds, "Fanfare.wav"), 11025, melody(11025, [(3, 1), (7, 1), (10, 1), (15, 3)], 0.15), 8)
    write_wav(os.path.join(sounds, "Fail.wav"), 11025, melody(11025, [(7, 2), (3, 2), (-2, 4)], 0.15), 8)
    write_wav(os.path.join(sounds, "Clock.wav"), 8000, tone(8000, 0.08, [(1500, 0.5)], fade=0.005) + [0.0] * 7360, 8)

    # The activity boards: four sparkles for a placed jigsaw piece, and the brush's swish.
    for k, base in enumerate((1320, 1480, 1660, 1760), 1):
        write_wav(os.path.join(sounds, f"Sparkle{k}.wav"), 22050,
                  tone(22050, 0.3, [(base, 0.25), (base * 1.5, 0.15), (base * 2, 0.08)], fade=0.12), 16)
    write_wav(os.path.join(sounds, "PaintSwish.wav"), 11025, tone(11025, 0.35, [(180, 0.2), (270, 0.12)], fade=0.1), 8)

    with tempfile.TemporaryDirectory() as scratch:
        chime = os.path.join(scratch, "Chime.wav")
        write_wav(chime, 22050, tone(22050, 0.5, [(660, 0.35), (990, 0.2)], fade=0.05), 16)
        subprocess.run(["oggenc", "--quiet", "-q", "0", "--serial", "1", "-o", os.path.join(sounds, "Chime.ogg"), chime],
                       check=True)


if __name__ == "__main__":
    main()
