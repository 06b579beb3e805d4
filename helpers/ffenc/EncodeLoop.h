// The work of "ffenc" once its output is open: drains both rings into the
// encoders until the engine's end flags, then finishes the file. Called on
// "ffenc"'s main thread.
#pragma once

#include <sys/types.h>

#include "HelperExit.h"
#include "OutputFile.h"
#include "RingReaders.h"

// Either reader may be null (no such stream). The calling thread converts
// the pictures, releasing each ring slot as soon as its picture is converted,
// and watches the engine; a thread of its own encodes the pictures, another
// drains the sound, so neither ring waits on the other. Returns the exit
// status once all threads are done; on failure the file is finished as far as
// it goes.
EncoderExit RunEncodeLoop(FrameRingReader* frames, PcmRingReader* sound, int channels, OutputFile& output,
                          pid_t parent);
