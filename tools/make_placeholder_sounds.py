#!/usr/bin/env python3
"""Writes the placeholder sounds under assets/sounds (16-bit mono WAVE files, standard library only).

Effects peak at EFFECT_PEAK and music at MUSIC_PEAK, so one effect over the music stays below full scale."""
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "sounds")
RATE = 22050
EFFECT_PEAK = 0.6
MUSIC_PEAK = 0.3


def write(name, samples, peak=EFFECT_PEAK):
    # Every effect peaks at the same level, so none is lost under the others.
    scale = peak / max(1e-9, max(abs(s) for s in samples))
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


# The interface's effects, the voice lines and the menu music. Each has its own shape: ticks, chimes,
# sweeps and beeps for the interface, buzzing "syllables" over radio crackle for the voice lines.


def typewriter_key(rng):
    n = length(0.045)
    return mix(envelope(noise(rng, n, 0.1), 0.0005, 160.0), [0.4 * s for s in tone(3200.0, n, 140.0)])


def bell(freq, seconds, decay):
    n = length(seconds)
    return [math.sin(2 * math.pi * freq * i / RATE) * math.exp(-decay * i / RATE) +
            0.3 * math.sin(2 * math.pi * 2.76 * freq * i / RATE) * math.exp(-2.5 * decay * i / RATE)
            for i in range(n)]


def inapp_success(_rng):
    return mix(bell(1046.5, 0.7, 5.0), at(0.12, bell(1568.0, 0.8, 4.5)))


def pickup_health(_rng):
    n = length(0.35)
    phase, out = 0.0, []
    for i in range(n):
        phase += 2 * math.pi * (420.0 + 1400.0 * i / n) / RATE
        out.append(math.sin(phase) * min(1.0, 8.0 * (n - i) / n))
    return envelope(out, 0.01, 1.5)


def beep(freq, seconds):
    n = length(seconds)
    square = [1.0 if math.sin(2 * math.pi * freq * i / RATE) >= 0 else -1.0 for i in range(n)]
    return envelope([0.5 * s for s in square], 0.002, 2.0)


def terminal_hacked(_rng):
    return mix(beep(1800.0, 0.06), at(0.1, beep(1800.0, 0.06)), at(0.2, beep(1800.0, 0.06)),
               at(0.32, beep(2400.0, 0.35)))


def syllable(rng, pitch_from, pitch_to, seconds, formant):
    """A buzzing vowel: a pulse train gliding in pitch, coloured by a resonance, with a soft attack."""
    n = length(seconds)
    phase, out, low, band = 0.0, [], 0.0, 0.0
    f = 2 * math.sin(math.pi * formant / RATE)
    for i in range(n):
        pitch = pitch_from + (pitch_to - pitch_from) * i / n
        phase = (phase + pitch / RATE) % 1.0
        source = (1.0 - 2.0 * phase) + 0.15 * rng.uniform(-1.0, 1.0)
        low += f * band
        band += f * (source - low - 0.3 * band)
        out.append(band * math.sin(math.pi * i / n))
    return out


def radio(rng, words):
    """A radio voice line: syllables (pitch from, pitch to, seconds, vowel) over crackle."""
    layers, t = [], 0.05
    for a, b, seconds, formant in words:
        layers.append(at(t, syllable(rng, a, b, seconds, formant)))
        t += seconds + 0.04
    hiss = [0.08 * s for s in noise(rng, length(t + 0.1), 0.3)]
    return mix(hiss, *layers)


def fire_in_the_hole(rng):
    return radio(rng, [(190, 170, 0.16, 700), (170, 160, 0.12, 400), (160, 150, 0.09, 500), (200, 140, 0.3, 600)])


def hurt(rng):
    return mix(syllable(rng, 150, 90, 0.32, 550), envelope(noise(rng, length(0.3), 0.6), 0.002, 12.0))


def well_done(rng):
    return radio(rng, [(150, 180, 0.2, 600), (180, 130, 0.32, 450)])


def enemy_down(rng):
    return radio(rng, [(160, 160, 0.1, 500), (170, 160, 0.1, 650), (160, 150, 0.12, 800), (150, 110, 0.3, 550)])


def go_go_go(rng):
    return radio(rng, [(180, 170, 0.14, 450)] * 3)


def good_luck(rng):
    return radio(rng, [(170, 150, 0.16, 400), (190, 160, 0.22, 650)])


def level_complete(_rng):
    return mix(melody([523.25, 659.25, 783.99, 1046.5], 0.12, 0.5), at(0.48, melody([783.99, 1046.5], 0.0, 1.0)))


def failed(_rng):
    n = length(0.9)
    last = [math.sin(2 * math.pi * (233.08 * i / RATE + 0.8 * math.sin(2 * math.pi * 5.5 * i / RATE)))
            for i in range(n)]
    return mix(melody([311.13, 293.66, 277.18], 0.3, 0.4), at(0.9, envelope(last, 0.02, 2.0)))


MUSIC_SECONDS = 4.0  # two bars at 120 beats a minute


def loop_add(track, start, samples):
    """Adds samples into a looping track from `start`, wrapping past its end to its beginning."""
    for i, s in enumerate(samples):
        track[(start + i) % len(track)] += s


def periodic(freq):
    """The frequency nearest `freq` that fits a whole number of cycles into the loop."""
    return round(freq * MUSIC_SECONDS) / MUSIC_SECONDS


def music_main_menu(_rng):
    """A seamless loop: a sustained pad whose partials all fit the loop, and plucked notes whose tails
    wrap round to the start, so the end runs into the beginning without a gap or a click."""
    n = length(MUSIC_SECONDS)
    track = [0.0] * n
    for freq in (110.0, 164.81, 220.0, 261.63):
        f = periodic(freq)
        for i in range(n):
            track[i] += 0.25 * math.sin(2 * math.pi * f * i / RATE)
    beat = n // 8
    notes = [440.0, 523.25, 659.25, 523.25, 587.33, 698.46, 880.0, 659.25]
    for k, freq in enumerate(notes):
        pluck = [math.sin(2 * math.pi * freq * i / RATE) * math.exp(-5.0 * i / RATE) * min(1.0, i / 60.0)
                 for i in range(length(1.2))]
        loop_add(track, k * beat, pluck)
        bass = [0.8 * math.sin(2 * math.pi * 55.0 * i / RATE) * math.exp(-6.0 * i / RATE) * min(1.0, i / 80.0)
                for i in range(length(0.4))]
        if k % 2 == 0:
            loop_add(track, k * beat, bass)
    return track


MUSIC = {"Music_MainMenu": music_main_menu}

SOUNDS = {
    "typewriter-key": typewriter_key,
    "InappSuccess": inapp_success,
    "pickup_health": pickup_health,
    "terminal_hacked": terminal_hacked,
    "fire in the hole": fire_in_the_hole,
    "hurt": hurt,
    "LevelCOmplete": level_complete,
    "iSR-Well_Done": well_done,
    "Failed": failed,
    "iSR-Enemy_Down": enemy_down,
    "iSR-Go_Go_Go": go_go_go,
    "iSR-Good_Luck": good_luck,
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
    for name, make in MUSIC.items():
        write(name, make(random.Random(0)), MUSIC_PEAK)


if __name__ == "__main__":
    main()
