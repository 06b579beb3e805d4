// Running one export through the engine's exported functions and waiting for
// its end message; shared by the export benchmarks and the old-versus-new
// comparison driver. Called on the program's main thread.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "cutengine/ConvertOpts.h"

namespace exportrun {

// Options for `path` in container `format` with the given encoders, at
// width x height, 25 frames per second, 44100 Hz 16-bit sound.
ConvertOpts Options(const std::string& path, const char* format, const char* videoCodec, const char* audioCodec,
                    int width, int height);

// Starts the export of the current project and waits for message 1001.
// Returns its argument, or -1000 when the export did not start.
int ExportAndWait(ConvertOpts& options);
// The same, waiting at most `limit`: -2000 when the export had not ended by
// then (it goes on; CutEngineDestory stops it).
int ExportAndWaitFor(ConvertOpts& options, std::chrono::duration<double> limit);

// Runs a program found on PATH (the ffmpeg tool) without a shell, its output
// discarded; true when it exits with 0.
bool RunTool(const std::vector<std::string>& args);

}  // namespace exportrun
