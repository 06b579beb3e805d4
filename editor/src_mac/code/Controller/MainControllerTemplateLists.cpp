// MainController: the transition template list ("TransitionTableView") and
// the two caption template lists ("TextTableView", and "TextTableView2" in
// the caption panel, sharing their records), filled from the template
// catalogues at set-up; and the grid lists' answers, which go by the list's
// view id (the effect lists' own in MainControllerEffectLists.cpp).
#include "MainController.h"

#include "ImageItemView.h"
#include "PlayVideo.h"
#include "UIAction.h"
#include "VRXButton.h"
#include "VRXCustomSlider.h"
#include "VRXScrollView.h"
#include "VRXVideoView.h"
#include "VRXViewList.h"
#include "VRXViewListInfo.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"

#include <QScrollArea>

namespace {

// Fills the template grids from a catalogue reader supplied from outside, and answers their
// clicks, double clicks and picture requests by view ID. The reader is one static shared by the
// whole program and has to be set before initTemplateView() runs, or the grids start empty. The
// same shared records go into the cells and into transitionData_ and textsData_, so a click reads
// its record back from the cell. A transition click only shows the template, whereas a caption
// style click rewrites the current caption and puts it into the engine again.
TemplateCatalogueReader &catalogueReader()
{
    static TemplateCatalogueReader reader;
    return reader;
}

}  // namespace

// Replaces the reader for later reads only; grids that are already filled keep their records.
void MainController::setCatalogueReader(TemplateCatalogueReader reader)
{
    catalogueReader() = std::move(reader);
}

TemplateCatalogues MainController::readCatalogues()
{
    // Without a reader the result is empty catalogues, so set-up still goes through.
    return catalogueReader() ? catalogueReader()() : TemplateCatalogues{};
}

QString MainController::formDescriptorPath(const QString &file)
{
    // With skin path "/skin" and style "blue", the file "a.plist" gives "/skin/blue/form/a.plist".
    // All three parts are put in at once, so a percent sign in a path is not taken for a
    // placeholder.
    return QStringLiteral("%1/%2/form/%3").arg(UIAction::skinPath, UIAction::skinStylePath, file);
}

// Makes a grid as large as its area, or with an empty frame when there is none. The descriptor is
// set here, before the caller adds cells with initItemView(), and the caller also places the grid
// in its scroll view.
VRXViewList *MainController::makeGridList(VRXScrollView *area, const QString &viewID,
                                          const std::shared_ptr<VRXViewListInfo> &info)
{
    auto *list = new VRXViewList(QRect(QPoint(), area ? area->size() : QSize()));
    list->setViewID(viewID);
    list->setDelegate(this);
    list->setMainDelegate(this);
    list->setViewListInfo(info);
    return list;
}

// Reads the catalogues once and fills all three grids from that one reading, so both caption grids
// hold the same records.
void MainController::initTemplateView()
{
    const TemplateCatalogues catalogues = readCatalogues();
    w_.templateScrollView->setFrameShape(QFrame::NoFrame);
    const QString path = formDescriptorPath(QStringLiteral("TemplateView.plist"));
    transitionDefaultInfo_ = std::make_shared<VRXViewListInfo>();
    transitionDefaultInfo_->initInfo(path);
    // The same descriptor file is read into a second object, so the transition and caption grids
    // do not share one.
    TextDefaultInfo_ = std::make_shared<VRXViewListInfo>();
    TextDefaultInfo_->initInfo(path);

    // Sized to the scroll view that shows it (the transition panel's), so
    // that its columns fit there.
    transitionTableView_ = makeGridList(w_.transitionScrollView, QStringLiteral("TransitionTableView"),
                                        transitionDefaultInfo_);
    transitionTableView_->initItemView(listRecords(catalogues.transitions));
    // getTransitionInfo() searches this list. Records are appended, so a second call would list
    // them twice.
    transitionData_.insert(transitionData_.end(), catalogues.transitions.begin(), catalogues.transitions.end());
    w_.transitionScrollView->setDocumentView(transitionTableView_);
    // The grid narrows its cells for its own scroll bar; it scrolls down only.
    if (QWidget *viewport = transitionTableView_->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(viewport->parentWidget()))
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Shown in the template area by the captions tab.
    TextTableView_ = makeGridList(w_.templateScrollView, QStringLiteral("TextTableView"), TextDefaultInfo_);
    // Made a child of the scroll view but not its document, and hidden until it is wanted.
    TextTableView_->setParent(w_.templateScrollView);
    TextTableView_->hide();
    TextTableView_->initItemView(listRecords(catalogues.captions));

    TextDefaultInfo2_ = std::make_shared<VRXViewListInfo>();
    TextDefaultInfo2_->initInfo(formDescriptorPath(QStringLiteral("text2TemplateView.plist")));
    TextTableView2_ = makeGridList(w_.textScrollView2, QStringLiteral("TextTableView2"), TextDefaultInfo2_);
    TextTableView2_->initItemView(listRecords(catalogues.captions));
    w_.textScrollView2->setDocumentView(TextTableView2_);
    textsData_.insert(textsData_.end(), catalogues.captions.begin(), catalogues.captions.end());
}

