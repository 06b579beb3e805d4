#include "Bt709Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "AvFilterLibrary.h"
#include "SourceColour.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/pixdesc.h>
}

namespace ffdec {
namespace {

// Linear light 1.0 is SDR white at this luminance (cd/m²): a PQ or HLG
// picture's diffuse white (203 cd/m²) comes out at 2.03 and Hable's curve
// brings everything above 1.0 back into range, as a player does.
constexpr int kSdrWhiteNits = 100;

// A slice thread of the graph for every so many megapixels of the picture,
// up to one per processor. A tone map costs 25 to 30 ms of processor time a
// megapixel (bench/hdr): a 1080p picture gets five threads, about 12 ms of
// work each, to come out well within a 30 fps preview's 33 ms.
constexpr double kMegapixelsPerThread = 0.5;

// Side data that describes an HDR picture: wrong on the SDR one made from it.
constexpr AVFrameSideDataType kHdrSideData[] = {
    AV_FRAME_DATA_MASTERING_DISPLAY_METADATA,
    AV_FRAME_DATA_CONTENT_LIGHT_LEVEL,
    AV_FRAME_DATA_DYNAMIC_HDR_PLUS,
    AV_FRAME_DATA_DYNAMIC_HDR_VIVID,
    AV_FRAME_DATA_DOVI_RPU_BUFFER,
    AV_FRAME_DATA_DOVI_METADATA,
};

// Whether zimg (through `zscale`) takes pictures of this transfer to linear
// light and back.
bool ZimgKnowsTransfer(int transfer) {
  switch (transfer) {
    case AVCOL_TRC_BT709:
    case AVCOL_TRC_GAMMA22:
    case AVCOL_TRC_GAMMA28:
    case AVCOL_TRC_SMPTE170M:
    case AVCOL_TRC_SMPTE240M:
    case AVCOL_TRC_LINEAR:
    case AVCOL_TRC_LOG:
    case AVCOL_TRC_LOG_SQRT:
    case AVCOL_TRC_IEC61966_2_4:
    case AVCOL_TRC_IEC61966_2_1:
    case AVCOL_TRC_BT2020_10:
    case AVCOL_TRC_BT2020_12:
    case AVCOL_TRC_SMPTE2084:
    case AVCOL_TRC_ARIB_STD_B67:
      return true;
    default:
      return false;
  }
}

bool MissingMatrix(int matrix) { return matrix == AVCOL_SPC_UNSPECIFIED || matrix == AVCOL_SPC_RESERVED; }

bool MissingPrimaries(int primaries) {
  return primaries == AVCOL_PRI_UNSPECIFIED || primaries == AVCOL_PRI_RESERVED || primaries == AVCOL_PRI_RESERVED0;
}

// Whether the picture's size divides into its chroma samples: zimg takes no
// 4:2:0 or 4:2:2 picture of an odd width (or a 4:2:0 one of an odd height).
bool ChromaFits(const AVPixFmtDescriptor& format, int width, int height) {
  const int across = 1 << format.log2_chroma_w, down = 1 << format.log2_chroma_h;
  return width % across == 0 && height % down == 0;
}

// 8-bit YUV with the source's chroma layout, so a 4:2:0 source stays 4:2:0;
// 4:4:4 for a size that does not divide into it.
AVPixelFormat SdrFormat(const AVPixFmtDescriptor& source, int width, int height) {
  if (!ChromaFits(source, width, height)) return AV_PIX_FMT_YUV444P;
  if (source.log2_chroma_w >= 1 && source.log2_chroma_h >= 1) return AV_PIX_FMT_YUV420P;
  if (source.log2_chroma_w >= 1) return AV_PIX_FMT_YUV422P;
  return AV_PIX_FMT_YUV444P;
}

int GraphThreads(int width, int height) {
  const double megapixels = static_cast<double>(width) * height / 1e6;
  const int wanted = static_cast<int>(std::ceil(megapixels / kMegapixelsPerThread));
  return std::clamp(wanted, 1, std::max(1, av_cpu_count()));
}

// The filters between the buffer source and the sink. HDR: to linear light
// in float RGB with BT.709 primaries (one zimg pass), Hable's curve (no
// desaturation toward white, so colours keep their hue and saturation), to
// BT.709 video levels. Other primaries: one zimg pass, which goes through
// linear light with the picture's own transfer to change the primaries. A
// picture whose size does not divide into its chroma samples first has them
// filled in (swscale takes any size).
std::string RenderingChain(const AVPixFmtDescriptor& source, int width, int height, bool hdr) {
  const std::string fullChroma = ChromaFits(source, width, height) ? "" : "format=yuv444p16le,";
  const std::string toneMap = "zscale=t=linear:npl=" + std::to_string(kSdrWhiteNits) +
                              ":p=bt709,format=gbrpf32le,tonemap=tonemap=hable:desat=0,zscale=t=bt709:m=bt709:r=tv";
  const std::string primaries = "zscale=p=bt709:t=bt709:m=bt709:r=tv";
  return fullChroma + (hdr ? toneMap : primaries) + ",format=" + av_get_pix_fmt_name(SdrFormat(source, width, height));
}

// Whether the picture has a sane size and every plane its format needs, each
// row at least as long as the picture is wide.
bool WholePicture(const AVFrame& picture) {
  const auto format = static_cast<AVPixelFormat>(picture.format);
  int rows[4] = {};
  if (av_image_check_size2(picture.width, picture.height, INT64_MAX, format, 0, nullptr) < 0 ||
      av_image_fill_linesizes(rows, format, picture.width) < 0)
    return false;
  const int planes = av_pix_fmt_count_planes(format);
  for (int plane = 0; plane < planes; ++plane) {
    if (picture.data[plane] == nullptr || std::abs(picture.linesize[plane]) < rows[plane]) return false;
  }
  return planes > 0;
}

}  // namespace

bool IsHdrTransfer(int transfer) { return transfer == AVCOL_TRC_SMPTE2084 || transfer == AVCOL_TRC_ARIB_STD_B67; }

bool IsHdrPicture(const AVFrame& picture) { return IsHdrTransfer(picture.color_trc); }

bool NeedsPrimariesConversion(int primaries) {
  switch (primaries) {
    case AVCOL_PRI_BT470M:
    case AVCOL_PRI_FILM:
    case AVCOL_PRI_BT2020:
    case AVCOL_PRI_SMPTE428:
    case AVCOL_PRI_SMPTE431:
    case AVCOL_PRI_SMPTE432:
    case AVCOL_PRI_EBU3213:
      return true;
    default:
      return false;
  }
}

bool NeedsBt709Rendering(int transfer, int primaries) {
  return IsHdrTransfer(transfer) || NeedsPrimariesConversion(primaries);
}

void FillRenderingTags(AVFrame& picture, const colour::PictureColour& guess) {
  const bool hdr = IsHdrPicture(picture);
  if (MissingPrimaries(picture.color_primaries)) picture.color_primaries = hdr ? AVCOL_PRI_BT2020 : guess.primaries;
  if (MissingMatrix(picture.colorspace)) {
    const bool bt2020 = hdr || picture.color_primaries == AVCOL_PRI_BT2020;
    picture.colorspace = bt2020 && guess.matrix != AVCOL_SPC_RGB ? AVCOL_SPC_BT2020_NCL : guess.matrix;
  }
  if (picture.color_range == AVCOL_RANGE_UNSPECIFIED) picture.color_range = guess.range;
  if (!hdr && !ZimgKnowsTransfer(picture.color_trc))
    picture.color_trc = ZimgKnowsTransfer(guess.transfer) ? guess.transfer : AVCOL_TRC_BT709;
}

// Only a loaded library makes graphs.
void Bt709Renderer::GraphFree::operator()(AVFilterGraph* graph) const { AvFilter()->graphFree(&graph); }

Bt709Renderer::Bt709Renderer() : input_(NewFrame()), output_(NewFrame()) {}
Bt709Renderer::~Bt709Renderer() = default;

const AVFrame* Bt709Renderer::Fail(const char* why) {
  av_frame_unref(input_.get());  // nothing of the caller's is held past the call
  if (!failureLogged_) av_log(nullptr, AV_LOG_ERROR, "picture not rendered in SDR BT.709: %s\n", why);
  failureLogged_ = true;
  return nullptr;
}

bool Bt709Renderer::Build(const Shape& shape) {
  graph_.reset();
  source_ = sink_ = nullptr;
  built_ = shape;
  brokenShape_ = true;
  const AvFilterLibrary* const filters = AvFilter();
  if (filters == nullptr) return false;

  std::unique_ptr<AVFilterGraph, GraphFree> graph(filters->graphAlloc());
  if (!graph) return false;
  graph->nb_threads = GraphThreads(shape.width, shape.height);
  const bool aspectKnown = shape.aspectNum > 0 && shape.aspectDen > 0;
  const AVRational aspect{aspectKnown ? shape.aspectNum : 0, aspectKnown ? shape.aspectDen : 1};
  const std::string sourceArgs = "video_size=" + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                                 ":pix_fmt=" + std::to_string(shape.format) + ":time_base=1/1:pixel_aspect=" +
                                 std::to_string(aspect.num) + "/" + std::to_string(aspect.den);
  AVFilterContext* source = nullptr;
  AVFilterContext* sink = nullptr;
  if (filters->graphCreateFilter(&source, filters->getByName("buffer"), "in", sourceArgs.c_str(), nullptr,
                                 graph.get()) < 0 ||
      filters->graphCreateFilter(&sink, filters->getByName("buffersink"), "out", nullptr, nullptr, graph.get()) < 0)
    return false;

  // The chain's open input is fed by the source ("in"), its open output
  // feeds the sink ("out"); the parser takes both lists and leaves what it
  // did not use.
  AVFilterInOut* fromSource = filters->inOutAlloc();
  AVFilterInOut* toSink = filters->inOutAlloc();
  bool parsed = false;
  if (fromSource != nullptr && toSink != nullptr) {
    fromSource->name = av_strdup("in");
    fromSource->filter_ctx = source;
    toSink->name = av_strdup("out");
    toSink->filter_ctx = sink;
    const std::string chain = RenderingChain(*av_pix_fmt_desc_get(static_cast<AVPixelFormat>(shape.format)),
                                             shape.width, shape.height, IsHdrTransfer(shape.transfer));
    parsed = filters->graphParse(graph.get(), chain.c_str(), &toSink, &fromSource, nullptr) >= 0;
  }
  filters->inOutFree(&fromSource);
  filters->inOutFree(&toSink);
  if (!parsed || filters->graphConfig(graph.get(), nullptr) < 0) return false;

  graph_ = std::move(graph);
  source_ = source;
  sink_ = sink;
  brokenShape_ = false;
  return true;
}

const AVFrame* Bt709Renderer::Render(const AVFrame& picture) {
  if (!input_ || !output_) return Fail("out of memory");
  if (!NeedsBt709Rendering(picture.color_trc, picture.color_primaries))
    return Fail("the picture is neither HDR nor in other primaries");
  const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
  if (format == nullptr ||
      (format->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM)))
    return Fail("not a picture in memory");
  if (!WholePicture(picture)) return Fail("a broken picture (its size, planes or rows)");

