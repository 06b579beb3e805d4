// MainController: the three media lists ("VideoTableView", "AudioTableView",
// "ImageTableView"): made from the skin's descriptors at set-up, a cell for
// every imported entry, and the lists' answers (selection, lazy filling,
// deletion, the "Add Files" cell, the context menu, drops).
#include "MainController.h"

#include "ImageInfo.h"
#include "ItemDefaultInfo.h"
#include "ItemTextField.h"
#include "MediaImportRules.h"
#include "PictureLoad.h"
#include "PlayVideo.h"
#include "PropertyList.h"
#include "TableItemView.h"
#include "TableView.h"
#include "UIAction.h"
#include "VideoInfo.h"
#include "VRXButton.h"
#include "VRXScrollView.h"
#include "VRXVideoView.h"

#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Ties an import kind to the view ID its cells report and to the descriptor its list is built
// from.
struct MediaListRow {
    int kind;
    const char *viewID;
    const char *descriptor;
};
// Both initTableView and kindOfView walk this table. A kind added here also needs its own case in
// the switches below and in the pointer choices of initTableView, whose last branch takes whatever
// is neither video nor audio.
constexpr MediaListRow kMediaLists[] = {
    {mediaimport::kVideo, "VideoTableView", "VideoListInfo"},
    {mediaimport::kAudio, "AudioTableView", "AudioListInfo"},
    {mediaimport::kPicture, "ImageTableView", "ImageListInfo"},
};

// Turns a cell's or list's view ID back into its import kind by exact match. An empty or unknown
// ID gives kNoKind, which the callers treat as "not a media list".
int kindOfView(const QString &viewID)
{
    for (const MediaListRow &row : kMediaLists)
        if (viewID == QLatin1String(row.viewID))
            return row.kind;
    return mediaimport::kNoKind;
}

// Removes the entry that is the very object held by node. The comparison is by address, so another
// entry with the same content stays, and a node that isn't in the vector leaves it unchanged.
template <class T>
void eraseEntry(std::vector<std::shared_ptr<T>> &entries, const keyedarchive::ArchivablePtr &node)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const std::shared_ptr<T> &entry) { return entry.get() == node.get(); }),
                  entries.end());
}

}  // namespace

// Loads a picture from the resource folder. A name without a dot gets ".png" added, so "music"
// reads music.png while "VideoBgImage2.png" is taken as it is. A file that can't be loaded gives a
// null QImage.
QImage MainController::applicationImage(const QString &name)
{
    const QString file = name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".png");
    return QImage(UIAction::resourceFolder() + QLatin1Char('/') + file);
}

// Gives null for a kind without a list, so callers test the result before using it.
TableView *MainController::mediaList(int kind) const
{
    switch (kind) {
    case mediaimport::kVideo:
        return videoTableView_;
    case mediaimport::kAudio:
        return audioTableView_;
    case mediaimport::kPicture:
        return imageTableView_;
    default:
        return nullptr;
    }
}

// Builds the three lists from their skin descriptors, all as hidden children of the scroll view;
// putMediaListInFront later shows one of them. Run it once: a second run would connect mediaAdded
// again, and each import would then get two cells.
void MainController::initTableView()
{
    w_.scrollView->setFrameShape(QFrame::NoFrame);
    const QRect frame(QPoint(), w_.scrollView->size());
    const QString folder = UIAction::skinPath + QLatin1Char('/') + UIAction::skinStylePath + QStringLiteral("/form");
    for (const MediaListRow &row : kMediaLists) {
        auto *list = new TableView(frame, w_.scrollView);
        list->hide();
        // The kind serves as an index into kButtonTypes, so that array must have an element for
        // every kind in kMediaLists.
        list->setDragType(kButtonTypes[row.kind]);
        auto info = std::make_shared<ItemDefaultInfo>();
        info->setResourcePath(folder);
        info->initInfo(QString::fromLatin1(row.descriptor));
        list->setDelegate(this);
        // A frame text that can't be parsed gives an empty rectangle instead of stopping the
        // set-up.
        list->setNodeRect(propertylist::rectFromString(info->itemViewFrame).value_or(QRectF()));
        list->setDefaultInfo(info);
        list->setBgColor(info->bgColor);
        list->setBgImage(info->bgImage);
        list->setIsExpandWidth(info->isExpandWidth != 0);
        // The cells' view IDs lead back to a kind through kindOfView, so this must be the same
        // text as in the table.
        list->setViewID(QString::fromLatin1(row.viewID));
        list->initAddView();
        (row.kind == mediaimport::kVideo   ? videoTableView_
         : row.kind == mediaimport::kAudio ? audioTableView_
                                           : imageTableView_) = list;
        (row.kind == mediaimport::kVideo   ? videoDefaultInfo_
         : row.kind == mediaimport::kAudio ? audioDefaultInfo_
                                           : imageDefaultInfo_) = info;
    }
    connect(this, &MainController::mediaAdded, this, &MainController::addMediaCell);
}

