// MainController: the storyboard ("TransitionListView"), made once from its
// descriptor in the storyboard's scroll view and started empty. Its answers
// (selection, reorder, drops) belong to the timeline and storyboard sync.
#include "MainController.h"

#include "TransitionItemView.h"
#include "TransitionListView.h"
#include "TransitionViewInfo.h"
#include "VRXScrollView.h"

void MainController::initTransitionListView()
{
    if (!transitionViewInfo_) {
        auto info = std::make_shared<TransitionViewInfo>();
        // A storyboard without its descriptor is not made.
        if (!info->initInfo(formDescriptorPath(QStringLiteral("TransitionListInfo.plist"))))
            return;
        transitionViewInfo_ = info;
    }
    if (!transitionListView_) {
        transitionListView_ = new TransitionListView(QRect(QPoint(), w_.videoTransitionScrollView->size()));
        transitionListView_->setViewID(QStringLiteral("TransitionListView"));
        transitionListView_->setTitle(QStringLiteral("TransitionListView"));
        transitionListView_->setDragType(QStringLiteral("TransitionListView"));
        transitionListView_->setViewListInfo(transitionViewInfo_);
        transitionListView_->setIsShowButton(false);
        transitionListView_->setIsEnable(true);
        transitionListView_->setDelegate(this);
        transitionListView_->setMainDelegate(this);
    }
    transitionListView_->initTransitionItemView({});
    w_.videoTransitionScrollView->setDocumentView(transitionListView_);
}
