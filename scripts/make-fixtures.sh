#!/usr/bin/env bash
# Makes the media fixtures of the test run with Debian's ffmpeg tool.
# Usage: make-fixtures.sh DIR. Files already made are kept. Files are made in
# parallel (at most one job per core); `need NAME...` waits for the files a
# later one is made from.
set -euo pipefail
dir=${1:?usage: make-fixtures.sh DIR}
mkdir -p "$dir"
cd "$dir"
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
declare -A job
slots=$(nproc)
spawn() { # spawn NAME COMMAND... : runs COMMAND in the background as the job making NAME
  local name=$1; shift
  while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do wait -n || true; done
  "$@" &
  job[$name]=$!
}
need() { # need NAME... : waits until the jobs making NAME... have succeeded
  local n
  for n in "$@"; do
    if [ -n "${job[$n]:-}" ]; then
      wait "${job[$n]}" || { echo "making $n failed" >&2; exit 1; }
      unset "job[$n]"
    fi
  done
}
make_now() { # make_now NAME ARGS... : runs ffmpeg into a temporary name, then renames
  local name=$1; shift
  local tmp="tmp-$$-$name"
  ff "$@" "$tmp"
  mv -f "$tmp" "$name"
}
make() { # make NAME ARGS... : make_now in the background, unless NAME is made
  [ -s "$1" ] && return 0
  spawn "$1" make_now "$@"
}
joined() { # joined NAME PART... : NAME is the PARTs back to back, once they are made
  local name=$1; shift
  need "$@"
  [ -s "$name" ] && return 0
  cat "$@" > "tmp-$$-$name"
  mv -f "tmp-$$-$name" "$name"
}
# Large photographs, one colour, written directly as PNG row by row (the
# ffmpeg tool takes most of a minute for the largest): 16000 x 16000 is 768 MB
# of pixels in a file of 3.4 MB.
photo_now() { # photo_now NAME WIDTH HEIGHT
  python3 - "tmp-$$-$1" "$2" "$3" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
name, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
row = b"\0" + bytes([0x30, 0x80, 0xC0]) * width  # filter "none", then RGB pixels
deflate = zlib.compressobj(1)  # fast; the rows repeat anyway
pixels = b"".join(deflate.compress(row) for _ in range(height)) + deflate.flush()
header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
with open(name, "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b""))
PY
  mv -f "tmp-$$-$1" "$1"
}
photo() { # photo NAME WIDTH HEIGHT
  [ -s "$1" ] && return 0
  spawn "$1" photo_now "$@"
}
photo huge.png 16000 16000
photo large.png 4000 3000
# A clip of one 16000 x 16000 picture (the PNG above, copied as it is).
need huge.png
make huge.mkv -i huge.png -c:v copy -f matroska
# The quadrant pictures below: red, green / blue, white.
quads() { # quads WIDTH HEIGHT: the quadrant filter graph's inputs
  local w=$(( $1 / 2 )) h=$(( $2 / 2 ))
  echo "-f lavfi -i color=c=red:size=${w}x${h}:rate=25 -f lavfi -i color=c=0x00FF00:size=${w}x${h}:rate=25" \
    "-f lavfi -i color=c=blue:size=${w}x${h}:rate=25 -f lavfi -i color=c=white:size=${w}x${h}:rate=25"
}
stack="[0][1]hstack[t];[2][3]hstack[b];[t][b]vstack"
# A JPEG photograph of 8000x6000 (48 megapixels) of the quadrants.
# shellcheck disable=SC2046
make photo48.jpg $(quads 8000 6000) -filter_complex "$stack" -frames:v 1 -f image2 -c:v mjpeg -q:v 5
# 6 s 320x240 25 fps H.264 with a 440 Hz AAC tone.
# A few 1080p pictures with B-frames: each 4:2:0 luma plane is just under 2 MB.
make hd1080.mp4 -f lavfi -i testsrc2=size=1920x1080:rate=30 -frames:v 8 -c:v libx264 -pix_fmt yuv420p -f mp4
make clip.mp4 -f lavfi -i testsrc2=size=320x240:rate=25:duration=6 \
  -f lavfi -i sine=frequency=440:sample_rate=44100:duration=6 \
  -c:v libx264 -pix_fmt yuv420p -g 25 -c:a aac -b:a 128k -shortest -f mp4
# The same pictures without sound.
make silent.mp4 -f lavfi -i testsrc2=size=320x240:rate=25:duration=6 \
  -c:v libx264 -pix_fmt yuv420p -g 25 -f mp4
# Sound only: 4 s of a 440 Hz tone.
make tone.m4a -f lavfi -i sine=frequency=440:sample_rate=44100:duration=4 -c:a aac -f ipod
make tone.wav -f lavfi -i sine=frequency=440:sample_rate=44100:duration=4 -c:a pcm_s16le -f wav
# A sound file of exactly 1 500 bytes (44-byte header, 1 456 one-byte samples).
make small1500.wav -f lavfi -i sine=frequency=440:sample_rate=8000 -af atrim=end_sample=1456 -ac 1 \
  -c:a pcm_u8 -bitexact -map_metadata -1 -f wav
# A still picture.
make picture.png -f lavfi -i testsrc2=size=160x120:rate=1:duration=1 -frames:v 1 -f image2 -c:v png
# Reference frames of clip.mp4 as raw BGRA, in presentation order.
need clip.mp4
make clip.bgra -i clip.mp4 -f rawvideo -pix_fmt bgra
# Flat-colour clips for composition: 5 s each, 320x240 25 fps, with a tone.
make red.mp4 -f lavfi -i color=c=0xC82828:size=320x240:rate=25:duration=5 \
  -f lavfi -i sine=frequency=440:sample_rate=44100:duration=5 \
  -c:v libx264 -pix_fmt yuv420p -g 25 -c:a aac -shortest -f mp4
make blue.mp4 -f lavfi -i color=c=0x2828C8:size=320x240:rate=25:duration=5 \
  -f lavfi -i sine=frequency=660:sample_rate=44100:duration=5 \
  -c:v libx264 -pix_fmt yuv420p -g 25 -c:a aac -shortest -f mp4
# 3 s whose every frame carries its number N in its colour (red: N mod 16,
# green: N div 16, in steps of 16 and 32), with a 440 Hz tone.
make numbered.mp4 -f lavfi \
  -i "nullsrc=size=320x240:rate=25:duration=3,format=rgb24,geq=r='mod(N,16)*16+8':g='floor(N/16)*32+16':b=128" \
  -f lavfi -i sine=frequency=440:sample_rate=44100:duration=3 \
  -c:v libx264 -qp 0 -pix_fmt yuv444p -g 25 -c:a aac -shortest -f mp4
# Pictures: one in the preview's proportions, one twice as wide as high, and
# one of four coloured quadrants (red, green / blue, white).
make overlay.png -f lavfi -i color=c=0x00FF00:size=406x258 -frames:v 1 -f image2 -c:v png
make wide.png -f lavfi -i color=c=0xFFFF00:size=400x200 -frames:v 1 -f image2 -c:v png
# A full-HD picture.
make full.png -f lavfi -i color=c=0x3366CC:size=1920x1080 -frames:v 1 -f image2 -c:v png
make quad.png -f lavfi -i color=c=red:size=203x129 -f lavfi -i color=c=0x00FF00:size=203x129 \
  -f lavfi -i color=c=blue:size=203x129 -f lavfi -i color=c=white:size=203x129 \
  -filter_complex "[0][1]hstack[t];[2][3]hstack[b];[t][b]vstack" -frames:v 1 -f image2 -c:v png
# A loud tone (peak about 0.88 of full scale) to show saturating mixes.
make loud.wav -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=8,volume=7,pan=stereo|c0=c0|c1=c0" \
  -c:a pcm_s16le -f wav
# Crafted timestamps. The source: 4 s of numbered frames as in numbered.mp4
# (no B-frames, so every packet is shown in file order) with a 22050 Hz tone,
# in Matroska (timestamps in milliseconds). From the 11th frame (0.4 s) on,
# the pictures are stamped 2 s later together with the sound (a real gap), or
# 10^9 s later with the sound left as it was; in jump-pts.mkv only their
# presentation times jump, so the file keeps each picture beside the sound of
# its old time.
make numbered4.mkv -f lavfi \
  -i "nullsrc=size=320x240:rate=25:duration=4,format=rgb24,geq=r='mod(N,16)*16+8':g='floor(N/16)*32+16':b=128" \
  -f lavfi -i sine=frequency=440:sample_rate=22050:duration=4 \
  -c:v libx264 -qp 0 -pix_fmt yuv444p -bf 0 -g 25 -c:a pcm_s16le -f matroska
need numbered4.mkv
make gap.mkv -i numbered4.mkv -c copy -bsf:v "setts=ts=if(gte(N\,10)\,TS+2/TB\,TS)" \
  -bsf:a "setts=ts=if(gte(TS*TB\,0.4)\,TS+2/TB\,TS)" -f matroska
make jump.mkv -i numbered4.mkv -c copy -bsf:v "setts=ts=if(gte(N\,10)\,TS+1000000000/TB\,TS)" -f matroska
make jump-pts.mkv -i numbered4.mkv -c copy -bsf:v "setts=pts=if(gte(N\,10)\,PTS+1000000000/TB\,PTS)" -f matroska
# Sync marks: 4 s of black with one white frame at 3 s (frame 75) and a 10 ms
# 1 kHz click at 3 s in silence; in flash-gap.mkv both streams are stamped
# 2 s later from 1 s on (a real gap), so the mark is at 5 s.
make flash.mkv -f lavfi \
  -i "color=c=black:size=160x120:rate=25:duration=4,drawbox=c=white:t=fill:enable='between(t,3,3.03)'" \
  -f lavfi -i "aevalsrc='if(between(t,3,3.01),0.8*sin(2*PI*1000*t),0)':s=22050:d=4" \
  -c:v libx264 -qp 0 -bf 0 -g 25 -pix_fmt yuv444p -c:a pcm_s16le -f matroska
need flash.mkv
make flash-gap.mkv -i flash.mkv -c copy -bsf:v "setts=ts=if(gte(TS*TB\,1)\,TS+2/TB\,TS)" \
  -bsf:a "setts=ts=if(gte(TS*TB\,1)\,TS+2/TB\,TS)" -f matroska
# Sound stamped 10^9 s after the pictures from its start.
make late-sound.mkv -i numbered4.mkv -c copy -bsf:a "setts=ts=TS+1000000000/TB" -f matroska
# Orientation and shape: 320x180 of four quadrants (red, green / blue,
# white), 1 s at 25 fps; the same pictures tagged to be shown turned by
# 90, 180 and 270 degrees (the container's display matrix), mirrored, and
# transposed (turned by 90 and mirrored); 720x576 MPEG-2 in MPEG-TS stored
# with 64:45 pixels (16:9 shown) and 720x480 with 8:9 pixels (4:3 shown); a
# JPEG photograph of the quadrants whose orientation tag says "turn 90 degrees
# clockwise"; a PNG whose middle is a red box at 60% opacity around an opaque
# white one. (The 48-megapixel JPEG of the quadrants is started first, above.)
# shellcheck disable=SC2046
make quad169.mp4 $(quads 320 180) -filter_complex "$stack" -t 1 -c:v libx264 -pix_fmt yuv420p -f mp4
need quad169.mp4
for turn in 90 180 270; do
  make "rot$turn.mp4" -i quad169.mp4 -c copy -metadata:s:v rotate=$turn -f mp4
done
matrix_now() { # matrix_now NAME A B C D: quad169.mp4 with the track's display matrix (a b; c d) in whole units
  python3 - quad169.mp4 "tmp-$$-$1" "$2" "$3" "$4" "$5" <<'PY'
import struct, sys
src, dst, a, b, c, d = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:])
data = bytearray(open(src, "rb").read())
at = data.index(b"tkhd")
version = data[at + 4]
matrix = at + 4 + (52 if version == 1 else 40)
struct.pack_into(">9i", data, matrix, a << 16, b << 16, 0, c << 16, d << 16, 0, 0, 0, 1 << 30)
open(dst, "wb").write(data)
PY
  mv -f "tmp-$$-$1" "$1"
}
matrix() { # matrix NAME A B C D
  [ -s "$1" ] && return 0
  spawn "$1" matrix_now "$@"
}
matrix hflip.mp4 -1 0 0 1
matrix vflip.mp4 1 0 0 -1
matrix transpose.mp4 0 1 1 0
# shellcheck disable=SC2046
make anamorphic.ts $(quads 720 576) -filter_complex "$stack,setsar=64/45" -t 1 -c:v mpeg2video -q:v 2 -f mpegts
# shellcheck disable=SC2046
make ntsc43.ts $(quads 720 480) -filter_complex "$stack,setsar=8/9" -t 1 -c:v mpeg2video -q:v 2 -f mpegts
# Shape: a white square of 200 in the middle of a dark grey 640x360 picture,
# 1 s at 25 fps, at square pixels (square169.mp4) and stored 480x360 with 4:3
# pixels (square-sar43.mp4, 16:9 shown); each also tagged to be shown turned
# by 90 degrees, as a phone's portrait clip is; and 480x360 at square pixels
# (square43.mp4, 4:3).
square_picture="color=c=0x404040:size=640x360:rate=25:duration=1,drawbox=x=220:y=80:w=200:h=200:color=white:t=fill"
make square169.mp4 -f lavfi -i "$square_picture" -c:v libx264 -pix_fmt yuv420p -f mp4
make square-sar43.mp4 -f lavfi -i "$square_picture,scale=480:360,setsar=4/3" -c:v libx264 -pix_fmt yuv420p -f mp4
make square43.mp4 -f lavfi -i "$square_picture,crop=480:360" -c:v libx264 -pix_fmt yuv420p -f mp4
need square169.mp4 square-sar43.mp4
make square-rot90.mp4 -i square169.mp4 -c copy -metadata:s:v rotate=90 -f mp4
make square-sar43-rot90.mp4 -i square-sar43.mp4 -c copy -metadata:s:v rotate=90 -f mp4
# shellcheck disable=SC2046
make quad.jpg $(quads 320 180) -filter_complex "$stack" -frames:v 1 -f image2 -c:v mjpeg -q:v 2
exif_now() { # exif_now NAME: quad.jpg with an APP1 "Exif" segment of one entry, Orientation (0x0112) = 6
  python3 - quad.jpg "tmp-$$-$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
tiff = b"II*\0" + struct.pack("<IH", 8, 1) + struct.pack("<HHIHH", 0x0112, 3, 1, 6, 0) + struct.pack("<I", 0)
payload = b"Exif\0\0" + tiff
open(sys.argv[2], "wb").write(data[:2] + b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload + data[2:])
PY
  mv -f "tmp-$$-$1" "$1"
}
if [ ! -s exif6.jpg ]; then
  need quad.jpg
  spawn exif6.jpg exif_now exif6.jpg
