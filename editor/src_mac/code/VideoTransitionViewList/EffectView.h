#pragma once
// A slot of a storyboard cell: the video slot (view id "VideoView", takes
// "VRXtime_Video_pbtype") or the transition slot ("TransitionView", takes
// "VRXtime_Tranlation_pbtype"). Shows a picture, outlined while selected, and
// takes drops of its one type, asking its cell first whether it may (a slot
// without a cell that answers takes any drag it registered). A drag carrying
// none of its formats is left to the widgets under it (Qt passes it up: a
// reorder drag over a slot reaches the storyboard). Presses go to the cell.
// A picture for assistive technology whose "Press" selects it through its
// cell. Created and owned by its cell; main thread.
#include "VRXAccessible.h"
#include "VRXtimeImageView.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class EffectView;
class QMimeData;


// The role of a slot's delegate, its cell.
class EffectViewDelegate {
public:
    virtual ~EffectViewDelegate() = default;
    // Whether a drag over the slot may be dropped; asked only when answered.
    virtual bool isCanPerformDragTransition(EffectView *slot) { return true; }
    virtual bool answersIsCanPerformDragTransition() const { return false; }
    // A drop of the slot's type on the slot; a slot whose delegate does not
    // answer refuses its drops.
    virtual void transitionEffectView_didUpdate(EffectView *slot, const QMimeData *data) {}
    virtual bool answersTransitionEffectView() const { return false; }
};

class EffectView : public QWidget, public VRXAccessibleSource {
    Q_OBJECT
public:
    static inline const QString kFileNamesType = QStringLiteral("text/uri-list");

    explicit EffectView(QWidget *parent = nullptr);

    // The one type the slot takes; it also registers file names, which it
    // may show as acceptable but refuses when dropped.
    void setDragType(const QString &type) { dragType_ = type; }
    const QString &dragType() const { return dragType_; }
    // Also the slot's object name and accessible description.
    void setViewID(const QString &viewID);
    const QString &viewID() const { return viewID_; }
    void setDelegate(EffectViewDelegate *delegate) { delegate_ = delegate; }
    void setNodeInfo(VRXtimeImageView *node) { nodeInfo_ = node; }
    VRXtimeImageView *nodeInfo() const { return nodeInfo_; }
    void setImageNormal(const QImage &image);
    const QImage &imageNormal() const { return imageNormal_; }
    // Kept; not drawn.
    void setFrameImage(const QImage &image) { frameImage_ = image; }
    void setFrameMoveImage(const QImage &image) { frameMoveImage_ = image; }
    void setFrameHightImage(const QImage &image) { frameHightImage_ = image; }
    void setSelected(bool selected) { selected_ = selected; }
    bool selected() const { return selected_; }
    // 1 while the slot hands a drop to its cell.
    int isDrag() const { return isDrag_; }
    void setIsDrag(int dragging) { isDrag_ = dragging; }
    QImage getDragImage() const { return imageNormal_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    void addAccessibleState(QAccessible::State &state) const override;
    void doAccessibleAction(const QString &name) override;
    QString accessibleFallbackName() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Answers an entering or moving drag: copy, no operation, or left to
    // the widgets under the slot.
    void answerDrag(QDragMoveEvent *event);

    QImage imageNormal_, frameImage_, frameMoveImage_, frameHightImage_;
    bool selected_ = false;
    int isDrag_ = 0;
    QString dragType_;
    QString viewID_;
    QPointer<VRXtimeImageView> nodeInfo_;
    EffectViewDelegate *delegate_ = nullptr;
};