// Goes by the list's view ID, and clicks from lists not named here do nothing. An effect click
// only remembers the effect; a double click adds it.
void MainController::itemViewClick(VRXViewList *list, ImageItemView *cell)
{
    if (!list || !cell)
        return;
    const QString &viewID = list->viewID();
    if (viewID == QLatin1String("TransitionTableView"))
        transitionTemplateClicked(cell);
    else if (viewID == QLatin1String("EffectTableView"))
        currentEffectInfo_ = cell->nodeInfo().value<std::shared_ptr<EffectInfo>>();
    else if (viewID == QLatin1String("TextTableView2"))
        captionStyleClicked(cell);
}

void MainController::transitionTemplateClicked(ImageItemView *cell)
{
    stopButtonClick();
    selecteListView_ = 4;
    // A cell without a transition record leaves the picture in the video view as it is.
    if (const auto transition = cell->nodeInfo().value<std::shared_ptr<TransitionInfo>>())
        w_.videoView->setImage(transition->image);
    w_.playButton->setEnabled(true);
    // The template, not a timeline item, is what is chosen now.
    if (timeParentView_)
        timeParentView_->unSelectAllItem();
    // No timeline transition is chosen, so the length goes back to 0 and its controls are hidden.
    w_.transitionSlider->setDoubleValue(0.0);
    setTransitionComponentHidden(true);
}

// Gives the current caption another style by taking it out of the engine, copying the style's
// fields and adding it again. The caption object stays the same, so settings not copied here are
// kept. Choosing the style it already has does nothing.
void MainController::captionStyleClicked(ImageItemView *cell)
{
    const auto style = cell->nodeInfo().value<std::shared_ptr<TextInfo>>();
    if (!style || !textInfo_ || textInfo_->effectID == style->effectID)
        return;
    stopButtonClick();
    // Has to come before the fields change, because the caption still carries the instance ID the
    // engine knows it by.
    if (timeAxisAction_)
        timeAxisAction_->deleteSubTitleItem(textInfo_);
    if (dataInfo_) {
        dataInfo_->image = style->image;
        dataInfo_->nameStr = style->imageName;
    }
    textInfo_->effectID = style->effectID;
    textInfo_->imageName = style->imageName;
    textInfo_->image = style->image;
    textInfo_->path = style->path;
    // The old instance is gone; 0 marks the caption as new, as addItemViewFinish() does before
    // adding one.
    textInfo_->instanceID = 0;
    if (timeAxisAction_)
        timeAxisAction_->addSubTitleItem(textInfo_);
    // The item shows the new style's picture and name: it is given its
    // record again (with its times as the item holds them).
    if (auto *item = qobject_cast<VRXtimeImageView *>(currentTimeItemView_.data())) {
        const std::shared_ptr<VRXtimeAxisDataInfo> record = item->getViewDataInfo();
        // Only the item that holds the record changed above is refreshed; if another item is
        // current, it is left alone.
        if (record && record == dataInfo_) {
            item->setDataInfo(record);
            item->update();
        }
    }
    TextTableView2_->update();
    playButtonClick();
}

void MainController::VRXViewListDoubleClickInView(ImageItemView *cell)
{
    if (cell && cell->viewID() == QLatin1String("EffectTableView"))
        addEffectButtonClick();
}

// Gives a cell its picture when it has none yet, and returns early once it has one. A record of
// another type than the view ID calls for reads as null and leaves the cell blank.
void MainController::reloadViewListData(ImageItemView *cell, const QVariant &record)
{
    if (!cell || !record.isValid() || !cell->imageNormal().isNull())
        return;
    const QString &viewID = cell->viewID();
    QImage image;
    if (viewID == QLatin1String("TransitionTableView")) {
        if (const auto transition = record.value<std::shared_ptr<TransitionInfo>>())
            image = transition->image;
    } else if (viewID == QLatin1String("TextTableView") || viewID == QLatin1String("TextTableView2")) {
        if (const auto caption = record.value<std::shared_ptr<TextInfo>>())
            image = caption->image;
    } else if (viewID == QLatin1String("EffectTableView") || viewID == QLatin1String("EffectViewList")) {
        if (const auto effect = record.value<std::shared_ptr<EffectInfo>>())
            image = effect->image;
    }
    // An empty picture is not set, so the next request for this cell tries again.
    if (!image.isNull())
        cell->setImageNormal(image);
}
