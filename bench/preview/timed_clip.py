"""Clips that carry their own time, and the readers of that time.

The picture: the ffmpeg tool's moving test pattern (testsrc2) with a grid of
6 x 4 large black and white cells over the middle half of its width and
height (a quarter of the picture; the rest stays busy), drawn by
geq at 6 x 4 pixels and scaled up with neighbour scaling. The grid holds the
frame number (10 bits, frames 0 to 1023), each bit again inverted in a cell
in another row and column (a picture torn between two frames, or a cell
misread, fails that check), and four corner cells of a fixed colour (white
at the top left, black at the others: a grid read turned or upside down
fails). The reader samples each cell's middle in a screen grab, splits the
20 data cells at their median (ten are white, ten black) and asks for a
clear gap between the two halves, every pair to differ and the corners to
match.

The sound: in each frame's 1/30 s three tones at once, whose frequencies
give the frame number: its low 4 bits (500 to 3500 Hz), the next 4 bits
(3900 to 6900 Hz) and the top 2 (7300 to 7900 Hz), each in steps of 200 Hz.
The reader takes the frame from three Goertzel filters' strongest tone over
a short window inside the frame's stretch, and the place within the frame
from where the low tone changed last.
"""
import array
import math
import subprocess

RATE = 30
COLUMNS, ROWS = 6, 4
# (row, column) -> ("m", 0 or 1) a fixed corner, ("d", k) bit k of the frame
# number, ("c", k) bit k inverted.
LAYOUT = {(0, 0): ("m", 1), (0, COLUMNS - 1): ("m", 0), (ROWS - 1, 0): ("m", 0), (ROWS - 1, COLUMNS - 1): ("m", 0)}
for _k, (_r, _c) in enumerate([(0, c) for c in range(1, COLUMNS - 1)] + [(1, c) for c in range(COLUMNS)]):
    LAYOUT[(_r, _c)] = ("d", _k)
    # The inverted bit stands point-mirrored: another row and column.
    LAYOUT[(ROWS - 1 - _r, COLUMNS - 1 - _c)] = ("c", _k)

# The sound's three bands: (lowest frequency, step, values, frames a value lasts).
TONE_STEP = 200.0
BANDS = ((500.0, 16, 1), (3900.0, 16, 16), (7300.0, 4, 256))
# The preview's sound as the SDL disk driver writes it: signed 16-bit stereo.
SOUND_RATE = 22050
SOUND_BYTES = 4  # a sample frame
FRAME_SAMPLES = SOUND_RATE / RATE
WINDOW = 256  # samples a Goertzel filter looks at (11.6 ms)


def code_geometry(width, height):
    """The grid's cell size and top-left corner in a width x height picture
    (even numbers: whole 4:2:0 blocks)."""
    cell_w = width // 2 // (COLUMNS * 2) * 2
    cell_h = height // 2 // (ROWS * 2) * 2
    left = (width - cell_w * COLUMNS) // 4 * 2
    top = (height - cell_h * ROWS) // 4 * 2
    return cell_w, cell_h, left, top


def picture_source(width, height, seconds):
    """An ffmpeg lavfi graph: testsrc2 with the frame-number grid over it."""
    terms = []
    for (row, column), (kind, value) in sorted(LAYOUT.items()):
        where = "eq(X,%d)*eq(Y,%d)" % (column, row)
        if kind == "m":
            if value:
                terms.append(where)
        else:
            bit = "mod(floor(N/%d),2)" % (1 << value)
            terms.append("%s*%s" % (where, bit if kind == "d" else "(1-%s)" % bit))
    cell_w, cell_h, left, top = code_geometry(width, height)
    return ("testsrc2=size={w}x{h}:rate={r}:duration={s}[bg];"
            "color=c=black:size={c}x{rows}:rate={r}:duration={s},format=gray,geq=lum='255*({expr})',"
            "scale={cw}:{ch}:flags=neighbor[code];[bg][code]overlay={x}:{y}[out0]").format(
        w=width, h=height, r=RATE, s=seconds, c=COLUMNS, rows=ROWS, expr="+".join(terms),
        cw=cell_w * COLUMNS, ch=cell_h * ROWS, x=left, y=top)


