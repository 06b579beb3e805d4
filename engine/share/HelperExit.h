// Exit statuses of the helper executables, as the engine tells their ends
// apart.
#pragma once

// "ffenc".
enum EncoderExit {
  kExitDone = 0,
  kExitBadArguments = 1,
  kExitCannotStart = 2,   // blocks, container or encoders would not open
  kExitEncodeFailed = 3,  // reading or encoding failed on the way
  kExitParentGone = 4,    // the engine went away before the end flags
  kExitDiskFull = 5,      // the output file could not grow: no space left, or a size limit
  kExitWriteFailed = 6,   // another failure to write the output file
  kExitOutputLost = 7,    // the output file is no longer where it was created (OutputIdentity.h)
  // The output file could not be created, and nothing was written:
  kExitOutputTaken = 8,      // something already has its name (a file, a link, dangling or not, ...)
  kExitFolderNoRights = 9,   // its folder may not be written (EACCES, EPERM)
  kExitFolderReadOnly = 10,  // its folder is on a read-only file system (EROFS)
  // (no space left there to create it: kExitDiskFull)
};

// "ffdec" decoding: it stays until the engine stops it, so any end of its own
// is a failure.
enum DecoderExit {
  kDecoderStopped = 0,
  kDecoderCannotRead = 1,   // the source would not open, or holds nothing to decode
  kDecoderCannotStart = 2,  // bad arguments, or the options block would not open
};

// Ends a helper whose work is done and whose own objects are gone. Returning
// from main would run the exit handlers of the hundred-odd libraries FFmpeg
// loads, which took tens of milliseconds between an encoder's last write and
// the end of its export, and between a probe's answer and the engine seeing
// it; none of them has anything a helper needs done. Builds with a sanitizer
// end as usual, so that its leak check runs.
[[noreturn]] void EndHelper(int status);
