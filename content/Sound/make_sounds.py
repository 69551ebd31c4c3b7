#!/usr/bin/env python3
"""Synthesises the game's music and effects into this folder: 22.05 kHz mono 16-bit WAV.

Standard library only and a fixed random seed, so every run writes the same bytes.
    python3 content/Sound/make_sounds.py           # write the clips, then print their measurements
    python3 content/Sound/make_sounds.py --check   # only measure the clips that are there
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
TAU = 2 * math.pi


def hz(note):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((note - 69) / 12)


def env_adsr(t, dur, a, d, s, r):
    """Attack, decay to sustain level s, hold until dur, release over r."""
    if t < a:
        v = t / a
    elif t < a + d:
        v = 1 - (1 - s) * (t - a) / d
    else:
        v = s
    if t > dur:
        v *= max(0.0, 1 - (t - dur) / r)
    return v


class Track:
    """A mono mix buffer; with wrap=True notes running past the end continue at the start, so the
    buffer loops without a seam."""

    def __init__(self, seconds, wrap=False):
        self.n = int(round(seconds * RATE))
        self.buf = [0.0] * self.n
        self.wrap = wrap

    def add(self, start, samples):
        i0 = int(round(start * RATE))
        n = self.n
        buf = self.buf
        for k, v in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not self.wrap:
                    break
                i %= n
            buf[i] += v


# ---- voices -------------------------------------------------------------------------------------

def tone(freq, dur, amp, partials=((1, 1.0),), a=0.01, d=0.1, s=0.7, r=0.1, vib=0.0, decay=0.0,
         glide=0.0):
    """Additive tone: partials are (multiple, weight); decay is an exponential rate per second;
    glide moves the pitch by that ratio over the note."""
    total = dur + r
    n = int(total * RATE)
    out = [0.0] * n
    norm = sum(w for _, w in partials)
    phases = [0.0] * len(partials)
    for k in range(n):
        t = k / RATE
        f = freq * (1 + glide * min(1.0, t / max(dur, 1e-6)))
        if vib:
            f *= 1 + vib * math.sin(TAU * 5.0 * t) * min(1.0, t / 0.3)
        e = env_adsr(t, dur, a, d, s, r)
        if decay:
            e *= math.exp(-decay * t)
        v = 0.0
        for j, (m, w) in enumerate(partials):
            phases[j] += TAU * f * m / RATE
            v += w * math.sin(phases[j])
        out[k] = amp * e * v / norm
    return out


def noise(dur, amp, rng, a=0.001, decay=30.0, lowpass=0.5, highpass=0.0):
    """Filtered noise burst: one-pole low-pass coefficient lowpass (0..1, 1 = open) and an optional
    one-pole high-pass."""
    n = int(dur * RATE)
    out = [0.0] * n
    lp = 0.0
    hp_prev_in = hp_prev_out = 0.0
    for k in range(n):
        t = k / RATE
        x = rng.uniform(-1, 1)
        lp += lowpass * (x - lp)
        y = lp
        if highpass:
            y2 = highpass * (hp_prev_out + y - hp_prev_in)
            hp_prev_in, hp_prev_out = y, y2
            y = y2
        e = min(1.0, t / a) * math.exp(-decay * t)
        out[k] = amp * e * y
    return out


def kick(amp):
    n = int(0.35 * RATE)
    out = [0.0] * n
    ph = 0.0
    for k in range(n):
        t = k / RATE
        f = 45 + 70 * math.exp(-t * 30)
        ph += TAU * f / RATE
        out[k] = amp * math.exp(-t * 9) * math.sin(ph) * min(1.0, t / 0.002)
    return out


def lowpass(samples, coeff, circular=False):
    """One-pole low-pass; circular starts from the state the end leaves, so a loop stays seamless."""
    out = []
    y = 0.0
    if circular:
        for x in samples[-RATE:]:
            y += coeff * (x - y)
    for x in samples:
        y += coeff * (x - y)
        out.append(y)
    return out


def mix(*parts):
    n = max(int(round(offset * RATE)) + len(p) for p, offset in parts)
    out = [0.0] * n
    for p, offset in parts:
        i0 = int(round(offset * RATE))
        for k, v in enumerate(p):
            if i0 + k < n:
                out[i0 + k] += v
    return out


def pad(samples, seconds):
    return samples + [0.0] * int(seconds * RATE)


BELL = ((1, 1.0), (2.0, 0.5), (3.0, 0.25), (4.2, 0.12), (5.4, 0.06))
EPIANO = ((1, 1.0), (2, 0.35), (3, 0.12), (4, 0.05))
SOFT = ((1, 1.0), (2, 0.18), (3, 0.05))


# ---- music ----------------------------------------------------------------------------------------

def bgm():
    """16 bars at 100 bpm (38.4 s): C Am F G twice, F G Em Am, F G C G (G leads back to C)."""
    rng = random.Random(7)
    bpm = 100
    beat = 60 / bpm
    bar = 4 * beat
    chords = {  # root (bass) and the chord's notes (pad, octave 4)
        'C': (48, [60, 64, 67]), 'Am': (45, [57, 60, 64]), 'F': (41, [57, 60, 65]),
        'G': (43, [55, 59, 62]), 'Em': (40, [55, 59, 64]),
    }
    prog = ['C', 'Am', 'F', 'G', 'C', 'Am', 'F', 'G', 'F', 'G', 'Em', 'Am', 'F', 'G', 'C', 'G']
    length = bar * len(prog)
    track = Track(length, wrap=True)
    scale = [60, 62, 64, 67, 69, 72, 74, 76, 79, 81]  # C major pentatonic, the lead's range
    rhythms = [  # eighth-note slots: (start, length) in eighths
        [(0, 2), (2, 2), (4, 4)],
        [(0, 3), (3, 1), (4, 2), (6, 2)],
        [(0, 2), (2, 1), (3, 1), (4, 4)],
        [(0, 4), (4, 2), (6, 2)],
        [(0, 6), (6, 2)],
    ]
    lead_pos = 4  # index into scale
    for b, name in enumerate(prog):
        t0 = b * bar
        root, notes = chords[name]
        # Pad: the chord held through the bar, slow attack and release.
        for nn in notes:
            track.add(t0, tone(hz(nn), bar * 0.95, 0.055, SOFT, a=0.35, d=0.5, s=0.8, r=0.6))
        # Arpeggio: soft electric piano on the off-beat eighths.
        arp = [notes[0] + 12, notes[1] + 12, notes[2] + 12, notes[1] + 12]
        for i in range(8):
            if i % 2 == 1:
                nn = arp[(i // 2) % 4]
                track.add(t0 + i * beat / 2, tone(hz(nn), 0.18, 0.045, EPIANO, a=0.004, d=0.15, s=0.3,
                                                    r=0.25, decay=3.0))
        # Bass: root on beats 1 and 3, the fifth before the next bar.
        for beat_i, nn in ((0, root), (2, root), (3.5, root + 7)):
            dur = beat * (0.45 if beat_i == 3.5 else 1.6)
            track.add(t0 + beat_i * beat, tone(hz(nn), dur, 0.22, ((1, 1.0), (2, 0.3)), a=0.01, d=0.2,
                                                 s=0.6, r=0.12))
        # Percussion: soft kick on 1 and 3, a snap on 2 and 4, quiet hats on the eighths.
        for beat_i in (0, 2):
            track.add(t0 + beat_i * beat, kick(0.30))
        for beat_i in (1, 3):
            track.add(t0 + beat_i * beat, noise(0.15, 0.10, rng, decay=28, lowpass=0.35, highpass=0.9))
        for i in range(8):
            amp = 0.035 if i % 2 == 0 else 0.022
            track.add(t0 + i * beat / 2, noise(0.05, amp, rng, decay=90, lowpass=0.9, highpass=0.6))
        # Lead: from bar 3 on; stepwise on the pentatonic, landing on a chord tone each bar.
        if b < 2:
            continue
        rhythm = rhythms[rng.randrange(len(rhythms))]
        for j, (s8, l8) in enumerate(rhythm):
            if j == 0:
                # Nearest scale note that is a chord tone.
                tones = [i for i, nn in enumerate(scale) if nn % 12 in [x % 12 for x in notes]]
                lead_pos = min(tones, key=lambda i: abs(i - lead_pos))
            else:
                lead_pos = max(0, min(len(scale) - 1, lead_pos + rng.choice([-2, -1, -1, 1, 1, 2])))
            dur = l8 * beat / 2 * 0.9
            track.add(t0 + s8 * beat / 2, tone(hz(scale[lead_pos]), dur, 0.16, SOFT, a=0.03, d=0.2, s=0.7,
                                                 r=0.2, vib=0.004))
    return lowpass(track.buf, 0.6, circular=True)


# ---- effects -------------------------------------------------------------------------------------

def chime(notes, step, each=0.9, amp=0.5):
    parts = [(tone(hz(n), 0.05, amp, BELL, a=0.002, d=0.05, s=1.0, r=each, decay=4.0), i * step)
             for i, n in enumerate(notes)]
    return mix(*parts)


def correct_operation():
    return chime([88, 91, 96], 0.08)  # E6 G6 C7, bright


def open_level_pass():
    arp = chime([72, 76, 79, 84], 0.11, each=1.2, amp=0.4)
    chord = mix(*[(tone(hz(n), 0.6, 0.22, EPIANO, a=0.01, d=0.3, s=0.6, r=0.6), 0) for n in (72, 76, 79)])
    return mix((arp, 0), (chord, 0.45))


def operation_failed():
    def buzz(f, dur):
        partials = tuple((m, 1.0 / m) for m in range(1, 12, 2))  # square-like, softened below
        a = tone(f, dur, 0.35, partials, a=0.01, d=0.05, s=0.9, r=0.05)
        b = tone(f * 1.02, dur, 0.35, partials, a=0.01, d=0.05, s=0.9, r=0.05)
        return lowpass([x + y for x, y in zip(a, b)], 0.25)
    return mix((buzz(150, 0.13), 0), (buzz(120, 0.2), 0.17))


def universal_btn_click():
    rng = random.Random(11)
    blip = tone(1800, 0.005, 0.35, ((1, 1.0),), a=0.0005, d=0.005, s=1.0, r=0.03, decay=60)
    return mix((noise(0.04, 0.35, rng, decay=150, lowpass=0.8, highpass=0.7), 0), (blip, 0))


def find_right():
    rng = random.Random(12)
    pop = tone(500, 0.06, 0.45, ((1, 1.0),), a=0.002, d=0.05, s=0.6, r=0.04, glide=1.2)
    sparkle = chime([84, 88, 91, 96], 0.06, each=0.5, amp=0.3)
    return mix((pop, 0), (noise(0.05, 0.12, rng, decay=60, lowpass=0.7), 0), (sparkle, 0.05))


def combine_fail():
    return mix((tone(hz(64), 0.15, 0.4, EPIANO, a=0.005, d=0.1, s=0.5, r=0.15), 0),
               (tone(hz(58), 0.25, 0.4, EPIANO, a=0.005, d=0.1, s=0.5, r=0.2, glide=-0.05), 0.16))


def combine_succeed():
    return chime([76, 80, 83], 0.07, each=0.6, amp=0.45)  # E major, bright


def universal_button():
    wood = tone(900, 0.01, 0.5, ((1, 1.0), (2.7, 0.4)), a=0.0005, d=0.01, s=1.0, r=0.07, decay=40)
    return pad(wood, 0.02)


def rotary():
    rng = random.Random(13)
    parts = []
    t = 0.0
    gap = 0.11
    while t < 0.75:
        parts.append((noise(0.03, 0.4, rng, decay=180, lowpass=0.6, highpass=0.8), t))
        t += gap
        gap = max(0.04, gap * 0.85)
    return pad(mix(*parts), 0.05)


def get_coin():
    sq = tuple((m, 1.0 / m) for m in (1, 3, 5, 7))
    a = tone(hz(83), 0.07, 0.3, sq, a=0.002, d=0.05, s=0.8, r=0.02)
    b = tone(hz(88), 0.1, 0.3, sq, a=0.002, d=0.1, s=0.7, r=0.35, decay=5)
    return lowpass(mix((a, 0), (b, 0.07)), 0.7)


def get_paypal():
    rng = random.Random(14)
    rattle = mix(*[(noise(0.04, 0.15, rng, decay=80, lowpass=0.7, highpass=0.7), i * 0.035) for i in range(6)])
    ding = tone(hz(93), 0.05, 0.45, BELL, a=0.002, d=0.05, s=1.0, r=0.8, decay=4)
    return mix((rattle, 0), (ding, 0.22))


def deal():
    rng = random.Random(15)
    n = int(0.28 * RATE)
    out = []
    lp = 0.0
    for k in range(n):
        t = k / RATE
        c = 0.05 + 0.6 * (t / 0.28)  # the filter opens: a rising swoosh
        lp += c * (rng.uniform(-1, 1) - lp)
        out.append(0.45 * lp * math.sin(math.pi * t / 0.28) ** 2)
    return out


def pass_game():
    melody = [(72, 0), (76, 0.15), (79, 0.3), (84, 0.45), (79, 0.75), (84, 0.9)]
    parts = [(tone(hz(n), 0.14 if i < 5 else 0.7, 0.28, SOFT, a=0.01, d=0.1, s=0.8, r=0.3), t)
             for i, (n, t) in enumerate(melody)]
    parts += [(tone(hz(n), 0.9, 0.12, EPIANO, a=0.02, d=0.4, s=0.6, r=0.5), 0.9) for n in (60, 64, 67)]
    parts.append((chime([96], 0, each=1.0, amp=0.25), 0.9))
    return mix(*parts)


CLIPS = {
    'BGM': bgm,
    'CorrectOperation': correct_operation,
    'OpenLevelPass': open_level_pass,
    'OperationFailed': operation_failed,
    'UniversalBtnClick': universal_btn_click,
    'FindRight': find_right,
    'CombineFailSound': combine_fail,
    'CombineSucceedSound': combine_succeed,
    'UniversalButtonSound': universal_button,
    'RotarySound': rotary,
    'GetCoinSound': get_coin,
    'GetPaypalSound': get_paypal,
    'Deal': deal,
    'PassGame': pass_game,
}
LOOPING = {'BGM'}
PEAK = 0.85  # about -1.4 dBFS: headroom, no clipping
PEAKS = {'OperationFailed': 0.45}  # a buzz is dense: a lower peak keeps it soft beside the others


# ---- output and measurement ------------------------------------------------------------------------

def finish(samples, looping, target=PEAK):
    """Scales to the common peak; one-shots get 5 ms fades at both ends so they start and end at 0."""
    peak = max(abs(x) for x in samples) or 1.0
    out = [x * target / peak for x in samples]
    if not looping:
        f = int(0.005 * RATE)
        for k in range(min(f, len(out))):
            out[k] *= k / f
            out[-1 - k] *= k / f
    return out


def write(name, samples):
    path = os.path.join(HERE, name + '.wav')
    data = b''.join(struct.pack('<h', max(-32767, min(32767, int(round(x * 32767))))) for x in samples)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def measure(name):
    with wave.open(os.path.join(HERE, name + '.wav'), 'rb') as w:
        assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == (1, 2, RATE), name
        raw = w.readframes(w.getnframes())
    s = [v / 32768 for v in struct.unpack('<%dh' % (len(raw) // 2), raw)]
    peak = max(abs(x) for x in s)
    rms = math.sqrt(sum(x * x for x in s) / len(s))
    clipped = sum(1 for x in s if abs(x) >= 32767 / 32768)
    # Loop seam: the first sample should continue the last two as any sample continues the two before
    # it, so the error of that linear prediction is compared with the clip's median one.
    curv = sorted(abs(s[k + 1] - 2 * s[k] + s[k - 1]) for k in range(1, len(s) - 1))
    median = curv[len(curv) // 2]
    seam = abs(s[0] - 2 * s[-1] + s[-2])
    line = '%-22s %6.2f s  peak %5.3f (%5.1f dBFS)  rms %5.3f  clipped %d' % (
        name, len(s) / RATE, peak, 20 * math.log10(peak), rms, clipped)
    ok = clipped == 0 and peak <= PEAK + 0.01
    if name in LOOPING:
        line += '  seam %.5f (median %.5f)' % (seam, median)
        ok = ok and seam <= 3 * median and len(s) / RATE >= 30
    else:
        ok = ok and abs(s[0]) < 0.01 and abs(s[-1]) < 0.01
    return line + ('' if ok else '  <-- FAULT'), ok


def main():
    if '--check' not in sys.argv:
        for name, make in CLIPS.items():
            write(name, finish(make(), name in LOOPING, PEAKS.get(name, PEAK)))
    good = True
    for name in CLIPS:
        line, ok = measure(name)
        print(line)
        good = good and ok
    return 0 if good else 1


if __name__ == '__main__':
    sys.exit(main())
