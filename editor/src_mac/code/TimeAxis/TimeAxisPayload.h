#pragma once
// The drag payload of the timeline rows: the keyed archive of one
// VRXtimeAxisDataInfo under a pasteboard type (a MIME format of the same
// name). The rows write it when an item is dragged out and read it from
// drops of the lists, the storyboard and the other rows. Reading checks the
// archive's class and the record's numbers, so a foreign or broken payload
// is refused rather than placed. Main thread.
#include <QStringList>

#include <memory>

class QDropEvent;
class QMimeData;
class VRXtimeAxisDataInfo;

namespace timeaxis {

// Times and lengths of a payload beyond this many seconds are refused: no
// timeline holds them, and their frames would not fit a widget.
constexpr float kPayloadSecondsLimit = 1e6f;

// The pasteboard type of a transition template dragged from its list.
inline const QString kTransitionType = QStringLiteral("VRXtime_Tranlation_pbtype");

struct Payload {
    QString type;  // the first of the row's types the drag holds; empty for none
    std::shared_ptr<VRXtimeAxisDataInfo> record;  // null: no usable record under it
};

// getPbData: the first of `types`, in their order, that `data` holds, and the
// record decoded from its bytes when they are the archive of a
// VRXtimeAxisDataInfo whose numbers are usable (isUsableRecord).
Payload readPayload(const QMimeData *data, const QStringList &types);

// Whether every time and length of the record is a finite number within
// ±kPayloadSecondsLimit, and its length on the timeline is not negative.
bool isUsableRecord(const VRXtimeAxisDataInfo &record);

// writeToPasteboard: every one of `types`, the record's archive under the
// first, the others empty. Null without a type.
std::unique_ptr<QMimeData> writePayload(const VRXtimeAxisDataInfo &record, const QStringList &types);

// A drag step or drop a row takes is taken as a copy; one it refuses is ignored.
void answerDrag(QDropEvent *event, bool taken);

}  // namespace timeaxis
