// The engine's exported export functions. Main thread.
#include <cstdio>
#include <cstring>
#include <string>

#include "EngineGlobals.h"
#include "TimeLineConverter.h"
#include "VideoManager.h"
#include "XDebug.h"
#include "cutengine/CutEngine.h"

namespace {

// Clearing the pointer lets a second call delete nothing, and the other functions here read null
// as no export.
void DestroyExport() {
  delete g_TimeLineConverter;
  g_TimeLineConverter = nullptr;
}

void AbortExport() {
  if (g_TimeLineConverter != nullptr) g_TimeLineConverter->abort();
}

void SetExportCallback(CutEngineMsgCallback callback) {
  if (g_TimeLineConverter != nullptr) g_TimeLineConverter->messages().SetCallback(callback);
}

void SetExportMsgWindow(void* window) {
  if (g_TimeLineConverter != nullptr) g_TimeLineConverter->messages().SetWindow(window);
}

void InstallExportHooks() {
  engine::PlayerHooks& hooks = engine::Hooks();
  hooks.destroyExport = DestroyExport;
  hooks.abortExport = AbortExport;
  hooks.setExportCallback = SetExportCallback;
  hooks.setExportMsgWindow = SetExportMsgWindow;
}

// The channels an encoder can take: one for AMR narrow-band and 3G2, else two.
int ExportChannels(const ConvertOpts& options) {
  const EncoderSettings& s = options.settings;
  if (::strncmp(s.audioCodec, "libopencore_amrnb", sizeof s.audioCodec) == 0) return 1;
  if (::strncmp(s.format, "3g2", sizeof s.format) == 0) return 1;
  return 2;
}

}  // namespace

// Player, temporary project and previous export are torn down before the arguments are checked, so
// a call with null options still ends them and returns -1.
int CutEngineConvert(ConvertOpts* options, void* view) {
  try {
    InstallExportHooks();
    engine::PlayerHooks& hooks = engine::Hooks();
    if (hooks.destroyPlayer != nullptr) hooks.destroyPlayer();
    engine::DestroyTempProject();
    DestroyExport();
    if (options == nullptr) return -1;
    // Written into the caller's own struct, replacing the channel count it held.
    options->settings.channels = ExportChannels(*options);
    if (g_VideoManager == nullptr) return -1;
    // The converter stays in the global whatever the call returns, so its times and end reason can
    // be read until the next DestroyExport.
    g_TimeLineConverter = new CTimeLineConverter;
    return g_TimeLineConverter->TimeLineConverter_Convert(*g_VideoManager, *options, static_cast<QWidget*>(view));
  } catch (...) {
    WriteLog1(3, "The export could not be started\n");
    return -1;
  }
}

int64_t CutEngineConvertGetDuration(void) {
  return g_TimeLineConverter != nullptr ? g_TimeLineConverter->duration() : -1;
}

int64_t CutEngineConvertGetCurrent(void) {
  return g_TimeLineConverter != nullptr ? g_TimeLineConverter->currentTime.load() : -1;
}

// Returns the full length of the reason, not the length copied: nine characters into a size of 8
// give seven plus the terminator, and a return of 9. A null text just asks for the length.
int CutEngineConvertGetEndReason(char* text, int size) {
  if (g_TimeLineConverter == nullptr) return -1;
  try {
    const std::string reason = g_TimeLineConverter->EndReason();
    if (text != nullptr && size > 0) std::snprintf(text, static_cast<size_t>(size), "%s", reason.c_str());
    return static_cast<int>(reason.size());
  } catch (...) {
    return -1;
  }
}

// Reaches the present converter only; with none the flag is not kept for a later export.
int CutEngineConvertSetConvertRenderShow(int flag) {
  if (g_TimeLineConverter == nullptr) return -1;
  g_TimeLineConverter->SetPreviewFlag(flag);
  return 0;
}
