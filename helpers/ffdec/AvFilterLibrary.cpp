/*
 * Opens libavfilter at run time and fills a table of pointers to its functions. AvFilter runs Load
 * once and keeps the answer, null included, so a failed load is not tried again.
 */
#include "AvFilterLibrary.h"

#include <dlfcn.h>

#include <string>

namespace ffdec {
namespace {

// Function is deduced from the field, so the untyped address takes the signature the headers
// declare; nothing checks that the name belongs to that field.
template <typename Function>
bool Bind(void* library, const char* name, Function& into) {
  into = reinterpret_cast<Function>(::dlsym(library, name));
  if (into == nullptr) av_log(nullptr, AV_LOG_ERROR, "libavfilter has no %s\n", name);
  return into != nullptr;
}

const AvFilterLibrary* Load() {
  // The soname of the major version compiled against: the structures these
  // headers describe (AVFilterGraph, AVFilterInOut) keep their layout within it.
  const std::string name = "libavfilter.so." + std::to_string(LIBAVFILTER_VERSION_MAJOR);
  // RTLD_NOW resolves the library's functions here, so a missing one fails the load and not a
  // later call.
  void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    av_log(nullptr, AV_LOG_ERROR, "cannot load %s: %s\n", name.c_str(), ::dlerror());
    return nullptr;
  }
  // Static, because callers keep using its address after Load returns.
  static AvFilterLibrary functions;
  // Stops at the first missing name, so only that one is logged.
  const bool bound = Bind(library, "avfilter_version", functions.version) &&
                     Bind(library, "avfilter_get_by_name", functions.getByName) &&
                     Bind(library, "avfilter_graph_alloc", functions.graphAlloc) &&
                     Bind(library, "avfilter_graph_free", functions.graphFree) &&
                     Bind(library, "avfilter_graph_create_filter", functions.graphCreateFilter) &&
                     Bind(library, "avfilter_graph_parse_ptr", functions.graphParse) &&
                     Bind(library, "avfilter_graph_config", functions.graphConfig) &&
                     Bind(library, "avfilter_inout_alloc", functions.inOutAlloc) &&
                     Bind(library, "avfilter_inout_free", functions.inOutFree) &&
                     Bind(library, "av_buffersrc_add_frame_flags", functions.sourceAddFrame) &&
                     Bind(library, "av_buffersink_get_frame", functions.sinkGetFrame);
  if (!bound) return nullptr;
  // Asks the loaded library itself, which is possible only once version is bound.
  if (AV_VERSION_MAJOR(functions.version()) != LIBAVFILTER_VERSION_MAJOR) {
    av_log(nullptr, AV_LOG_ERROR, "%s is version %u, not %d\n", name.c_str(), AV_VERSION_MAJOR(functions.version()),
           LIBAVFILTER_VERSION_MAJOR);
    return nullptr;
  }
  return &functions;  // never unloaded
}

}  // namespace

const AvFilterLibrary* AvFilter() {
  // Initialisation of a local static makes concurrent first callers wait for the one Load.
  static const AvFilterLibrary* const library = Load();
  return library;
}

}  // namespace ffdec
