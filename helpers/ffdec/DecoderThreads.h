// How many threads a video decoder gets.
#pragma once

namespace ffdec {

// Threads for decoding pictures of width x height on `processors`
// processors: one for every half megapixel and one more, at least two and at
// most FFmpeg's own choice for any size (one more than the processors, one on
// a single processor): three for 720p, five for 1080p.
//
// FFmpeg's choice suits one decoder running alone. Ours run beside an
// encoder that uses every processor, or feed a preview that needs real time
// only, and each frame thread holds a picture back before the first comes
// out: a 1080p decoder with nine threads took 260 ms to its first picture,
// with four 155 ms. A 720p export ran faster with three than with nine, and
// a 1080p file converted to 640x360, where the decoder does most of the
// work, as fast with five.
int VideoDecoderThreads(int width, int height, int processors);

}  // namespace ffdec
