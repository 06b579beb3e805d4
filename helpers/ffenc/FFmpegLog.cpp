/*
 * Passes FFmpeg's warnings and errors to the helper's own log.
 */
#include <cstdarg>

#include "FFmpeg.h"
#include "XDebug.h"

namespace {

void LogCallback(void* context, int level, const char* format, va_list args) {
  // FFmpeg's level numbers rise as severity falls, so anything above the warning level is dropped.
  if (level > AV_LOG_WARNING) return;
  char line[1024];
  int prefix = 1;
  av_log_format_line2(context, level, format, args, line, sizeof line, &prefix);
  WriteLog1(level <= AV_LOG_ERROR ? 3 : 2, "ffenc: %s", line);
}

}  // namespace

void RouteFFmpegLog() {
  av_log_set_level(AV_LOG_WARNING);
  av_log_set_callback(LogCallback);
}
