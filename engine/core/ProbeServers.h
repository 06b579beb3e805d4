// The probe servers of a batch: while a batch is open (BeginProbeBatch ..
// EndProbeBatch, nested), CutEngine_GetMediaInfo hands its files to a few
// long-lived "ffdec --probe-server" children, one per usable processor and at
// most kMaxProbeServers, instead of starting a child per file. Each server
// serves one probe at a time; a thread that finds them all busy waits for one.
//
// Begin and End run on the main thread; ProbeThroughServer on any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <sys/types.h>

#include "cutengine/DecoderInfo.h"

namespace engine {

constexpr int kMaxProbeServers = 8;

void BeginProbeBatch();
// Idle servers end at once, busy ones when their probe is answered.
void EndProbeBatch();

enum class ServedProbe { kNoBatch, kDescribed, kFailed };

// Probes `path` on a server of the open batch, writing the thumbnail to
// `thumbnail` ("" none) from `thumbnailTime` (µs). kNoBatch when no batch is
// open (nothing was done). A server that ends or breaks the exchange fails
// this probe and is replaced for the next; one that has not answered within
// `timeoutMs` is killed and fails it likewise. `out` is written only for
// kDescribed (sanitized).
ServedProbe ProbeThroughServer(const char* path, const char* thumbnail, int64_t thumbnailTime, int timeoutMs,
                               DECODER_INFO* out);

// For tests: the number of servers now running, and a hook run on the
// probing thread right after a request went to the server `pid` (empty: none).
int ProbeServerCount();
void SetRequestSentHook(std::function<void(pid_t pid)> hook);

}  // namespace engine
