/*
 * Turns export settings into a running engine export and the engine's end message into a
 * notification. A start picks the output path, fills the record for that path and only then calls
 * the engine, so a refusal by the record builder never reaches it. Length, position and abort go
 * straight to the engine's global functions, so they concern whatever export the engine has, not
 * this object's own.
 */
#include "ConvertMedia.h"

#include "ConvertOptsBuilder.h"
#include "EngineNotificationNames.h"
#include "NotificationCenter.h"
#include "SaveInfo.h"
#include "cutengine/ConvertOpts.h"
#include "cutengine/CutEngine.h"

#include <QVariantMap>

int ConvertMedia::convert(const std::shared_ptr<SaveInfo> &saveInfo, QWidget *view)
{
    lastError_.clear();
    if (!saveInfo) {
        lastError_ = QStringLiteral("There are no export settings.");
        return -1;
    }
    // Without a profile the record is refused below, with its reason.
    const QString extension = saveInfo->profileInfo ? saveInfo->profileInfo->extName : QString();
    // A split length above zero makes the search avoid existing part names as well.
    outputPath_ = ConvertOptsBuilder::freeOutputPath(saveInfo->outputPath, saveInfo->fileName, extension,
                                                     ConvertOptsBuilder::splitMicros(saveInfo->splitTime) > 0);
    ConvertOpts record;
    lastError_ = ConvertOptsBuilder::fill(*saveInfo, outputPath_, &record);
    if (!lastError_.isEmpty())
        return -1;
    const int result = CutEngineConvert(&record, view);
    if (result == 0)
        CutEngineSetMsgCallback(&ConvertMedia::enCodeEnd);
    else if ((lastError_ = endReason()).isEmpty())
        lastError_ = QStringLiteral("The encoder could not be started for \"%1\".").arg(outputPath_);
    return result;
}

QString ConvertMedia::endReason()
{
    char text[2048] = {};
    return CutEngineConvertGetEndReason(text, sizeof text) > 0 ? QString::fromUtf8(text) : QString();
}

double ConvertMedia::getLength() { return static_cast<double>(CutEngineConvertGetDuration()); }

double ConvertMedia::getCurrentTime() { return static_cast<double>(CutEngineConvertGetCurrent()); }

void ConvertMedia::stopEnCode() { CutEngineAbort(); }

void ConvertMedia::enCodeEnd(int code, int argument)
{
    if (code != CUTENGINE_MSG_CONVERT_END)
        return;
    // The callback is static and has no object to report to, so the outcome travels in the
    // notification's user information.
    const QVariantMap userInfo{{kOutcomeKey, argument}};
    notifications::NotificationCenter::defaultCenter().postNotificationImmediately(
        notifications::Notification(EngineNotificationNames::MSG_CONVERTEND(), QVariant(), userInfo));
}
