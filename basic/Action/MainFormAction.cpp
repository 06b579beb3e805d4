/*
 * Adds files to the tree, removes them and clears it. The tree lives as a single root node in an
 * info table in UIInfoDB, with one child per file. addFile probes each path through PlayVideo and
 * either builds a node from the returned record or notes the file as rejected, then shows one
 * alert for the whole batch. Removal works on the same root and then brings the view and the
 * delegate up to date.
 */
#include "MainFormAction.h"

#include "AlertPanel.h"
#include "OutlineViewController.h"
#include "PlayVideo.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "VRXSampleOutlineView.h"

#include <algorithm>
#include <QFileInfo>

#include <memory>

namespace {

constexpr int kStampOffsetSeconds = 8 * 3600;  // thumbnails are stamped in UTC+8
constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kDefaultPictureMicros = 40000;  // one picture at 25 a second, for a record without a rate

// The table of the tree, made when missing, and its root, made when empty.
NodeInfoPtr rootForAdding()
{
    // Table and root are checked separately, because clearAllFile empties the table but leaves it
    // registered. The root has type 0, the file nodes added under it type 1.
    UIInfoDB &db = UIInfoDB::getInstance();
    InfoTablePtr table = db.getTable(OutlineViewController::kTableName);
    if (!table) {
        table = std::make_shared<InfoTable>();
        db.addTable(OutlineViewController::kTableName, table);
    }
    if (table->getCount() == 0) {
        auto root = std::make_shared<NodeInfo>();
        root->setType(0);
        table->addInfo(root);
    }
    return std::dynamic_pointer_cast<NodeInfo>(table->getInfoByIndex(0));
}

}  // namespace

QString MainFormAction::thumbnailPath(const QString &imagesFolder, const QString &sourcePath, const QDateTime &now)
{
    // The stamp is the same whatever the computer's time zone: 20:15:00 UTC ends in 041500, on the
    // next day.
    const QString stamp =
        now.toOffsetFromUtc(kStampOffsetSeconds).toString(QStringLiteral("yyyyMMddHHmmss"));
    return QStringLiteral("%1/%2%3.bmp").arg(imagesFolder, OutlineViewController::withoutExtension(sourcePath), stamp);
}

QString MainFormAction::rejectionText(int count, const QString &names)
{
    if (count <= 0)
        return {};
    // The names come with a line break after each, so "unsupported" lands on a line of its own.
    // They are filled in last, so a percent sign in a file name is not taken for a placeholder.
    if (count == 1)
        return QStringLiteral("There is ") + QStringLiteral("%1 file:\n%2unsupported").arg(count).arg(names);
    return QStringLiteral("There are ") + QStringLiteral("%1 files:\n%2unsupported").arg(count).arg(names);
}

QString MainFormAction::refusalReason(const reelshift::DECODER_INFO &record, const QString &fileName)
{
    // Length of one picture, multiplied before dividing to keep precision: a rate of 25/1 gives
    // 40,000 us, 30000/1001 gives 33,366. Either part of the rate being zero or negative selects
    // the default and avoids dividing by zero.
    const int64_t onePicture = record.m_FrameRateNum > 0 && record.m_FrameRateDen > 0
                                   ? kMicrosPerSecond * record.m_FrameRateDen / record.m_FrameRateNum
                                   : kDefaultPictureMicros;
    // Tested before the length, so that a picture with duration 0 is called a still picture and
    // not a file without length. A file with a sound stream is never taken for a still.
    if (record.m_bVideoStream > 0 && record.m_AudioSteamCnt == 0 && record.m_Duration <= onePicture)
        return QStringLiteral("%1 is a still picture: only video and sound files can be converted").arg(fileName);
    if (record.m_Duration <= 0)
        return QStringLiteral("%1 has no length: there is nothing in it to convert").arg(fileName);
    return {};
}

