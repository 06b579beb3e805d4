#pragma once
// The times a project file may hold. A time that is not a number, is
// negative, or lies beyond any real edit (a file claiming 10^9 s) makes the
// whole project unusable: the opener refuses it as broken, naming the list
// or row and the item that holds it.
#include <cstddef>
#include <optional>

class CutDeskInfo;

// The longest time a project may hold: a week, in seconds.
inline constexpr double kMaxProjectSeconds = 7 * 24 * 3600.0;

// Where a time beyond those bounds lies: the project's key of the list or
// row ("videoData", "videoAViewsInfo", "saveInfo", ...) and the index of the
// item in it, from 0.
struct TimeOutOfRange {
    const char *list;
    size_t item;
};

// The first item that holds a time (a row record's, the clip's and sound
// file's lengths, the export's split length) outside 0 and
// kMaxProjectSeconds: the media lists first, then the rows, then the export
// targets. None when every time lies within.
std::optional<TimeOutOfRange> firstTimeOutOfRange(const CutDeskInfo &project);