fi
make alpha-box.png -f lavfi -i "color=c=black@0.0:size=320x180,format=rgba" \
  -f lavfi -i "color=c=red@0.6:size=160x90,format=rgba" -f lavfi -i "color=c=white:size=40x30,format=rgba" \
  -filter_complex "[1][2]overlay=60:30:format=rgb[box];[0][box]overlay=80:45:format=rgb" -frames:v 1 -f image2 -c:v png
# The same picture written as PNG files store it besides RGBA: palette
# colours with a transparency chunk (alpha-pal8.png, as ImageMagick writes
# such a picture) and grey with alpha (alpha-grey.png, the box black at 60%).
alpha_png_now() { # alpha_png_now NAME LAYOUT: LAYOUT "palette" or "grey"
  python3 - "tmp-$$-$1" "$2" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
name, layout = sys.argv[1], sys.argv[2]
width, height = 320, 180
def part(x, y):  # 0 clear, 1 the box at 60 %, 2 the opaque white one
    if 140 <= x < 180 and 75 <= y < 105:
        return 2
    return 1 if 80 <= x < 240 and 45 <= y < 135 else 0
if layout == "palette":
    colour_type, pixel = 3, lambda p: bytes([p])
    extra = chunk(b"PLTE", bytes([0, 0, 0, 255, 0, 0, 255, 255, 255])) + chunk(b"tRNS", bytes([0, 153]))
else:
    colour_type, pixel = 4, lambda p: bytes(((0, 0), (0, 153), (255, 255))[p])
    extra = b""
rows = b"".join(b"\0" + b"".join(pixel(part(x, y)) for x in range(width)) for y in range(height))
header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
with open(name, "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(rows))
              + chunk(b"IEND", b""))
PY
  mv -f "tmp-$$-$1" "$1"
}
[ -s alpha-pal8.png ] || spawn alpha-pal8.png alpha_png_now alpha-pal8.png palette
[ -s alpha-grey.png ] || spawn alpha-grey.png alpha_png_now alpha-grey.png grey
# Sources that hold less than their headers claim. cut.mp4: the first half
# of the bytes of a 20 s clip whose index lies before its data (it describes
# 20 s; about 10 s decode). lying.mkv: 8 s whose Matroska header says 10 hours
# (its Duration, in milliseconds, overwritten).
make cut-whole.mp4 -f lavfi -i testsrc2=size=160x120:rate=25:duration=20 \
  -f lavfi -i sine=frequency=440:sample_rate=44100:duration=20 \
  -c:v libx264 -pix_fmt yuv420p -g 25 -c:a aac -shortest -movflags +faststart -f mp4
