#include "EffectView.h"

#include "BezierPathRounded.h"
#include "PictureLoad.h"
#include "TransitionBaseView.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

// The selection outline: a rounded rectangle stroked in a blue.
constexpr float kOutlineRadius = 5.0f;
constexpr double kOutlineWidth = 4.0;
const QColor kOutlineColour = QColor::fromRgbF(0.1f, 0.1f, 0.9f, 0.8f);

}  // namespace

EffectView::EffectView(QWidget *parent) : QWidget(parent)
{
    vrxaccessible::installFactory();
    setAcceptDrops(true);
}

void EffectView::setViewID(const QString &viewID)
{
    viewID_ = viewID;
    setObjectName(viewID);
    setAccessibleDescription(viewID);
}

void EffectView::setImageNormal(const QImage &image)
{
    imageNormal_ = image;
    update();
}

void EffectView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!imageNormal_.isNull())
        painter.drawImage(pictureload::fittedRect(QRectF(rect()), imageNormal_.size()), imageNormal_);
    if (!selected_)
        return;
    // The outline's path holds the rectangle twice, as the cells draw it.
    QPainterPath outline;
    appendBezierPathWithRoundedRect(outline, QRectF(rect()), kOutlineRadius);
    appendBezierPathWithRoundedRect(outline, QRectF(rect()), kOutlineRadius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(outline, QPen(kOutlineColour, kOutlineWidth));
}

void EffectView::mousePressEvent(QMouseEvent *event)
{
    // The cell takes the press (Qt hands an ignored press to the parent).
    event->ignore();
}

void EffectView::answerDrag(QDragMoveEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasFormat(dragType_) && !data->hasFormat(kFileNamesType)) {
        event->ignore();
        return;
    }
    const bool allowed = !delegate_ || !delegate_->answersIsCanPerformDragTransition() ||
                         delegate_->isCanPerformDragTransition(this);
    // Refused: the slot stays the drag's destination with no operation.
    event->setDropAction(allowed ? Qt::CopyAction : Qt::IgnoreAction);
    event->accept();
}

void EffectView::dragEnterEvent(QDragEnterEvent *event)
{
    answerDrag(event);
}

void EffectView::dragMoveEvent(QDragMoveEvent *event)
{
    answerDrag(event);
}

void EffectView::dropEvent(QDropEvent *event)
{
    // Qt delivers a drop whatever the slot answered before: the answer is
    // asked again, so a drop the cell refuses does nothing.
    const bool answered = delegate_ && delegate_->answersTransitionEffectView();
    const bool allowed = !delegate_ || !delegate_->answersIsCanPerformDragTransition() ||
                         delegate_->isCanPerformDragTransition(this);
    if (!event->mimeData()->hasFormat(dragType_) || !answered || !allowed) {
        event->ignore();
        return;
    }
    QPointer<EffectView> self(this);
    isDrag_ = 1;
    selected_ = true;
    delegate_->transitionEffectView_didUpdate(this, event->mimeData());
    if (!self)
        return;
    isDrag_ = 0;
    update();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void EffectView::addAccessibleState(QAccessible::State &state) const
{
    state.selectable = true;
    state.selected = selected_;
}

void EffectView::doAccessibleAction(const QString &name)
{
    if (name != QAccessibleActionInterface::pressAction())
        return;
    if (auto *cell = qobject_cast<TransitionBaseView *>(parentWidget()))
        cell->press(geometry().center());
}

QString EffectView::accessibleFallbackName() const
{
    return toolTip().isEmpty() ? objectName() : toolTip();
}
