// Starting "ffenc" through a spare, as "ffdec" starts (SpareDecoder.h): a
// copy of "ffenc" started ahead of need loads its libraries, then waits as
// "ffenc_spare" (a link beside "ffenc") for command lines on its standard
// input, and forks an encoder for each.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

// Starts "ffenc" with `args` (after argument 0) like StartHelper, forked by
// the waiting spare when there is one (started with the same log
// descriptor), and leaves a spare waiting for the next part or export.
// Without the link it is StartHelper. Returns the child's id, or -1.
pid_t StartEncoderHelper(const std::vector<std::string>& args, int logFd);

// Leaves a spare waiting (started with `logFd`) when none is, so that the
// next export starts its encoder without loading its libraries; nothing
// without the link.
void PrepareSpareEncoder(int logFd);

// Ends the waiting spare, if any.
void EndSpareEncoder();

}  // namespace engine
