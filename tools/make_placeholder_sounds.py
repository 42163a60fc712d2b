#!/usr/bin/env python3
"""Writes the placeholder sounds under assets/sounds (16-bit mono WAVE files, standard library only)."""
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "sounds")
RATE = 22050


def write(name, samples):
    # Every sound peaks at the same level, so none is lost under the others.
    scale = 0.8 / max(1e-9, max(abs(s) for s in samples))
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767))) for s in samples)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(frames)


def length(seconds):
    return int(seconds * RATE)


def noise(rng, count, smoothing):
    """White noise through a one-pole low-pass; smoothing near 1 gives a darker sound."""
    out, y = [], 0.0
    for _ in range(count):
        y = smoothing * y + (1.0 - smoothing) * rng.uniform(-1.0, 1.0)
        out.append(y)
    return out


def tone(freq, count, decay, phase_bend=0.0):
    return [math.sin(2 * math.pi * (freq + phase_bend * i / RATE) * i / RATE) * math.exp(-decay * i / RATE)
            for i in range(count)]


def envelope(samples, attack, decay):
    return [s * min(1.0, i / max(1, length(attack))) * math.exp(-decay * i / RATE) for i, s in enumerate(samples)]


def mix(*layers):
    count = max(len(layer) for layer in layers)
    return [sum(layer[i] if i < len(layer) else 0.0 for layer in layers) for i in range(count)]


def at(offset, samples):
    return [0.0] * length(offset) + samples


def gunshot(rng):
    n = length(0.35)
    crack = envelope(noise(rng, n, 0.2), 0.001, 28.0)
    thump = [0.8 * s for s in tone(90.0, n, 18.0, phase_bend=-60.0)]
    return mix(crack, thump)


def metal_click(rng, seconds):
    n = length(seconds)
    return mix(envelope(noise(rng, n, 0.05), 0.0005, 90.0), [0.5 * s for s in tone(2600.0, n, 60.0)])


def reload(rng):
    return mix(at(0.02, metal_click(rng, 0.12)), at(0.38, metal_click(rng, 0.18)), [0.0] * length(0.6))


def footstep(rng):
    return envelope(noise(rng, length(0.2), 0.92), 0.004, 30.0)


def explosion(rng):
    n = length(1.5)
    body = envelope(noise(rng, n, 0.97), 0.01, 3.2)
    rumble = [0.6 * s for s in tone(48.0, n, 2.5, phase_bend=-20.0)]
    return mix(body, rumble)


def click(_rng):
    return tone(1500.0, length(0.05), 120.0)


def melody(notes, step, hold):
    layers = []
    for k, freq in enumerate(notes):
        n = length(hold)
        voice = [0.6 * math.sin(2 * math.pi * freq * i / RATE) + 0.2 * math.sin(4 * math.pi * freq * i / RATE)
                 for i in range(n)]
        layers.append(at(k * step, envelope(voice, 0.01, 4.0)))
    return mix(*layers)


def victory(_rng):
    return melody([523.25, 659.25, 783.99, 1046.5], 0.15, 0.75)


def fail(_rng):
    return melody([392.0, 329.63, 261.63], 0.25, 0.5)


SOUNDS = {
    "gunshot": gunshot,
    "reload": reload,
    "footstep": footstep,
    "explosion": explosion,
    "click": click,
    "victory": victory,
    "fail": fail,
}


def grunt(seconds, freq):
    def make(rng):
        count = length(seconds)
        return mix(envelope(tone(freq, count, 6.0, phase_bend=-0.4), 0.01, seconds),
                   envelope(noise(rng, count, 0.9), 0.005, seconds * 0.5))
    return make


def tick(_rng):
    return envelope(tone(2200.0, length(0.05), 60.0), 0.001, 0.05)


def ding(_rng):
    return melody([1318.5, 1760.0], 0.08, 0.3)


# Player and soldier sounds; their own seeds keep the older sounds unchanged.
VITALS_SOUNDS = {
    "pain_little": grunt(0.2, 220.0),
    "pain_big": grunt(0.35, 160.0),
    "die": grunt(0.8, 120.0),
    "hitmarker": tick,
    "headshot": ding,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for seed, (name, make) in enumerate(sorted(SOUNDS.items())):
        write(name, make(random.Random(seed)))
    for seed, (name, make) in enumerate(sorted(VITALS_SOUNDS.items()), start=100):
        write(name, make(random.Random(seed)))


if __name__ == "__main__":
    main()
