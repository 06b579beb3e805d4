"""A phone's HDR clip for benchmarks: 3840x2160 30 fps HEVC Main10 with
BT.2020 primaries and matrix and the HLG transfer (as phones record HDR),
moving test pictures at 12 Mbit/s, with stereo AAC at 48 kHz; and the same
clip in SDR (BT.709), what HDR's own cost is measured against.

Also: SDR_RENDERING, the ffmpeg tool's filters that show such a clip on an
SDR screen (zimg's zscale to linear light and BT.709, Hable's curve), the
rendering the suite's own is measured against.
"""
import subprocess

WIDTH, HEIGHT, RATE = 3840, 2160, 30

SDR_RENDERING = ("zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
                 "zscale=t=bt709:m=bt709:r=tv,format=yuv420p")


def make_hlg_clip(path, seconds, hdr=True, picture=None, sound=None):
    """The HLG clip at `path`; with hdr=False the same pictures in SDR BT.709.
    `picture` and `sound`: other ffmpeg lavfi sources of that size, rate and
    length than testsrc2 and a 440 Hz tone (bench/preview/timed_clip.py's
    clips that carry their time)."""
    if hdr:
        colour = ["-vf", "zscale=tin=bt709:min=bt709:pin=bt709:rin=tv:t=arib-std-b67:m=2020_ncl:p=2020:r=tv:npl=203,"
                         "format=yuv420p10le",
                  "-x265-params", "log-level=error:colorprim=bt2020:transfer=arib-std-b67:colormatrix=bt2020nc",
                  "-color_primaries", "bt2020", "-color_trc", "arib-std-b67", "-colorspace", "bt2020nc"]
    else:
        colour = ["-vf", "format=yuv420p10le",
                  "-x265-params", "log-level=error:colorprim=bt709:transfer=bt709:colormatrix=bt709",
                  "-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace", "bt709"]
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                    picture or f"testsrc2=size={WIDTH}x{HEIGHT}:rate={RATE}:duration={seconds}",
                    "-f", "lavfi", "-i", sound or f"sine=frequency=440:sample_rate=48000:duration={seconds}", "-ac", "2",
                    *colour, "-c:v", "libx265", "-preset", "ultrafast", "-b:v", "12M",
                    "-color_range", "tv", "-tag:v", "hvc1", "-c:a", "aac", "-shortest", path], check=True)
    return path
