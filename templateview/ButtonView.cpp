/*
 * Draws a category button from up to three images and a title. The setters here store a value and
 * ask for a repaint, the enter and leave handlers keep the pointer flag, and paintEvent picks the
 * image from that flag and the inherited expand().
 */
#include "ButtonView.h"

#include "VRXViewListInfo.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

ButtonView::ButtonView(const QRect &frame, QWidget *parent) : ButtonPoint(frame, parent), viewRect_(frame) {}

ButtonView::~ButtonView() = default;

void ButtonView::setTitle(const QString &title)
{
    title_ = title;
    update();
}

void ButtonView::setImageNormal(const QImage &image)
{
    imageNormal_ = image;
    update();
}

void ButtonView::setImageMove(const QImage &image)
{
    imageMove_ = image;
    update();
}

void ButtonView::setImageHighlight(const QImage &image)
{
    imageHighlight_ = image;
    update();
}

void ButtonView::setViewListInfo(std::shared_ptr<VRXViewListInfo> info)
{
    viewListInfo_ = std::move(info);
    update();
}

void ButtonView::enterEvent(QEnterEvent *)
{
    if (!isMoveClick_) {
        isMoveClick_ = true;
        update();
    }
}

void ButtonView::leaveEvent(QEvent *)
{
    if (isMoveClick_) {
        isMoveClick_ = false;
        update();
    }
}

void ButtonView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A collapsed button shows the normal image even under the pointer.
    const QImage &state = !expand() ? imageNormal_ : isMoveClick_ ? imageMove_ : imageHighlight_;
    // A state without an image falls back to the normal one; if that is null too, only the title
    // is drawn.
    const QImage &shown = state.isNull() ? imageNormal_ : state;
    if (!shown.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), shown);
    }
    if (title_.isEmpty())
        return;
    QFont font = QApplication::font();
    int size = viewListInfo_ ? viewListInfo_->templateNameFontSize : 0;
    font.setPixelSize(VRXViewListInfo::fontSizeOr9(size));
    const QColor colour = viewListInfo_ && viewListInfo_->templateNameColor.isValid()
                              ? viewListInfo_->templateNameColor
                              : QColor(Qt::black);
    QRectF area = viewListInfo_ ? VRXViewListInfo::rectOf(viewListInfo_->templateNameRect) : QRectF();
    // The descriptor's area gives the origin and height only. Its width becomes the text's own, so
    // a long title runs on past the area instead of being wrapped or cut.
    area.setWidth(QFontMetricsF(font).horizontalAdvance(title_));
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, title_);
}
