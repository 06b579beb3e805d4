// The command line of the encoder helper "ffenc" for one encoder part.
// Called by the export thread (and by tests that stand in for it).
#pragma once

#include <string>
#include <vector>

#include "cutengine/ConvertOpts.h"

namespace cutexport {

// Builds the argument vector, argument 0 being `ffencPath`, in this order:
// -logfile, -vshare (with video), -ashare (with sound), -o, -f, -target,
// -vcodec, -b, -r, -s, -picture, -aspect, -vn, -acodec, -ab, -ar, -ac, -an,
// -device; the optional groups appear only when their values are set
// ("-picture": the composed pictures' size, when it is not the stored one). Every number is
// written "%d " (with one trailing blank). Text fields are read up to their
// NUL or their field's end, whichever comes first.
std::vector<std::string> BuildEncoderCommandLine(const CodecOpts& codec, const std::string& ffencPath,
                                                 int logDescriptor);

}  // namespace cutexport