need cut-whole.mp4
[ -s cut.mp4 ] || { head -c $(( $(stat -c %s cut-whole.mp4) / 2 )) cut-whole.mp4 > "tmp-$$-cut.mp4" && mv -f "tmp-$$-cut.mp4" cut.mp4; }
make lying-source.mkv -f lavfi -i testsrc2=size=160x120:rate=25:duration=8 \
  -f lavfi -i sine=frequency=440:sample_rate=44100:duration=8 \
  -c:v libx264 -pix_fmt yuv420p -g 25 -c:a aac -shortest -f matroska
need lying-source.mkv
[ -s lying.mkv ] || python3 - lying-source.mkv "tmp-$$-lying.mkv" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
info = data.find(b"\x15\x49\xa9\x66")         # the Segment Info element
at = data.find(b"\x44\x89\x88", info)          # its Duration, an 8-byte float
assert info >= 0 and at > info
data[at + 3:at + 11] = struct.pack(">d", 10 * 3600 * 1000.0)
open(sys.argv[2], "wb").write(data)
PY
[ -s lying.mkv ] || mv -f "tmp-$$-lying.mkv" lying.mkv
# Converter layer: a 5 s clip dark red (128, 0, 0) on its left half and blue on
# its right, lossless so the colours stay; and 3 s of sound as MP3.
make halves.mp4 -f lavfi -i color=c=0x800000:size=160x240:rate=25:duration=5 \
  -f lavfi -i color=c=0x0000FF:size=160x240:rate=25:duration=5 \
  -f lavfi -i sine=frequency=440:sample_rate=44100:duration=5 \
  -filter_complex "[0][1]hstack,format=yuv444p[v]" -map "[v]" -map 2 \
  -c:v libx264 -qp 0 -g 25 -c:a aac -shortest -f mp4
