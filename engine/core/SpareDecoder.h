// Starting "ffdec" through a spare.
//
// Most of a helper's start is the loading of its hundred-odd shared libraries.
// The spare is a copy of "ffdec" started ahead of need: it loads them once,
// then waits on its standard input (a socket) for the name of an options
// block, and forks a probe or a decoder for each. It runs as "ffdec_spare" (a
// link beside "ffdec"), so it is never taken for a working decoder.
#pragma once

#include <string>
#include <sys/types.h>

namespace engine {

// Starts "ffdec" for the options block `blockName` like StartHelper, forked
// by the waiting spare when there is one (started with the same log
// descriptor), and leaves a spare waiting for the next start. Without the
// link it is StartHelper. Returns the child's id, or -1.
pid_t StartDecoderHelper(const std::string& blockName, int logFd);

// Starts an "ffdec" probe server whose standard input and output are
// `channel`, forked by the waiting spare like a decoder (the channel sent
// along), or plainly when the spare cannot. Returns the child's id, or -1.
pid_t StartProbeServerHelper(int logFd, int channel);

// Leaves a spare waiting (started with `logFd`) when none is, so that the
// next decoder starts without loading its libraries; nothing without the link.
void PrepareSpareDecoder(int logFd);

// Ends the waiting spare, if any.
void EndSpareDecoder();

}  // namespace engine