def sound_source(seconds, sample_rate=48000):
    """An ffmpeg lavfi source: each frame's three tones, in stereo."""
    frame = "floor(t*%d)" % RATE
    parts = ["0.25*sin(2*PI*(%g+%g*mod(floor(%s/%d),%d))*t)" % (low, TONE_STEP, frame, per, values)
             for low, values, per in BANDS]
    return "aevalsrc=exprs='%s':s=%d:c=stereo:d=%s" % ("+".join(parts), sample_rate, seconds)


# --- the picture's reader ----------------------------------------------------

def cell_centres(rect, stored, turn):
    """{(row, column): (x, y)} the screen points of the cells' middles in a
    picture stored at `stored` (width, height) and shown in `rect` (x, y,
    width, height on screen), turned `turn` degrees as the display matrix of
    a phone clip turns it (90: the stored top right corner shown at the top
    left)."""
    x0, y0, width, height = rect
    cell_w, cell_h, left, top = code_geometry(*stored)
    centres = {}
    for row in range(ROWS):
        for column in range(COLUMNS):
            u = (left + (column + 0.5) * cell_w) / stored[0]
            v = (top + (row + 0.5) * cell_h) / stored[1]
            for _ in range(turn // 90 % 4):
                u, v = v, 1.0 - u
            centres[(row, column)] = (x0 + u * width, y0 + v * height)
    return centres


def shown_rect(view, stored, turn):
    """Where a picture stored at (width, height) and turned lies in a view of
    (x, y, width, height): as large as fits, centred (the preview's bars)."""
    x, y, width, height = view
    aspect = stored[1] / stored[0] if turn % 180 else stored[0] / stored[1]
    w, h = width, width / aspect
    if h > height:
        w, h = height * aspect, height
    return (x + (width - w) / 2.0, y + (height - h) / 2.0, w, h)


class Pixels:
    """A 32-bit B, G, R, X picture: an X image or ffmpeg's bgr0."""

    def __init__(self, data, width, height, stride=None, x=0, y=0):
        self.data, self.width, self.height = data, width, height
        self.stride = stride or width * 4
        self.x, self.y = x, y  # its place on the screen

    def level(self, x, y, radius):
        """The mean of (R + 2 G + B) / 4 over a square around a screen point."""
        total = count = 0
        cx, cy = int(x) - self.x, int(y) - self.y
        for py in range(max(0, cy - radius), min(self.height, cy + radius + 1)):
            base = py * self.stride
            for px in range(max(0, cx - radius), min(self.width, cx + radius + 1)):
                at = base + px * 4
                total += self.data[at] + 2 * self.data[at + 1] + self.data[at + 2]
                count += 1
        return total / (4.0 * count) if count else None


def _longest_runs(flags, width, height, across):
    """For each row (across=False) or column (across=True) of a width x
    height grid of flags, its longest run of set flags."""
    outer, inner = (width, height) if across else (height, width)
    runs = []
    for i in range(outer):
        longest = run = 0
        for j in range(inner):
            if flags[j * width + i] if across else flags[i * width + j]:
                run += 1
                longest = max(longest, run)
            else:
                run = 0
        runs.append(longest)
    return runs


def picture_box(pixels, floor=32, least=16):
    """Where the picture lies in a grab of a view (x, y, width, height on
    the screen), found from its edges, or None in a view without one: the
    outer rows and columns whose longest run of pixels brighter than `floor`
    in one of R, G, B is nearly (nine tenths of) the longest of all, at
    least `least` pixels. The test pattern's edges are coloured; bars, the
    grid's black cells and a crop rectangle's dotted lines break the runs."""
    data, stride = pixels.data, pixels.stride
    flags = bytearray(pixels.width * pixels.height)
    for y in range(pixels.height):
        base = y * stride
        for x in range(pixels.width):
            at = base + 4 * x
            if data[at] > floor or data[at + 1] > floor or data[at + 2] > floor:
                flags[y * pixels.width + x] = 1
    rows = _longest_runs(flags, pixels.width, pixels.height, False)
    columns = _longest_runs(flags, pixels.width, pixels.height, True)
    if max(rows) < least or max(columns) < least:
        return None
    full_x = [x for x, n in enumerate(columns) if n >= 0.9 * max(columns)]
    full_y = [y for y, n in enumerate(rows) if n >= 0.9 * max(rows)]
    return (pixels.x + full_x[0], pixels.y + full_y[0], full_x[-1] + 1 - full_x[0], full_y[-1] + 1 - full_y[0])


def read_frame(pixels, rect, stored, turn):
    """The frame number the grid shows, or None when it does not read."""
    centres = cell_centres(rect, stored, turn)
    radius = max(1, int(min(rect[2] / COLUMNS, rect[3] / ROWS, rect[2] / ROWS, rect[3] / COLUMNS) / 6))
    levels = {}
    for where, (x, y) in centres.items():
        levels[where] = pixels.level(x, y, radius)
        if levels[where] is None:
            return None
    data = sorted(levels[w] for w, (kind, _) in LAYOUT.items() if kind != "m")
    half = len(data) // 2
    dark, light = data[half - 1], data[half]
    span = sum(data[half:]) / half - sum(data[:half]) / half
    if light - dark < max(24.0, span / 4):
        return None
    threshold = (dark + light) / 2.0
    bits = {}
    for where, (kind, value) in LAYOUT.items():
        white = levels[where] > threshold
        if kind == "m":
            if white != bool(value):
                return None
        elif kind == "d":
            bits[value] = bits.get(value, 0) | (1 if white else 0)
        else:
            bits.setdefault(value, 0)
            if white:
                bits[value] |= 2
    if any(pair not in (1, 2) for pair in bits.values()):
        return None
    return sum(1 << k for k, pair in bits.items() if pair == 1)


def mark_cells(pixels, rect, stored, turn):
    """The picture as a PPM image (R, G, B) with a red square around each
    cell middle that read_frame samples."""
    marks = set()
    for x, y in cell_centres(rect, stored, turn).values():
        cx, cy = int(x) - pixels.x, int(y) - pixels.y
        for d in range(-4, 5):
            marks.update({(cx + d, cy - 4), (cx + d, cy + 4), (cx - 4, cy + d), (cx + 4, cy + d)})
    out = bytearray()
    for py in range(pixels.height):
        base = py * pixels.stride
        for px in range(pixels.width):
            if (px, py) in marks:
                out += b"\xff\x00\x00"
            else:
                at = base + px * 4
                out += bytes((pixels.data[at + 2], pixels.data[at + 1], pixels.data[at]))
    return b"P6\n%d %d\n255\n" % (pixels.width, pixels.height) + bytes(out)


# --- the sound's reader ------------------------------------------------------

def mono(raw):
    """Signed 16-bit stereo bytes as a list of L + R sums."""
    samples = array.array("h")
    samples.frombytes(raw[:len(raw) // SOUND_BYTES * SOUND_BYTES])
    return [left + right for left, right in zip(samples[0::2], samples[1::2])]


_HANN = [0.5 - 0.5 * math.cos(2 * math.pi * (i + 0.5) / WINDOW) for i in range(WINDOW)]


def _power(windowed, frequency):
    coefficient = 2.0 * math.cos(2.0 * math.pi * frequency / SOUND_RATE)
    s1 = s2 = 0.0
    for value in windowed:
        s1, s2 = value + coefficient * s1 - s2, s1
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2


def silent_share(samples, start, end, block=int(SOUND_RATE / 10)):
    """The share of tenths of a second from sample `start` to `end` whose
    level is below -60 dB of full scale (nothing played)."""
    blocks = [samples[i:i + block] for i in range(max(0, int(start)), min(len(samples), int(end)) - block + 1, block)]
    if not blocks:
        return None
    quiet = sum(1 for b in blocks if sum(v * v for v in b) / len(b) < (2 * 32768 / 1000.0) ** 2)
    return quiet / float(len(blocks))


class SoundReader:
    """The clip time of the sound at each sample of a recording."""

    def __init__(self, samples):
        self.samples = samples

    def _windowed(self, middle):
        start = int(middle) - WINDOW // 2
        if start < 0 or start + WINDOW > len(self.samples):
            return None
        return [s * w for s, w in zip(self.samples[start:start + WINDOW], _HANN)]

    def band_value(self, middle, band):
        """The band's strongest tone around a sample (its value), or None in
        silence or noise (the strongest not clearly above the rest)."""
        windowed = self._windowed(middle)
        if windowed is None:
            return None
        low, values, _ = BANDS[band]
        powers = [_power(windowed, low + TONE_STEP * v) for v in range(values)]
        best = max(range(values), key=powers.__getitem__)
        energy = sum(v * v for v in windowed) * WINDOW / 2.0
        rest = sorted(powers)[-2]
        if powers[best] < 0.05 * energy or powers[best] < 4 * rest or powers[best] < (WINDOW * 200.0) ** 2:
            return None
        return best

    def frame_at(self, position):
        """(frame number, frames since that frame's sound began) of the
        sound at a sample, or None where it does not read."""
        # Right at a change the low tone is unclear: a little after it, or before.
        for inside in (position, position + WINDOW // 3, position - WINDOW // 3):
            low = self.band_value(inside, 0)
            if low is not None:
                break
        else:
            return None
        # Back in fifths of a frame to where the low tone changed, then halve.
        step = int(FRAME_SAMPLES / 5)
        outside = None
        for _ in range(7):
            candidate = inside - step
            if self.band_value(candidate, 0) != low:
                outside = candidate
                break
            inside = candidate
        if outside is None:
            return None
        while inside - outside > 2:
            middle = (inside + outside) // 2
            if self.band_value(middle, 0) == low:
                inside = middle
            else:
                outside = middle
        start = (inside + outside) / 2.0
        # The whole number from the middle of the frame's stretch (a
        # window that lies inside it).
        middle = start + FRAME_SAMPLES / 2
        values = [self.band_value(middle, band) for band in range(len(BANDS))]
        if None in values or values[0] != low:
            return None
        frame = sum(value * per for value, (_, _, per) in zip(values, BANDS))
        return frame, (position - start) / FRAME_SAMPLES


# --- checks of a made clip -----------------------------------------------------

def check_pictures(path, stored, size, turn, prefilter="", frames=None):
    """Reads every frame of a clip stored at `stored` (width, height) as the
    ffmpeg tool draws it at `size` (width, height as shown) after
    `prefilter`: the number of frames and how many read wrong or not at
    all."""
    width, height = size
    # The ffmpeg tool turns a picture as its display matrix says.
    chain = prefilter + "," if prefilter else ""
    raw = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, *(["-frames:v", str(frames)] if frames else []),
                          "-vf", chain + "scale=%d:%d" % size, "-f", "rawvideo", "-pix_fmt", "bgr0", "-"],
                         capture_output=True, check=True).stdout
    count = len(raw) // (width * height * 4)
    wrong = 0
    for index in range(count):
        picture = Pixels(memoryview(raw)[index * width * height * 4:(index + 1) * width * height * 4], width, height)
        if read_frame(picture, (0, 0, width, height), stored, turn) != index:
            wrong += 1
    return count, wrong


def check_sound(path, points=40):
    """Reads the sound as the ffmpeg tool decodes it at the preview's rate
    at `points` places: the worst error of the time read, in frames, and
    how many places did not read."""
    raw = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vn", "-ac", "2", "-ar", str(SOUND_RATE),
                          "-f", "s16le", "-"], capture_output=True, check=True).stdout
    reader = SoundReader(mono(raw))
    worst, unread = 0.0, 0
    for i in range(points):
        position = int(FRAME_SAMPLES * 2 + (len(reader.samples) - FRAME_SAMPLES * 4) * (i + 0.37) / points)
        found = reader.frame_at(position)
        if found is None:
            unread += 1
            continue
        worst = max(worst, abs(found[0] + found[1] - position / FRAME_SAMPLES))
    return worst, unread