# 2.9 s and 0.5 s of pictures, for lengths in whole seconds.
make len29.mp4 -f lavfi -i testsrc2=size=160x120:rate=25:duration=2.9 -c:v libx264 -pix_fmt yuv420p -f mp4
make len05.mp4 -f lavfi -i testsrc2=size=160x120:rate=25:duration=0.5 -c:v libx264 -pix_fmt yuv420p -f mp4
make tone.mp3 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=3 -c:a libmp3lame -f mp3
# Decoded picture buffers: pictures that change size midway (two MPEG-TS
# pieces back to back), small ones and ones of a megabyte or more, and 10-bit
# 4:2:2 pictures of an odd size.
make resize-hd-a.ts -f lavfi -i testsrc2=size=1280x720:rate=25 -frames:v 6 -c:v libx264 -pix_fmt yuv420p -f mpegts
make resize-hd-b.ts -f lavfi -i testsrc2=size=1920x1080:rate=25 -frames:v 6 -c:v libx264 -pix_fmt yuv420p -f mpegts
make resize-a.ts -f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p -f mpegts
make resize-b.ts -f lavfi -i testsrc2=size=174x98:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p -f mpegts
make deep422.mkv -f lavfi -i testsrc2=size=202x114:rate=25:duration=1 -c:v libx264 -pix_fmt yuv422p10le -f matroska
# HDR: 320x180 of colour bars over ten grey steps, 1 s at 25 fps, as 10-bit
# 4:2:0 HEVC with BT.2020 primaries and matrix, SDR white placed at 203 cd/m²
# (HDR's reference white), losslessly coded. hdr-pq.mp4 has the PQ transfer
# and HDR10's mastering display and light level notes; hdr-hlg.mp4 the HLG
# transfer and no notes.
hdr_source="smptehdbars=size=320x90:rate=25:duration=1[bars];color=c=black:size=320x90:rate=25:duration=1,"\
"format=yuv420p,geq=lum='16+floor(X/32)*24':cb=128:cr=128[steps];[bars][steps]vstack,format=yuv420p"
hdr() { # hdr NAME TRANSFER X265-NOTES
  make "$1" -f lavfi -i "$hdr_source" \
    -vf "zscale=tin=bt709:min=bt709:pin=bt709:rin=tv:t=$2:m=2020_ncl:p=2020:r=tv:npl=203,format=yuv420p10le" \
    -c:v libx265 -x265-params "log-level=error:lossless=1:colorprim=bt2020:transfer=$2:colormatrix=bt2020nc$3" \
    -color_primaries bt2020 -color_trc "$2" -colorspace bt2020nc -color_range tv -f mp4
}
hdr hdr-pq.mp4 smpte2084 ":master-display=G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)L(10000000,50):max-cll=1000,400"
hdr hdr-hlg.mp4 arib-std-b67 ""
# Colour: SMPTE bars (drawn in BT.601 video range, converted to each file's
# matrix and range), 0.6 s at 10 fps: 576-line BT.601 tagged, 16:9 shown
# (64:45 pixels); 1080p BT.709 tagged; 480-line and 720p untagged, made in
# what a player guesses for their size (BT.601, BT.709); MJPEG 4:2:2 (full
# range, as JPEG is) with PCM sound; 720p BT.709 full range, which the H.264
# decoder gives as yuvj420p; a 360-line VP9 tagged BT.709 full range,
# which its decoder gives as yuv420p with a full-range tag; 1080p H.264 and
# HEVC in full range with no matrix tagged (as phones and screen recorders
# write them; their decoders give yuvj420p), holding what a player reads
# there, BT.709; 1080p 10-bit HEVC in BT.2020 SDR (primaries, transfer and
# matrix, video range), the bars converted into it by zimg, and a 4K 8-bit
# H.264 one in video range (3 pictures: they are big); and two 4:3
# sources that 16:9 outputs pillarbox: 480-line H.264 in full range with
# nothing tagged (BT.601 read by its size), and NTSC MPEG-2 (720 x 480 at
# 8:9 pixels, 29.97 fps, tagged BT.601 video range).
bars() { # bars NAME SIZE MATRIX RANGE PIXELS ENCODING...
  local name=$1 size=$2 matrix=$3 range=$4 pixels=$5
  shift 5
  make "$name" -f lavfi -i "smptebars=size=$size:rate=10:duration=0.6" \
    -vf "scale=in_color_matrix=bt601:in_range=tv:out_color_matrix=$matrix:out_range=$range,format=$pixels" "$@"
}
bars bars-sd601-wide.mp4 720x576 bt601 tv yuv420p -colorspace bt470bg -color_primaries bt470bg \
  -color_trc smpte170m -color_range tv -aspect 16:9 -c:v libx264 -crf 8 -f mp4
