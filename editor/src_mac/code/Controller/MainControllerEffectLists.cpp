// MainController: the effect template list ("EffectTableView", in the
// effect panel) and the list of the open clip's effects ("EffectViewList"):
// made at set-up, a removed cell taking its effect off the clip, a reorder
// changing only the clip's stored order.
#include "MainController.h"

#include "ImageItemView.h"
#include "PlayVideo.h"
#include "VRXScrollView.h"
#include "VRXViewList.h"
#include "VRXViewListInfo.h"
#include "VideoInfo.h"

#include <algorithm>

// Fills the template list from the catalogue and creates the clip's effect list beside it. Each
// list becomes the document of its own scroll view.
void MainController::initEffectTemplateView()
{
    w_.scrollView1->setFrameShape(QFrame::NoFrame);
    w_.scrollView2->setFrameShape(QFrame::NoFrame);
    const TemplateCatalogues catalogues = readCatalogues();
    effectDefaultInfo_ = std::make_shared<VRXViewListInfo>();
    effectDefaultInfo_->initInfo(formDescriptorPath(QStringLiteral("EffectTemplateView.plist")));
    effectTableView_ = makeGridList(w_.scrollView1, QStringLiteral("EffectTableView"), effectDefaultInfo_);
    effectTableView_->setIsShowButton(false);
    effectTableView_->setBackViewColor(effectDefaultInfo_->templateBackColor);
    effectTableView_->initItemView(listRecords(catalogues.effects));
    w_.scrollView1->setDocumentView(effectTableView_);
    // Called with no records just to create the view; initVideoInfo fills it once a clip is shown.
    initEffectViewList({});
}

// The descriptor and the view are made once; later calls only replace the cells.
void MainController::initEffectViewList(const std::vector<std::shared_ptr<EffectInfo>> &records)
{
    if (!effectViewDefaultInfo_) {
        auto info = std::make_shared<VRXViewListInfo>();
        // On failure the member stays null, so no view is made and the next call reads the
        // descriptor again. Users of effectViewList_ therefore test it for null.
        if (!info->initInfo(formDescriptorPath(QStringLiteral("EffectViewList.plist"))))
            return;
        effectViewDefaultInfo_ = info;
    }
    if (!effectViewList_) {
        effectViewList_ = makeGridList(w_.scrollView2, QStringLiteral("EffectViewList"), effectViewDefaultInfo_);
        effectViewList_->setTitle(QStringLiteral("EffectViewList"));
        effectViewList_->setIsShowButton(false);
        effectViewList_->setBackViewColor(effectViewDefaultInfo_->templateBackColor);
        w_.scrollView2->setDocumentView(effectViewList_);
    }
    effectViewList_->initItemView(listRecords(records));
}

void MainController::VRXViewListDeleteSeleteView(ImageItemView *cell)
{
    // The view id keeps out cells of other lists, such as the template list.
    if (!cell || cell->viewID() != QLatin1String("EffectViewList") || !videoInfo_)
        return;
    const auto effect = cell->nodeInfo().value<std::shared_ptr<EffectInfo>>();
    if (!effect)
        return;
    if (timeAxisAction_)
        timeAxisAction_->deleteEffect(videoInfo_, effect->instanceID);
    auto &effects = videoInfo_->effectData;
    // Compares shared pointers, not contents. It finds the effect because addEffectButtonClick
    // puts the same object into both the clip and the cell.
    effects.erase(std::remove(effects.begin(), effects.end(), effect), effects.end());
}

void MainController::exchangeNodeInfo(VRXViewList *list, int lower, int upper)
{
    if (!list || list->viewID() != QLatin1String("EffectViewList") || !videoInfo_)
        return;
    auto &effects = videoInfo_->effectData;
    // Both positions must exist: with three effects, 0 and 2 are swapped, while 3 is refused. The
    // sign is tested first because vector indexes are unsigned.
    if (lower < 0 || upper < 0 || lower >= int(effects.size()) || upper >= int(effects.size()))
        return;
    std::swap(effects[lower], effects[upper]);
}
