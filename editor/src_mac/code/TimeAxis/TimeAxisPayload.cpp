/*
 * Moves one timeline record through a drag: writePayload archives it into MIME data, readPayload
 * finds and decodes it again, and isUsableRecord stands between the decoded numbers and the
 * caller. answerDrag reports the outcome to Qt.
 */
#include "TimeAxisPayload.h"

#include "CutDeskInfo.h"
#include "VRXtimeAxisDataInfo.h"

#include <QDropEvent>
#include <QMimeData>

#include <cmath>

namespace timeaxis {

bool isUsableRecord(const VRXtimeAxisDataInfo &r)
{
    for (float value : {r.videoLen, r.currStartTime, r.currTimeLen, r.startTime, r.endTime, r.transitionStartTime,
                        r.transitionTimeLen})
        if (!std::isfinite(value) || std::fabs(value) > kPayloadSecondsLimit)
            return false;
    return r.currTimeLen >= 0;
}

Payload readPayload(const QMimeData *data, const QStringList &types)
{
    Payload payload;
    if (!data)
        return payload;
    for (const QString &type : types) {
        if (!data->hasFormat(type))
            continue;
        payload.type = type;
        registerProjectClasses();
        auto record = keyedarchive::unarchiveObjectOfClass<VRXtimeAxisDataInfo>(data->data(type));
        if (record && isUsableRecord(*record))
            payload.record = std::move(record);
        // The first type held settles the search even when its bytes give no record; later types
        // are not tried.
        break;
    }
    return payload;
}

std::unique_ptr<QMimeData> writePayload(const VRXtimeAxisDataInfo &record, const QStringList &types)
{
    if (types.isEmpty())
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setData(types.front(), VRXtimeAxisDataInfo::objectToData(&record));
    for (qsizetype i = 1; i < types.size(); ++i)
        if (!data->hasFormat(types[i]))
            data->setData(types[i], QByteArray());
    return data;
}

void answerDrag(QDropEvent *event, bool taken)
{
    if (taken) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace timeaxis