bars bars-hd709.mp4 1920x1080 bt709 tv yuv420p -colorspace bt709 -color_primaries bt709 -color_trc bt709 \
  -color_range tv -c:v libx264 -crf 8 -f mp4
bars bars-sd.mp4 640x480 bt601 tv yuv420p -c:v libx264 -crf 8 -f mp4
bars bars-hd.mp4 1280x720 bt709 tv yuv420p -c:v libx264 -crf 8 -f mp4
make bars-mjpeg.avi -f lavfi -i "smptebars=size=640x480:rate=10:duration=0.6" \
  -f lavfi -i sine=frequency=440:sample_rate=44100:duration=0.6 \
  -vf "scale=in_color_matrix=bt601:in_range=tv:out_color_matrix=bt601:out_range=pc,format=yuvj422p" \
  -c:v mjpeg -q:v 2 -c:a pcm_s16le -f avi
bars bars-full.mp4 1280x720 bt709 pc yuv420p -colorspace bt709 -color_primaries bt709 -color_trc bt709 \
  -color_range pc -c:v libx264 -crf 8 -f mp4
bars bars-vp9-full.webm 640x360 bt709 pc yuv420p -colorspace bt709 -color_primaries bt709 -color_trc bt709 \
  -color_range pc -c:v libvpx-vp9 -crf 10 -b:v 0 -deadline realtime -cpu-used 8 -f webm
