// Pictures whose colour the scaler cannot show as it is, rendered as a
// player renders them on an SDR BT.709 screen: HDR pictures (PQ or HLG
// transfer) tone-mapped (linear light, BT.709 primaries, Hable's curve), and
// SDR pictures in other primaries than outputs are tagged with (BT.2020 SDR,
// DCI-P3 and Display-P3, EBU 3213, film, BT.470M) converted to BT.709's
// through linear light with their own transfer; both end in BT.709 transfer
// and matrix at limited range. Pictures in BT.709's, BT.601's or SMPTE 240M's
// primaries are none of these: the scaler reads them as they are.
//
// The work is done by a libavfilter graph (zimg's `zscale`, and for HDR the
// `tonemap` filter), made on the first such picture and again whenever the
// pictures' size, pixel format or colour tags change; libavfilter itself is
// loaded then (AvFilterLibrary.h), so a decoder that never meets such a
// picture pays nothing for it.
//
// One renderer per decoder, called from one thread at a time (the graph
// spreads each picture over slice threads of its own). The cost goes with the
// pixels: a tone map takes 25 to 30 ms of processor time a megapixel, and
// about 60 MB of working memory at 1080p, 230 MB at 2160p (float RGB between
// the filters); a change of primaries, one zimg pass, about 6 ms a megapixel
// and no pictures between filters (bench/hdr). A caller that shows a picture
// smaller than its source saves most of both by scaling the picture down
// first (keeping its colour tags and side data) and rendering the smaller one
// (Bt709Shown.h).
#pragma once

#include <memory>

#include "Ffmpeg.h"
#include "PictureColour.h"

struct AVFilterGraph;
struct AVFilterContext;

namespace ffdec {

// Whether the transfer (an AVColorTransferCharacteristic) is PQ (SMPTE ST
// 2084) or HLG (ARIB STD-B67).
bool IsHdrTransfer(int transfer);

// Whether `picture`'s transfer is PQ or HLG.
bool IsHdrPicture(const AVFrame& picture);

// Whether pictures tagged with these primaries (an AVColorPrimaries) are
// converted to BT.709's: those zimg converts, other than BT.709's, BT.601's
// (BT.470BG, SMPTE 170M) and SMPTE 240M's, which outputs are tagged with.
bool NeedsPrimariesConversion(int primaries);

// Whether a picture with this transfer and these primaries is rendered
// before it is shown (HDR, or other primaries).
bool NeedsBt709Rendering(int transfer, int primaries);

// Fills the colour tags `picture` lacks as it is rendered: HDR pictures
// take BT.2020 primaries, and they and BT.2020 pictures BT.2020's
// non-constant-luminance matrix, as HDR10, HLG and BT.2020 sources carry
// them; others the matrix of `guess` (what a player guesses for the
// source); the range of `guess` (RGB is full range); an SDR transfer that
// zimg does not know is taken as BT.709's.
void FillRenderingTags(AVFrame& picture, const colour::PictureColour& guess);

class Bt709Renderer {
 public:
  Bt709Renderer();
  ~Bt709Renderer();
  Bt709Renderer(const Bt709Renderer&) = delete;
  Bt709Renderer& operator=(const Bt709Renderer&) = delete;

  // `picture` (in memory, NeedsBt709Rendering) rendered in SDR BT.709, at
  // the same size and sample aspect, as 8-bit YUV of the picture's own
  // chroma layout (yuv420p, yuv422p or yuv444p; yuv444p for a size that does
  // not divide into its chroma samples, such as an odd-width 4:2:0 picture;
  // alpha is left out), tagged BT.709 (matrix, primaries, transfer) at
  // limited range, without the source's HDR side data; its other properties
  // (time, sample aspect) are the picture's. Owned by this object and valid
  // until the next call or until the object goes; no reference to `picture`
  // is kept after the call. Null when the picture cannot be rendered (it
  // needs no rendering, is not in memory, is broken, or is in a format the
  // graph cannot read); the reason is logged through av_log, once until a
  // picture renders again.
  //
  // Missing tags are filled as FillRenderingTags does, guessing by the
  // picture's own size.
  const AVFrame* Render(const AVFrame& picture);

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
  bool failureLogged_ = false;  // since the last picture that rendered
  FramePtr input_;  // the caller's picture, its missing tags filled in, during a call
  FramePtr output_;
};

}  // namespace ffdec
