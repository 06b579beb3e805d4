// The work of "ffenc" once its output is open: drains both rings into the
// encoders until the engine's end flags, then finishes the file. Called on
// "ffenc"'s main thread.
#pragma once

#include <sys/types.h>

#include "HelperExit.h"
#include "OutputFile.h"
#include "RingReaders.h"
#include "UnfinishedOutput.h"

// Either reader may be null (no such stream). The calling thread converts
// the pictures, releasing each ring slot as soon as its picture is converted,
// and watches the engine; a thread of its own encodes the pictures, another
// drains the sound, so neither ring waits on the other. Returns the exit
// status once all threads are done. The file stays (`unfinished` keeps it)
// only when the engine said the part is whole and it was finished; when the
// engine says to stop, on failure and when the engine is gone, it is removed.
// A stop is done as asked: kExitDone.
EncoderExit RunEncodeLoop(FrameRingReader* frames, PcmRingReader* sound, int channels, OutputFile& output,
                          UnfinishedOutput& unfinished, pid_t parent);
