#pragma once
// The four timeline rows of a project as the opener counts them: how many
// items each holds, against what the edit engine takes on one line and what
// any real project can hold. Main thread.
#include "CutDeskInfo.h"

#include <QString>

#include <array>

namespace projectrows {

// Items one engine line takes: each of its three tracks and its caption
// list refuses the 1025th (the engine's interface documents the number).
inline constexpr int kEngineLineItems = 1024;
// Items on one row beyond which a file is no project this editor could have
// saved (ten times what the engine takes): it is refused before the editor
// is touched, rather than held for minutes building rows nobody made.
inline constexpr int kRowItemsBound = 10 * kEngineLineItems;

// One row of a project file.
struct Row {
    QString id;                       // the row's view id, "AxisVideo" ...
    QString name;                     // what a person calls it: "main video row" ...
    QString items;                    // what it holds: "clips" or "captions"
    const CutDeskInfo::Records *records;
};

// The rows in the order "AxisVideo", "AxisVideoB", "AxisText", "AxisAudio".
std::array<Row, 4> rowsOf(const CutDeskInfo &project);

// Why the project cannot be opened for the length of its rows: each row
// holding more than kRowItemsBound items, with its count and the bound, in
// one sentence; empty when every row is within the bound.
QString beyondBound(const CutDeskInfo &project);

}  // namespace projectrows