bars bars-full1080.mp4 1920x1080 bt709 pc yuv420p -color_range pc -c:v libx264 -crf 8 -f mp4
bars bars-full1080-hevc.mp4 1920x1080 bt709 pc yuv420p -color_range pc -c:v libx265 -preset veryfast \
  -x265-params log-level=error -crf 8 -tag:v hvc1 -f mp4
make bars-bt2020.mp4 -f lavfi -i "smptebars=size=1920x1080:rate=10:duration=0.6" \
  -vf "zscale=min=170m:rin=tv:pin=709:tin=709:m=2020_ncl:p=2020:t=2020_10:r=tv,format=yuv420p10le" \
  -c:v libx265 -preset veryfast -x265-params "log-level=error:colorprim=bt2020:transfer=bt2020-10:colormatrix=bt2020nc" \
  -crf 8 -color_primaries bt2020 -color_trc bt2020-10 -colorspace bt2020nc -color_range tv -tag:v hvc1 -f mp4
make bars-bt2020-4k.mp4 -f lavfi -i "smptebars=size=3840x2160:rate=10:duration=0.3" \
  -vf "zscale=min=170m:rin=tv:pin=709:tin=709:m=2020_ncl:p=2020:t=2020_10:r=tv,format=yuv420p" \
  -c:v libx264 -preset veryfast -crf 8 -color_primaries bt2020 -color_trc bt2020-10 -colorspace bt2020nc \
  -color_range tv -f mp4
bars bars-full-sd.mp4 640x480 bt601 pc yuv420p -color_range pc -c:v libx264 -crf 8 -f mp4
make bars-ntsc.mpg -f lavfi -i "smptebars=size=720x480:rate=30000/1001:duration=0.6" \
  -vf "setsar=8/9,format=yuv420p" -colorspace smpte170m -color_primaries smpte170m -color_trc smpte170m \
  -color_range tv -c:v mpeg2video -q:v 2 -f mpeg
# Broken inputs: a text file with a media name, a truncated clip.
[ -s text.mp4 ] || printf 'this is not a video file\n' > text.mp4
need clip.mp4
[ -s truncated.mp4 ] || head -c 20000 clip.mp4 > truncated.mp4
joined resize.ts resize-a.ts resize-b.ts
joined resize-hd.ts resize-hd-a.ts resize-hd-b.ts
need "${!job[@]}"
echo "fixtures ready in $dir"
