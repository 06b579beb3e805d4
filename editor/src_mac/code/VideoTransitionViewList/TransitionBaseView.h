#pragma once
// The base of a storyboard cell: its two slots (the transition slot below,
// the video slot on top), the main-row item view it stands for (none for an
// empty cell; held without ownership, so an item view removed from the
// timeline leaves the cell empty instead of dangling), and the press, which
// selects the cell and the slot under it and is then handed to the storyboard
// (an explicit call: the cell keeps the mouse grab). A list item for
// assistive technology, whose "Press" presses its video slot. Created by the
// storyboard; main thread.
#include "EffectView.h"
#include "VRXAccessible.h"

#include <QPointer>
#include <QWidget>

class TransitionItemViewDelegate;
class TransitionListView;

class TransitionBaseView : public QWidget, public EffectViewDelegate, public VRXAccessibleSource {
    Q_OBJECT
public:
    static inline const QString kVideoViewID = QStringLiteral("VideoView");
    static inline const QString kTransitionViewID = QStringLiteral("TransitionView");
    static inline const QString kVideoType = QStringLiteral("VRXtime_Video_pbtype");
    static inline const QString kTransitionType = QStringLiteral("VRXtime_Tranlation_pbtype");

    explicit TransitionBaseView(const QRect &frame = QRect(), QWidget *parent = nullptr);

    EffectView *videoView() const { return videoView_; }
    EffectView *transitionView() const { return transitionView_; }
    VRXtimeImageView *nodeInfo() const { return nodeInfo_; }
    void setNodeInfo(VRXtimeImageView *node) { nodeInfo_ = node; }
    bool selected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }
    const QString &viewID() const { return viewID_; }
    void setViewID(const QString &viewID) { viewID_ = viewID; }
    void setDelegate(TransitionItemViewDelegate *delegate) { delegate_ = delegate; }
    TransitionItemViewDelegate *delegate() const { return delegate_; }

    // The storyboard holding the cell, or null.
    TransitionListView *storyboard() const;

    // A left press at a point of the cell: the one path of the mouse and of
    // the accessibility "Press".
    void press(const QPointF &point);

    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    void addAccessibleState(QAccessible::State &state) const override;
    void doAccessibleAction(const QString &name) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    EffectView *videoView_ = nullptr;
    EffectView *transitionView_ = nullptr;
    QPointer<VRXtimeImageView> nodeInfo_;
    bool selected_ = false;
    bool down_ = false;  // never set; kept as the cell's state
    QString viewID_;
    TransitionItemViewDelegate *delegate_ = nullptr;
};
