// "ffdec --probe-server": answers the engine's probe requests one after the
// other (share/ProbeExchange.h), so a batch of files costs one start of this
// program per server instead of one per file.
#pragma once

namespace ffdec {

// Reads requests from `requests` and writes each answer to `replies` until
// the engine closes its end. A request that is not well formed ends the
// server (the engine treats that as a failed probe). Returns the exit code.
int RunProbeServer(int requests, int replies);

}  // namespace ffdec
