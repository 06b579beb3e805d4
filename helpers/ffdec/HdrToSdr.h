// HDR pictures (PQ or HLG transfer) turned into ordinary SDR BT.709 pictures,
// as a player shows them on an SDR screen: linear light, BT.709 primaries,
// Hable's tone curve, BT.709 transfer and matrix at limited range. The work is
// done by a libavfilter graph (zimg's `zscale` and the `tonemap` filter), made
// on the first HDR picture and again whenever the pictures' size, pixel format
// or colour tags change; libavfilter itself is loaded then (AvFilterLibrary.h),
// so a decoder that never meets an HDR picture pays nothing for it.
//
// One converter per decoder, called from one thread at a time (the graph
// spreads each picture over slice threads of its own). The cost goes with the
// pixels: 25 to 30 ms of processor time a megapixel, and about 60 MB of
// working memory at 1080p, 230 MB at 2160p (float RGB between the filters;
// bench/hdr). A caller that shows a picture smaller than its source saves
// most of both by scaling the HDR picture down first (keeping its colour tags
// and side data) and converting the smaller one.
#pragma once

#include <memory>

#include "Ffmpeg.h"

struct AVFilterGraph;
struct AVFilterContext;

namespace ffdec {

// Whether the transfer (an AVColorTransferCharacteristic) is PQ (SMPTE ST
// 2084) or HLG (ARIB STD-B67).
bool IsHdrTransfer(int transfer);

// Whether `picture`'s transfer is PQ or HLG.
bool IsHdrPicture(const AVFrame& picture);

class HdrToSdr {
 public:
  HdrToSdr();
  ~HdrToSdr();
  HdrToSdr(const HdrToSdr&) = delete;
  HdrToSdr& operator=(const HdrToSdr&) = delete;

  // `picture` (an HDR picture in memory, IsHdrPicture) tone-mapped to SDR, at
  // the same size and sample aspect, as 8-bit YUV of the picture's own chroma
  // layout (yuv420p, yuv422p or yuv444p; yuv444p for a size that does not
  // divide into its chroma samples, such as an odd-width 4:2:0 picture; alpha
  // is left out), tagged BT.709 (matrix, primaries, transfer) at limited
  // range, without the source's HDR side data; its other properties (time,
  // sample aspect) are the picture's. Owned by this object and valid until
  // the next call or until the object goes; no reference to `picture` is kept
  // after the call. Null when the picture cannot be converted (not HDR, not
  // in memory, broken, or a format the graph cannot read); the reason is
  // logged through av_log, once until a picture converts again.
  //
  // Missing tags of an HDR picture are taken as BT.2020 primaries and
  // non-constant-luminance matrix at limited range, as HDR10 and HLG
  // sources carry them.
  const AVFrame* Convert(const AVFrame& picture);

 private:
  // What the graph was made for: a change of any of these makes a new one.
  struct Shape {
    int width = 0, height = 0, format = -1;
    int colorspace = 0, primaries = 0, transfer = 0, range = 0;
    int aspectNum = 0, aspectDen = 1;  // of a sample
    bool operator==(const Shape&) const = default;
  };
  struct GraphFree {
    void operator()(AVFilterGraph* graph) const;
  };

  bool Build(const Shape& shape);
  const AVFrame* Fail(const char* why);

  std::unique_ptr<AVFilterGraph, GraphFree> graph_;
  AVFilterContext* source_ = nullptr;
  AVFilterContext* sink_ = nullptr;
  Shape built_;                 // the shape graph_ was made for
  bool brokenShape_ = false;    // no graph for built_ (not made, or it failed): not tried again
  bool failureLogged_ = false;  // since the last picture that converted
  FramePtr input_;  // the caller's picture, its missing tags filled in, during a call
  FramePtr output_;
};

}  // namespace ffdec