void MainFormAction::addFile(const QList<QUrl> &files)
{
    const NodeInfoPtr root = rootForAdding();
    QString rejected;
    QStringList reasons;
    int rejectedCount = 0;
    for (const QUrl &url : files) {
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        const QByteArray utf8 = path.toUtf8();
        const QString thumbnail = thumbnailPath(UIAction::kVideoImagePath, path, QDateTime::currentDateTimeUtc());
        // The bridge lives to the end of the pass, as the record is a bare pointer obtained from
        // it and is read until the node is complete.
        const auto bridge = std::make_unique<PlayVideo>();
        // A path the converter's item cannot hold whole is refused, never cut.
        const reelshift::DECODER_INFO *record =
            utf8.size() < static_cast<int>(sizeof(reelshift::MediaItem::m_FileName))
                ? bridge->getMediaInfo(path, thumbnail)
                : nullptr;
        const QString refusal = record ? refusalReason(*record, info.fileName()) : QString();
        // A file that gave no record is listed by name without a reason. Without a root each file
        // is rejected.
        if (!record || !root || !refusal.isEmpty()) {
            ++rejectedCount;
            rejected += QStringLiteral("%1\n").arg(info.fileName());
            if (!refusal.isEmpty())
                reasons << refusal;
            continue;
        }
        auto node = std::make_shared<NodeInfo>();
        node->setType(1);
        node->setInputFilename(utf8.toStdString());
        node->setDecoderInfo(record);
        node->setImageName(thumbnail);
        node->displayInfo().setSource(info.fileName().toStdString());
        node->setOutputFilename(OutlineViewController::withoutExtension(info.fileName()));
        // The fraction of a second is dropped: 12,900,000 us gives 12. The trim end and the total
        // both start at this value.
        const int seconds = static_cast<int>(record->m_Duration / 1000000);
        node->trimSettingInfo()->setEndTime(seconds);
        node->trimSettingInfo()->setTotalTime(seconds);
        // The tree's "Original length" column: the whole source, whatever the trim.
        node->displayInfo().setOrgLen(UIAction::timeFormatBySecond(seconds).toStdString());
        // Crop size and picture size start out equal, so the sums in CropAction have the source's
        // size to work from.
        CropSettingInfo &crop = *node->cropSettingInfo();
        crop.setW(record->m_Width);
        crop.setVideoWidth(record->m_Width);
        crop.setH(record->m_Height);
        crop.setVideoHeight(record->m_Height);
        // The delegate sees the node filled in but not yet linked to the root.
        if (delegate_)
            delegate_->mainFormDidAddNewNode(node);
        node->setParentNode(root);
        root->addChildNode(node);
    }
    if (rejectedCount > 0)
        AlertPanel::run({rejectionText(rejectedCount, rejected), reasons.join(QLatin1Char('\n')), {QStringLiteral("OK")}});
}

void MainFormAction::clearAllFile(VRXSampleOutlineView *view)
{
    // The root goes too; rootForAdding makes a new one at the next addFile.
    if (const InfoTablePtr table = UIInfoDB::getInstance().getTable(OutlineViewController::kTableName))
        table->removeAll();
    if (view)
        view->reloadData();
}

void MainFormAction::removeOneFile(int row, VRXSampleOutlineView *view)
{
    const NodeInfoPtr root = OutlineViewController::rootNode();
    // The row serves directly as the child's index under the root. If nothing was removed, the
    // view and its selection stay as they are.
    if (!root || !view || !root->removeChildNode(row))
        return;
    view->reloadData();
    const int rows = view->numberOfRows();
    // The selection stays on the same row, now the following file, or moves up when the last one
    // went: removing row 4 of five leaves four rows and selects row 3.
    if (rows > 0)
        view->selectRow(std::min(row, rows - 1));
    if (!delegate_)
        return;
    // For the last file the delegate hears of the empty tree first and of the changed selection
    // after it.
    if (rows == 0)
        delegate_->mainFormDidRemoveLastFile();
    delegate_->mainFormDidChangeSelection();
}
