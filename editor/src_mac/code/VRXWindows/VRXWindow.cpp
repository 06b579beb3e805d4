/*
 * Joins a title bar and a content widget into one frameless window. layoutParts() places both
 * after a resize, a new bar height or a content placement. The title values are stored here and
 * the frame reads them back when it paints or places its button. Focus changes arrive from the
 * whole application, are narrowed to this window and end in firstResponder(), which tells the
 * delegate.
 */
#include "VRXWindow.h"

#include "DragDrop.h"
#include "KAThemeFrame.h"
#include "WindowEventFilter.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QUndoStack>

VRXWindow::VRXWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), VRXComponent(this),
      frame_(new KAThemeFrame(this)), content_(new QWidget(this)), undoStack_(new QUndoStack(this))
{
    WindowEventFilter::ensureInstalled();
    // The rounded title-bar corners show what lies behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    content_->setObjectName(QStringLiteral("contentView"));
    // A dragged entry let go over the title bar is still in the window.
    content_->setProperty(dragdrop::kContentAreaProperty, true);
    QPalette p = palette();
    p.setColor(QPalette::Window, contentFill());
    p.setColor(QPalette::WindowText, QColor(0xe6, 0xe7, 0xea));
    setPalette(p);
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        focusConnection_ =
            connect(app, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
    layoutParts();
}

VRXWindow::~VRXWindow()
{
    // Focus moves while the children go: this is no longer a VRXWindow then.
    disconnect(focusConnection_);
}

QColor VRXWindow::contentFill()
{
    return QColor::fromRgbF(0.13f, 0.13f, 0.13f, 1.0f);
}

void VRXWindow::setTitleBarImage(const QImage &image)
{
    titleBarImage_ = image;
    frame_->update();
}

void VRXWindow::setTitleColor(const QColor &color)
{
    titleColor_ = color;
    frame_->update();
}

void VRXWindow::setButtonDistance(int distance)
{
    buttonDistance_ = distance;
    frame_->layoutButtons();
}

void VRXWindow::setTitleDistance(int distance)
{
    titleDistance_ = distance;
    // The title is only painted, so a repaint is enough; the close button is a child widget and
    // has to be moved instead.
    frame_->update();
}

void VRXWindow::setTitleBarHeight(int height)
{
    titleBarHeight_ = std::max(0, height);
    layoutParts();
}

void VRXWindow::setContentGeometry(const QRect &rect)
{
    // With a 22-point bar, a content rectangle at (100, 100) of 640 x 480 puts the window at (100,
    // 78) with 640 x 502.
    setGeometry(rect.x(), rect.y() - titleBarHeight_, rect.width(), rect.height() + titleBarHeight_);
    // A hidden window gets its resize event only when shown.
    layoutParts();
}

QRect VRXWindow::contentGeometry() const
{
    const QRect g = geometry();
    return QRect(g.x(), g.y() + titleBarHeight_, g.width(), std::max(0, g.height() - titleBarHeight_));
}

QObject *VRXWindow::firstResponder()
{
    QObject *responder = focusWidget();
    if (!responder)
        responder = this;
    if (VRXWindowDelegate *d = delegate_.get())
        d->windowResponder(responder);
    return responder;
}

void VRXWindow::focusMoved(QWidget *now)
{
    // The widget is null when no widget of the application has the focus any more; nothing is
    // reported then.
    if (now && now->window() == this)
        firstResponder();
}

void VRXWindow::layoutParts()
{
    // A window lower than its bar gives all its height to the bar: 10 points with a 22-point bar
    // leave a content height of 0, not -12.
    const int bar = std::min(titleBarHeight_, height());
    frame_->setGeometry(0, 0, width(), bar);
    content_->setGeometry(0, bar, width(), height() - bar);
    frame_->layoutButtons();
}

void VRXWindow::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void VRXWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The window is translucent, so an unfilled content area would show what lies behind it.
    painter.fillRect(content_->geometry(), contentFill());
}

bool VRXWindow::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::WindowTitleChange:
        refreshAccessibleName();
        frame_->update();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}
