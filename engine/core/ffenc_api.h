// The encoder child process of one export part, kept in its `CodecOpts`
// record: starting "ffenc" with the record's command line, waiting for it to
// finish its file, and killing it. Called by the export (main thread for the
// first part, the export thread for the others and for every end).
#pragma once

#include <functional>

#include "cutengine/ConvertOpts.h"

namespace ffenc_api {

// Starts "<namePrefix>ffenc" from the executable's folder, without a shell,
// handing it the engine's log descriptor; records the child's id in the
// record. 0, or -1 (logged) for a record of the wrong size or a failed start.
int Instance(CodecOpts& codec, const char* namePrefix);

// Waits for the recorded child after the end flags were raised, for as long
// as it takes, asking `giveUp` every millisecond or so: once it says so, the
// child is killed (and `killed` set). Returns the child's exit code
// (ExitCode), or -1 when no child was recorded. Clears the record.
int Uninstance(CodecOpts& codec, const std::function<bool()>& giveUp, bool* killed = nullptr);

// Kills the recorded child (signal 9) and collects it. Clears the record.
void Abort(CodecOpts& codec);

// The exit code of a wait status: the exit status, or 128 + the signal number.
int ExitCode(int waitStatus);

}  // namespace ffenc_api
