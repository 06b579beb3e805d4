#pragma once
// Fills the engine's export record (ConvertOpts, cutengine/ConvertOpts.h)
// from the export settings (SaveInfo) and their output profile, and chooses
// a free output file name. Used by ConvertMedia; main thread.
#include <QSize>
#include <QString>

struct ConvertOpts;
class SaveInfo;

namespace ConvertOptsBuilder {

struct FrameTimeBase {
    int num = 1;
    int den = 30;
};

// One frame's length as num / den seconds, by exact comparison of the rate:
// 23.97 → 1001/24000, 29.97 → 1001/30000, not above 0 → 1/30,
// 59.94 → 1001/60000, else 1 / the rate truncated (23.976 → 1/23).
FrameTimeBase frameTimeBase(double rate);

// The size of a "WIDTHxHEIGHT" text (split at every "x"); 320 × 240 for a
// text without two parts.
QSize frameSize(const QString &resolution);

// The split length in µs of `minutes` (double precision, truncated); 0 for
// none, a negative or a NaN length.
int64_t splitMicros(double minutes);

// The first free output path: "folder/name.ext", else "folder/name(n).ext"
// for n = 0, 1, ... A candidate is taken when anything has its name (a file,
// a folder, a link, dangling or not), or, with `split`, when one of its part
// names ("name_k.ext") is.
QString freeOutputPath(const QString &folder, const QString &name, const QString &extension, bool split);

// Fills `record` (zeroed first) for an export to `outputPath`. The profile's
// type sets the flags: 1 (sound only) no-video, 2 (pictures only) no-audio;
// the picture fields are filled unless the type is 1. Returns "" or
// why the settings cannot be exported: no profile, or a path over 255 bytes,
// a format or encoder name over 63 bytes (texts are never cut).
QString fill(const SaveInfo &saveInfo, const QString &outputPath, ConvertOpts *record);

}  // namespace ConvertOptsBuilder
