/*
 * Draws a two-image tick box and shares its mouse input with the cell that holds it. Mouse and
 * accessibility presses meet in press(), which informs the cell before it inverts the tick; drags
 * are passed to the cell alone.
 */
#include "CheckView.h"

#include "TableItemView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

CheckView::CheckView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    vrxaccessible::installFactory();
    setGeometry(frame);
    setObjectName(QStringLiteral("checkView"));
    setAccessibleDescription(objectName());
}

void CheckView::setIsSelect(bool ticked)
{
    isSelect_ = ticked;
    update();
}

void CheckView::press(const QPointF &point)
{
    // The cell's press runs code that may delete this box, so the tick is touched only if the
    // guard still holds. The state is read after that call, so the box inverts whatever the cell
    // left.
    QPointer<CheckView> self(this);
    if (auto *cell = qobject_cast<TableItemView *>(parentWidget()))
        cell->leftPressAt(mapToParent(point), 1);
    if (self)
        setIsSelect(!isSelect_);
}

void CheckView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // An ignored press travels on to the parent, so the cell can handle other buttons itself.
        event->ignore();
        return;
    }
    press(event->position());
}

void CheckView::mouseMoveEvent(QMouseEvent *event)
{
    // A drag begun on the box drags its cell.
    if (auto *cell = qobject_cast<TableItemView *>(parentWidget()); cell && (event->buttons() & Qt::LeftButton))
        cell->draggedTo(mapToParent(event->position()));
}

void CheckView::paintEvent(QPaintEvent *)
{
    const QImage &shown = isSelect_ ? image_ : imaged_;
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QRectF(rect()), shown);
}

void CheckView::addAccessibleState(QAccessible::State &state) const
{
    state.checkable = true;
    state.checked = isSelect_;
}

void CheckView::doAccessibleAction(const QString &name)
{
    if (name == QAccessibleActionInterface::pressAction())
        press(QPointF(width() / 2.0, height() / 2.0));
}
