// The few functions of FFmpeg's libavfilter that "ffdec" uses, loaded from
// the library on first use rather than linked. libavfilter and the thirty
// libraries it pulls in (speech synthesis, linear algebra, Vulkan, ...) raised
// the processor time of every "ffdec" start from about 60 ms to about 100 ms,
// and "ffdec" is started for each clip and probe, while only HDR pictures and
// those in other primaries than the outputs' need a filter graph
// (Bt709Renderer.h).
#pragma once

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace ffdec {

struct AvFilterLibrary {
  decltype(&avfilter_version) version = nullptr;
  decltype(&avfilter_get_by_name) getByName = nullptr;
  decltype(&avfilter_graph_alloc) graphAlloc = nullptr;
  decltype(&avfilter_graph_free) graphFree = nullptr;
  decltype(&avfilter_graph_create_filter) graphCreateFilter = nullptr;
  decltype(&avfilter_graph_parse_ptr) graphParse = nullptr;
  decltype(&avfilter_graph_config) graphConfig = nullptr;
  decltype(&avfilter_inout_alloc) inOutAlloc = nullptr;
  decltype(&avfilter_inout_free) inOutFree = nullptr;
  decltype(&av_buffersrc_add_frame_flags) sourceAddFrame = nullptr;
  decltype(&av_buffersink_get_frame) sinkGetFrame = nullptr;
};

// The library of the major version these headers describe, loaded by the
// first call from any thread and kept for the life of the process. Null,
// with the reason logged through av_log, when it cannot be loaded or lacks a
// function.
const AvFilterLibrary* AvFilter();

}  // namespace ffdec