// Swaps the scroll view's document for the list of this kind. Asking for the list already in
// front, or for an unknown kind, changes nothing.
void MainController::putMediaListInFront(int kind)
{
    TableView *list = mediaList(kind);
    if (!list || w_.scrollView->documentView() == list)
        return;
    // The list shown before goes back among the scroll view's hidden children.
    if (QWidget *shown = w_.scrollView->takeDocumentView()) {
        shown->setParent(w_.scrollView);
        shown->hide();
    }
    w_.scrollView->setDocumentView(list);
    list->show();
}

// Adds a cell for the newest entry of the kind. It takes the last element of the vector, so an
// import must append its entry before it emits mediaAdded and emit once per entry; after two
// appends, two signals would show the second entry twice.
void MainController::addMediaCell(int kind)
{
    TableView *list = mediaList(kind);
    keyedarchive::ArchivablePtr entry;
    if (kind == mediaimport::kVideo && !videosData_.empty())
        entry = videosData_.back();
    else if (kind == mediaimport::kAudio && !audioData_.empty())
        entry = audioData_.back();
    else if (kind == mediaimport::kPicture && !imagesData_.empty())
        entry = imagesData_.back();
    if (list && entry)
        list->addItemView(entry);
}

// Shows the chosen entry in the preview and sets what the play button will play: selecteListView_
// becomes 1 for a video, 2 for audio and 3 for a picture. A null cell or a node of the wrong type
// drops to the end, where the preview is cleared and playing disabled.
void MainController::selectTableListItem(TableItemView *cell, const TableNode &node)
{
    stopButtonClick();
    if (timeAxisAction_)
        timeAxisAction_->stopPlay();
    const QString viewID = cell ? cell->viewID() : QString();
    switch (kindOfView(viewID)) {
    case mediaimport::kVideo:
        if (const auto clip = std::dynamic_pointer_cast<VideoInfo>(node)) {
            w_.videoView->setImage(QImage(clip->imageName));
            w_.playButton->setEnabled(true);
            selecteListView_ = 1;
            return;
        }
        break;
    case mediaimport::kPicture:
        if (const auto picture = std::dynamic_pointer_cast<ImageInfo>(node)) {
            w_.videoView->setImage(picture->image);
            selecteListView_ = 3;
            // A picture has nothing to play, so the button is disabled although the entry is
            // valid.
            w_.playButton->setEnabled(false);
            return;
        }
        break;
    case mediaimport::kAudio:
        if (node) {
            w_.videoView->setImage(applicationImage(QStringLiteral("music")));
            selecteListView_ = 2;
            w_.playButton->setEnabled(true);
            return;
        }
        break;
    default:
        break;
    }
    // The "Add Files" cell and anything else.
    w_.playButton->setEnabled(false);
    w_.videoView->setImage(QImage());
}

