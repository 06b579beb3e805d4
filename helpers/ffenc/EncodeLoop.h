// The work of "ffenc" once its output is open: drains both rings into the
// encoders until the engine's end flags, then finishes the file.
#pragma once

#include <sys/types.h>

#include "OutputFile.h"
#include "RingReaders.h"

// Exit statuses of "ffenc".
enum EncoderExit {
  kExitDone = 0,
  kExitBadArguments = 1,
  kExitCannotStart = 2,    // blocks, container or encoders would not open
  kExitEncodeFailed = 3,   // reading, encoding or writing failed on the way
  kExitParentGone = 4,     // the engine went away before the end flags
};

// Either reader may be null (no such stream). Both rings are drained as data
// arrives, so the engine never waits on one while this waits on the other;
// the muxer's interleaving queue is the only buffer, bounded by its
// interleaving delay. Returns the exit status; on failure the file is
// finished as far as it goes.
EncoderExit RunEncodeLoop(FrameRingReader* frames, PcmRingReader* sound, int channels, OutputFile& output,
                          pid_t parent);