  av_frame_unref(input_.get());
  if (av_frame_ref(input_.get(), &picture) < 0) return Fail("out of memory");
  FillRenderingTags(*input_, colour::SourceColourOf(*input_, colour::StreamColour{}));
  const Shape shape{input_->width,       input_->height,          input_->format,
                    input_->colorspace,  input_->color_primaries, input_->color_trc,
                    input_->color_range, input_->sample_aspect_ratio.num, input_->sample_aspect_ratio.den};
  if (!graph_ || !(shape == built_)) {
    // A shape the graph could not be made for, or failed on, is not tried again.
    if ((brokenShape_ && shape == built_) || !Build(shape))
      return Fail("no rendering graph for this picture's format and tags");
  }

  av_frame_unref(output_.get());
  // The source takes input_'s reference; the graph is one picture in, one out.
  const AvFilterLibrary* const filters = AvFilter();
  if (filters->sourceAddFrame(source_, input_.get(), AV_BUFFERSRC_FLAG_PUSH) < 0 ||
      filters->sinkGetFrame(sink_, output_.get()) < 0) {
    // What the graph cannot take once it will not take again: not tried
    // again until the pictures change.
    graph_.reset();
    source_ = sink_ = nullptr;
    brokenShape_ = true;
    return Fail("the rendering graph failed on the picture");
  }
  for (const AVFrameSideDataType type : kHdrSideData) av_frame_remove_side_data(output_.get(), type);
  output_->color_primaries = AVCOL_PRI_BT709;
  output_->color_trc = AVCOL_TRC_BT709;
  output_->colorspace = AVCOL_SPC_BT709;
  output_->color_range = AVCOL_RANGE_MPEG;
  failureLogged_ = false;
  return output_.get();
}

}  // namespace ffdec