// Fills a cell on demand. A thumbnail that is already there marks the cell as done, so repeated
// calls cost little; if the picture came out null, the next call tries again.
void MainController::reloadTableListData(TableItemView *cell, const TableNode &node)
{
    if (!cell || !node || !cell->tableImageView().isNull())
        return;
    QString title;
    switch (kindOfView(cell->viewID())) {
    case mediaimport::kVideo:
        if (const auto clip = std::dynamic_pointer_cast<VideoInfo>(node)) {
            cell->setTableImageView(pictureload::cachedFitting(clip->imageName, mediaimport::kThumbnailBox));
            title = clip->videoName;
        }
        break;
    case mediaimport::kAudio:
        // Audio entries are VideoInfo objects too; their name sits in the nested audioInfo, which
        // may be null.
        if (const auto clip = std::dynamic_pointer_cast<VideoInfo>(node)) {
            cell->setTableImageView(applicationImage(QStringLiteral("music")));
            title = clip->audioInfo ? clip->audioInfo->audioName : QString();
        }
        break;
    case mediaimport::kPicture:
        if (const auto picture = std::dynamic_pointer_cast<ImageInfo>(node)) {
            cell->setTableImageView(picture->image2);
            title = picture->imageName;
        }
        break;
    default:
        return;
    }
    // Without a title the cell keeps the thumbnail set above but gets no text or tool tip.
    if (title.isEmpty() || !cell->textField1())
        return;
    cell->textField1()->setText(title);
    cell->setToolTip(title);
    cell->textField1()->show();
}

// Drops the data entry behind a deleted cell. The preview is cleared just when that cell was the
// selected one, so deleting another leaves the shown picture alone.
void MainController::tableViewDeleteSeleteView(TableItemView *cell)
{
    stopButtonClick();
    if (!cell)
        return;
    if (cell->isSelect()) {
        w_.videoView->setImage(QImage());
        w_.playButton->setEnabled(false);
    }
    const int kind = kindOfView(cell->viewID());
    switch (kind) {
    case mediaimport::kVideo:
        eraseEntry(videosData_, cell->nodeInfo());
        break;
    case mediaimport::kAudio:
        eraseEntry(audioData_, cell->nodeInfo());
        break;
    case mediaimport::kPicture:
        eraseEntry(imagesData_, cell->nodeInfo());
        break;
    default:
        return;
    }
    TableView *list = mediaList(kind);
    // With the last entry gone, the descriptor's background replaces the one set by
    // showFilledBackground. The list must no longer count the deleted cell at this point, or the
    // test fails.
    if (list && list->getItemCount() == 0 && list->defaultInfo())
        list->setBgImage(list->defaultInfo()->bgImage);
}

// Opens the context menu at the pointer. The open tab, not the clicked view, decides which entries
// are checked, and an empty list gets no menu.
void MainController::tableViewRightMouseDownClick(QWidget *view, QMouseEvent *event)
{
    bool empty = true;
    switch (selectedButtonIndex_) {
    case mediaimport::kVideo:
        empty = videosData_.empty();
        break;
    case mediaimport::kPicture:
        empty = imagesData_.empty();
        break;
    case mediaimport::kAudio:
        empty = audioData_.empty();
        break;
    default:
        return;
    }
    if (empty || !view || !event || !w_.listMenu)
        return;
    w_.listMenu->popup(event->globalPosition().toPoint());
}

// Answers the "Add Files" cell by importing into the list that the cell belongs to. If nothing was
// added to an empty list, showFilledBackground leaves its background as it was.
void MainController::tableItemViewAddButtonClick(TableItemView *cell)
{
    stopButtonClick();
    const int kind = cell ? kindOfView(cell->viewID()) : int(mediaimport::kNoKind);
    if (kind == mediaimport::kNoKind)
        return;
    openFilesInto(kind);
    showFilledBackground(mediaList(kind));
}

// Resolves the list to its view ID, lets the other overload import the paths, then updates the
// background. A null list passes an empty ID on.
void MainController::addTableItemViewByPb(const QStringList &paths, TableView *list)
{
    addTableItemViewByPb(paths, list ? list->viewID() : QString());
    if (list && kindOfView(list->viewID()) != mediaimport::kNoKind)
        showFilledBackground(list);
}

void MainController::showFilledBackground(TableView *list)
{
    if (list && list->getItemCount() > 0)
        list->setBgImage(applicationImage(QStringLiteral("VideoBgImage2.png")));
}
