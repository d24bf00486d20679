#!/usr/bin/python3
"""Writes the game's sound effects (".wav") and its tracker tunes (".it").

Everything is synthesised from tones and noise with fixed seeds, so every run writes the same
bytes. Usage: make_audio.py DIR      (write every file into DIR)
              make_audio.py --list   (print the names of the files, ";" between them)
"""

import argparse
import math
import os
import struct
import sys
import wave

WAV_RATE = 22050
TWO_PI = 2.0 * math.pi


class Noise:
    """A small linear congruential generator: white noise that is the same on every run."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def next(self):
        self.state = (1103515245 * self.state + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def render(seconds, voice, rate=WAV_RATE):
    return [voice(i / rate) for i in range(int(seconds * rate))]


def lowpass(samples, amount):
    """One-pole low-pass: amount 0..1, smaller is darker."""
    out, y = [], 0.0
    for x in samples:
        y += amount * (x - y)
        out.append(y)
    return out


def highpass(samples, amount):
    low = lowpass(samples, amount)
    return [x - y for x, y in zip(samples, low)]


def finish(samples, peak=0.8, rate=WAV_RATE):
    """Scales to the peak and fades both ends by a few milliseconds so nothing clicks."""
    top = max(abs(x) for x in samples) or 1.0
    fade = max(1, int(0.003 * rate))
    n = len(samples)
    out = []
    for i, x in enumerate(samples):
        g = min(1.0, i / fade, (n - 1 - i) / fade)
        out.append(x / top * peak * g)
    return out


def pcm16(samples):
    return b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767))))) for x in samples)


def tone(freq, t):
    return math.sin(TWO_PI * freq * t)


def sweep_phase(f0, f1, length):
    """Phase of a linear frequency sweep from f0 to f1 over length seconds, as a function of t."""
    return lambda t: TWO_PI * (f0 * t + (f1 - f0) * t * t / (2.0 * length))


# ---------------------------------------------------------------------------------------------
# Sound effects

def fx_click():
    n = Noise(11)
    return render(0.04, lambda t: tone(1800, t) * math.exp(-t * 150) + 0.3 * n.next() * math.exp(-t * 400))


def fx_jump():
    length = 0.25
    phase = sweep_phase(320, 900, length)
    return render(length, lambda t: (math.sin(phase(t)) + 0.3 * math.sin(2 * phase(t))) * math.exp(-t * 8))


def fx_navigate():
    def voice(t):
        freq, start = (1318.5, 0.0) if t < 0.11 else (1760.0, 0.11)
        u = t - start
        return (tone(freq, t) + 0.25 * tone(2 * freq, t)) * math.exp(-u * 25)
    return render(0.24, voice)


def fx_tick():
    return render(0.05, lambda t: (tone(900, t) + 0.6 * tone(2400, t)) * math.exp(-t * 120))


def fx_thud():
    n = Noise(23)
    length = 0.6
    phase = sweep_phase(75, 40, length)
    body = render(length, lambda t: math.sin(phase(t)) * math.exp(-t * 6))
    grit = lowpass(render(length, lambda t: n.next() * math.exp(-t * 30)), 0.2)
    return [b + 0.5 * g for b, g in zip(body, grit)]


def fx_bonus():
    notes = [1046.5, 1318.5, 1568.0, 2093.0]

    def voice(t):
        k = min(int(t / 0.1), len(notes) - 1)
        u = t - k * 0.1
        decay = 6 if k == len(notes) - 1 else 18
        f = notes[k]
        return (tone(f, t) + 0.3 * tone(3 * f, t) + 0.15 * tone(5 * f, t)) * math.exp(-u * decay)
    return render(0.7, voice)


def bell(base, partials, seconds):
    """Inharmonic partials (ratio, level, decay per second), summed."""
    return render(seconds, lambda t: sum(level * tone(base * ratio, t) * math.exp(-t * decay)
                                         for ratio, level, decay in partials))


def fx_bell_tinkle():
    return bell(2093.0, [(1.0, 1.0, 5), (2.76, 0.5, 8), (5.4, 0.25, 12), (8.93, 0.12, 18)], 0.8)


def fx_church_bell():
    return bell(330.0, [(0.5, 0.6, 1.5), (1.0, 1.0, 2.0), (1.19, 0.5, 2.5), (1.5, 0.4, 3.0),
                        (2.0, 0.35, 3.5), (2.74, 0.2, 4.5), (3.0, 0.15, 5.0)], 1.6)


def fx_burp():
    def voice(t):
        f = 95 + 15 * math.sin(TWO_PI * 7 * t) - 30 * t
        saw = sum(math.sin(TWO_PI * f * k * t) / k for k in range(1, 9))
        env = min(1.0, t / 0.03) * math.exp(-t * 4)
        return saw * env
    return lowpass(render(0.45, voice), 0.25)


def fx_cash_register():
    n = Noise(37)
    clack = lowpass(render(0.06, lambda t: n.next() * math.exp(-t * 60)), 0.5)
    ring = bell(2637.0, [(1.0, 1.0, 5), (1.335, 0.8, 5), (2.0, 0.3, 9), (2.67, 0.2, 12)], 0.64)
    return clack + ring


def fx_crunch():
    n = Noise(41)
    gate = Noise(43)
    state = {"level": 0.0}

    def voice(t):
        if gate.next() > 0.995:  # a new crumb breaks
            state["level"] = 1.0
        state["level"] *= 0.995
        return n.next() * state["level"] * math.exp(-t * 6)
    return lowpass(render(0.3, voice), 0.45)


def fx_door_creak():
    state = {"phase": 0.0}

    def voice(t):
        f = 70 + 50 * math.sin(TWO_PI * 1.3 * t) + 25 * math.sin(TWO_PI * 4.1 * t)
        state["phase"] += f / WAV_RATE
        state["phase"] -= math.floor(state["phase"])
        pulse = math.exp(-state["phase"] * 30)  # stick-slip: one sharp pulse per period
        env = min(1.0, t / 0.1) * min(1.0, (0.9 - t) / 0.2)
        return pulse * env
    return highpass(lowpass(render(0.9, voice), 0.35), 0.02)


def fx_kiss():
    n = Noise(53)
    length = 0.18
    phase = sweep_phase(800, 2000, length)
    smack = highpass(render(length, lambda t: n.next() * math.exp(-t * 80)), 0.3)
    chirp = render(length, lambda t: math.sin(phase(t)) * math.exp(-t * 25) * min(1.0, t / 0.01))
    return [0.6 * a + b for a, b in zip(smack, chirp)]


def fx_rubber_ducky():
    def voice(t):
        f = 1100 + 1200 * t + 60 * math.sin(TWO_PI * 30 * t)
        return (math.sin(TWO_PI * f * t) + 0.4 * math.sin(TWO_PI * 2 * f * t)) * math.sin(math.pi * t / 0.35)
    return render(0.35, voice)


def fx_whistle_up():
    length = 0.5
    phase = sweep_phase(600, 2200, length)
    return render(length, lambda t: math.sin(phase(t) + 0.3 * math.sin(TWO_PI * 6 * t)) * math.sin(math.pi * t / length))


EFFECTS = {
    "click.wav": fx_click,
    "button118.wav": fx_jump,
    "navigate_40.wav": fx_navigate,
    "golf-tick.wav": fx_tick,
    "blocker_final.wav": fx_thud,
    "golf14-bonus.wav": fx_bonus,
    "bell_tinkle.wav": fx_bell_tinkle,
    "burp.wav": fx_burp,
    "cashreg.wav": fx_cash_register,
    "crunch.wav": fx_crunch,
    "doorcreak.wav": fx_door_creak,
    "golf-churchbell1.wav": fx_church_bell,
    "kiss.wav": fx_kiss,
    "rubber_ducky.wav": fx_rubber_ducky,
    "whistleup.wav": fx_whistle_up,
}


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(WAV_RATE)
        out.writeframes(pcm16(finish(samples)))


# ---------------------------------------------------------------------------------------------
# Tracker tunes: Impulse Tracker modules, instrument mode, one sample per instrument.

MIDDLE_C = 261.6256  # every tonal sample sounds this at note C-5
SMP_RATE = 22050
NOTE_OFF = 255


def smp_lead():
    return render(1.2, lambda t: sum(tone(MIDDLE_C * k, t) * math.exp(-t * (2.0 + 1.5 * k)) / k ** 1.3
                                     for k in range(1, 7)), SMP_RATE)


def smp_bass():
    # Eight periods of a soft square, looped; the instrument's envelope shapes the note.
    period = 84
    return [sum(math.sin(TWO_PI * k * i / period) / k for k in (1, 3, 5)) for i in range(period * 8)]


def smp_kick():
    length = 0.25
    phase = sweep_phase(150, 45, length)
    return render(length, lambda t: math.sin(phase(t)) * math.exp(-t * 14), SMP_RATE)


def smp_snare():
    n = Noise(61)
    noise = highpass(render(0.18, lambda t: n.next() * math.exp(-t * 22), SMP_RATE), 0.15)
    body = render(0.18, lambda t: tone(190, t) * math.exp(-t * 30), SMP_RATE)
    return [a + 0.5 * b for a, b in zip(noise, body)]


def smp_hammer():
    return bell(MIDDLE_C, [(1.0, 1.0, 9), (2.76, 0.6, 14), (5.4, 0.35, 20), (8.93, 0.2, 28)], 0.35)


class Sample:
    def __init__(self, name, samples, c5speed, loop=None):
        self.name = name
        self.data = pcm16(finish(samples, 0.9, SMP_RATE) if loop is None else [x * 0.6 for x in samples])
        self.length = len(samples)
        self.c5speed = c5speed
        self.loop = loop


def make_samples():
    return [
        Sample("Lead pluck", smp_lead(), SMP_RATE),
        Sample("Square bass", smp_bass(), int(round(MIDDLE_C * 84)), loop=(0, 84 * 8)),
        Sample("Kick", smp_kick(), SMP_RATE),
        Sample("Snare", smp_snare(), SMP_RATE),
        Sample("Hammer", smp_hammer(), SMP_RATE),
    ]


# Instrument volume envelopes: (tick, level) nodes, or None for the sample's own decay.
ENVELOPES = [None, [(0, 64), (8, 52), (90, 0)], None, None, None]
LEAD, BASS, KICK, SNARE, HAMMER = 1, 2, 3, 4, 5

SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """"C5" is note 60 (middle C); a "#" after the letter raises it a semitone."""
    value = SEMITONES[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        value += 1
        rest = rest[1:]
    return int(rest) * 12 + value


def melody(text):
    """Tokens "E5:4" (note, length in rows) and "r:2" (rest): cells (row, note) with note-offs."""
    cells, row = [], 0
    for token in text.split():
        name, rows = token.split(":")
        cells.append((row, NOTE_OFF if name == "r" else note(name)))
        row += int(rows)
    return cells, row


ROWS = 64


class Pattern:
    """Rows of channels; each cell is (note, instrument, volume, command, parameter) or None."""

    def __init__(self, channels):
        self.rows = [[None] * channels for _ in range(ROWS)]

    def put(self, row, channel, note_value, instrument, volume):
        if note_value == NOTE_OFF:
            self.rows[row][channel] = (NOTE_OFF, 0, None, 0, 0)
        else:
            self.rows[row][channel] = (note_value, instrument, volume, 0, 0)

    def line(self, channel, text, instrument, volume, start=0):
        cells, length = melody(text)
        for row, value in cells:
            self.put(start + row, channel, value, instrument, volume)
        return length

    def pack(self):
        data = bytearray()
        for cells in self.rows:
            for channel, cell in enumerate(cells):
                if cell is None:
                    continue
                value, instrument, volume, command, parameter = cell
                mask = 1 | (2 if instrument else 0) | (4 if volume is not None else 0) | (8 if command else 0)
                data += bytes([(channel + 1) | 0x80, mask, value])
                if instrument:
                    data.append(instrument)
                if volume is not None:
                    data.append(volume)
                if command:
                    data += bytes([command, parameter])
            data.append(0)
        return struct.pack("<HH4x", len(data), ROWS) + bytes(data)


class Song:
    """A tune: title, tempo, four-bar chord progressions and melody lines, one per pattern."""

    def __init__(self, title, tempo, order, patterns):
        self.title, self.tempo, self.order, self.patterns = title, tempo, order, patterns


# Channels: 0 melody, 1 hammers on the off-beats, 2 bass, 3 kick, 4 snare.
MELODY, HAMMERS, BASSLINE, KICKS, SNARES = range(5)
CHORDS = {  # root of the bass, fifth, and two chord tones for the hammers
    "C": ("C3", "G2", "E6", "G6"),
    "G": ("G2", "D3", "D6", "B5"),
    "Am": ("A2", "E3", "C6", "E6"),
    "F": ("F2", "C3", "A5", "C6"),
    "Em": ("E2", "B2", "G5", "B5"),
    "Dm": ("D3", "A2", "F5", "A5"),
}


def groove(pattern, chords, hammers=True, drums=True):
    for bar, chord in enumerate(chords):
        root, fifth, high, low = CHORDS[chord]
        base = bar * 16
        up = note(root) + 12
        pattern.put(base + 0, BASSLINE, note(root), BASS, 44)
        pattern.put(base + 6, BASSLINE, note(root), BASS, 36)
        pattern.put(base + 8, BASSLINE, note(fifth), BASS, 40)
        pattern.put(base + 12, BASSLINE, up, BASS, 36)
        if drums:
            for row in (0, 8, 10):
                pattern.put(base + row, KICKS, note("C5"), KICK, 60 if row != 10 else 40)
            for row in (4, 12):
                pattern.put(base + row, SNARES, note("C5"), SNARE, 40)
        if hammers:
            for k, row in enumerate((2, 6, 10, 14)):
                pattern.put(base + row, HAMMERS, note(high if k % 2 == 0 else low), HAMMER, 26)


def make_pattern(chords, tune=None, hammers=True, drums=True):
    pattern = Pattern(5)
    groove(pattern, chords, hammers, drums)
    if tune:
        assert pattern.line(MELODY, tune, LEAD, 48) == ROWS
    return pattern


HAMMERS_SONG = Song("Hammers", 138, [0, 1, 2, 1, 3], [
    make_pattern(["C", "G", "Am", "F"]),
    make_pattern(["C", "G", "Am", "F"],
                 "E5:4 G5:4 C6:6 B5:2  A5:4 G5:4 D5:6 r:2  C5:4 E5:4 A5:6 G5:2  F5:4 A5:2 G5:2 F5:4 E5:4"),
    make_pattern(["Am", "F", "C", "G"],
                 "A5:2 C6:2 E6:4 D6:4 C6:4  A5:4 C6:4 F6:6 E6:2  E6:4 D6:2 C6:2 G5:4 E5:4  D5:4 G5:4 B5:4 D6:4"),
    make_pattern(["C", "G", "F", "C"],
                 "G5:4 E5:4 C5:8  D5:4 G5:4 B5:8  A5:4 C6:4 F6:4 E6:4  C6:12 r:4"),
])

ZOO_SONG = Song("Critter Garden", 120, [0, 1, 2, 1, 2, 3], [
    make_pattern(["F", "C", "Dm", "C"], hammers=False),
    make_pattern(["F", "C", "Dm", "C"],
                 "A5:4 C6:4 A5:4 F5:4  G5:4 E5:4 C5:8  D5:4 F5:4 A5:4 D6:4  C6:8 r:8"),
    make_pattern(["Dm", "Em", "F", "G"],
                 "F5:2 A5:2 D6:8 C6:4  B5:2 G5:2 E5:8 r:4  A5:4 C6:4 F6:4 E6:4  D6:4 B5:4 G5:8"),
    make_pattern(["F", "C", "G", "C"], hammers=False,
                 tune="A5:8 G5:8  E5:8 C5:8  D5:4 G5:4 B5:8  C6:12 r:4"),
])


def name_field(text, size):
    raw = text.encode("ascii")[: size - 1]
    return raw + b"\0" * (size - len(raw))


def envelope(nodes):
    """An 82-byte envelope: flags, count, loop and sustain points, 25 nodes, one spare byte."""
    points = nodes or [(0, 64), (1, 64)]
    body = b"".join(struct.pack("<bH", level, tick) for tick, level in points)
    body += b"\0" * (75 - len(body))
    return struct.pack("<6B", 1 if nodes else 0, len(points), 0, 0, 0, 0) + body + b"\0"


def flat_envelope():
    return struct.pack("<6B", 0, 2, 0, 0, 0, 0) + (struct.pack("<bH", 0, 0) + struct.pack("<bH", 0, 1) +
                                                   b"\0" * 69) + b"\0"


def instrument_header(index, sample):
    keyboard = b"".join(bytes([n, index]) for n in range(120))
    head = b"IMPI" + name_field("", 12) + bytes([0, 0, 0, 0])  # filename, NNA cut, no duplicate checks
    head += struct.pack("<HbBBBBBHBB", 64, 0, 60, 128, 32 | 0x80, 0, 0, 0x0214, 1, 0)
    head += name_field(sample.name, 26)
    head += bytes([0, 0, 0, 0xFF]) + struct.pack("<H", 0xFFFF)  # no filter, no MIDI
    head += keyboard
    head += envelope(ENVELOPES[index - 1]) + flat_envelope() + flat_envelope()
    head += b"\0" * 4
    assert len(head) == 554
    return head


def sample_header(sample, offset):
    flags = 0x01 | 0x02 | (0x10 if sample.loop else 0)  # present, 16-bit, looped
    loop_begin, loop_end = sample.loop or (0, 0)
    head = b"IMPS" + name_field("", 12) + bytes([0, 64, flags, 64])
    head += name_field(sample.name, 26) + bytes([0x01, 32])  # signed data, default pan unused
    head += struct.pack("<7I", sample.length, loop_begin, loop_end, sample.c5speed, 0, 0, offset)
    head += bytes([0, 0, 0, 0])
    assert len(head) == 80
    return head


def module(song, samples):
    channels = 5
    orders = bytes(song.order) + bytes([255])
    header = b"IMPM" + name_field(song.title, 26) + bytes([4, 16])
    header += struct.pack("<HHHHHHHH", len(orders), len(samples), len(samples), len(song.patterns),
                          0x0214, 0x0214, 0x01 | 0x04 | 0x08, 0)  # stereo, instruments, linear slides
    header += bytes([128, 80, 6, song.tempo, 128, 0]) + struct.pack("<HII", 0, 0, 0)
    pans = [28, 40, 32, 32, 36]
    header += bytes(pans + [32 | 0x80] * (64 - channels))  # unused channels are switched off
    header += bytes([64] * 64)
    assert len(header) == 0xC0

    tables = len(orders) + 4 * (2 * len(samples) + len(song.patterns))
    pos = len(header) + tables
    instrument_offsets = [pos + 554 * i for i in range(len(samples))]
    pos += 554 * len(samples)
    sample_offsets = [pos + 80 * i for i in range(len(samples))]
    pos += 80 * len(samples)
    packed = [p.pack() for p in song.patterns]
    pattern_offsets = []
    for p in packed:
        pattern_offsets.append(pos)
        pos += len(p)
    data_offsets = []
    for s in samples:
        data_offsets.append(pos)
        pos += len(s.data)

    out = bytearray(header + orders)
    out += struct.pack("<%dI" % len(samples), *instrument_offsets)
    out += struct.pack("<%dI" % len(samples), *sample_offsets)
    out += struct.pack("<%dI" % len(song.patterns), *pattern_offsets)
    for i, s in enumerate(samples):
        out += instrument_header(i + 1, s)
    for s, offset in zip(samples, data_offsets):
        out += sample_header(s, offset)
    for p in packed:
        out += p
    for s in samples:
        out += s.data
    assert len(out) == pos
    return bytes(out)


TUNES = {
    "hammers.it": HAMMERS_SONG,
    "vnx2.it": ZOO_SONG,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", nargs="?", help="folder to write the files into")
    parser.add_argument("--list", action="store_true", help="print the names of the files")
    args = parser.parse_args()
    names = sorted(EFFECTS) + sorted(TUNES)
    if args.list:
        print(";".join(names))
        return 0
    if not args.out:
        parser.error("a folder or --list is needed")
    os.makedirs(args.out, exist_ok=True)
    for name, effect in sorted(EFFECTS.items()):
        write_wav(os.path.join(args.out, name), effect())
    samples = make_samples()
    for name, song in sorted(TUNES.items()):
        with open(os.path.join(args.out, name), "wb") as out:
            out.write(module(song, samples))
    return 0


if __name__ == "__main__":
    sys.exit(main())
