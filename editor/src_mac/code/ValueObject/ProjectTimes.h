#pragma once
// The times a project file may hold. A time that is not a number, is
// negative, or lies beyond any real edit (a file claiming 10^9 s) makes the
// whole project unusable: the opener refuses it as broken.
class CutDeskInfo;

// The longest time a project may hold: a week, in seconds.
inline constexpr double kMaxProjectSeconds = 7 * 24 * 3600.0;

// True when every time of the project (the rows' records, the clips' and
// sound files' lengths, the export's split length) lies within 0 and
// kMaxProjectSeconds.
bool projectTimesAreSane(const CutDeskInfo &project);
