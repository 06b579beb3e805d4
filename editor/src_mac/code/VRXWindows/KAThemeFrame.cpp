#include "KAThemeFrame.h"

#include "BezierPathRounded.h"
#include "VRXWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace {

// Pixel size of the title text.
constexpr int kTitlePixelSize = 13;

// The close button: the skin's images when it has them, else a small round
// dot that shows its cross while the pointer is over it.
class CloseButton : public VRXButton {
public:
    explicit CloseButton(QWidget *parent) : VRXButton(parent)
    {
        setName(QStringLiteral("closeButton"));
        setToolTip(QObject::tr("Close"));
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!currentImage().isNull()) {
            VRXButton::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF dot = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const State state = visualState();
        QColor fill(0x5a, 0x5d, 0x64);
        if (state == State::Hover)
            fill = QColor(0xe0, 0x5a, 0x4f);
        else if (state == State::Pressed)
            fill = QColor(0xb8, 0x45, 0x3c);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(dot);
        if (state == State::Hover || state == State::Pressed) {
            const QRectF cross = dot.adjusted(dot.width() * 0.32, dot.height() * 0.32, -dot.width() * 0.32,
                                              -dot.height() * 0.32);
            painter.setPen(QPen(QColor(0x3a, 0x10, 0x0c), 1.3, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(cross.topLeft(), cross.bottomRight());
            painter.drawLine(cross.topRight(), cross.bottomLeft());
        }
    }
};

}  // namespace

KAThemeFrame::KAThemeFrame(VRXWindow *window)
    : QWidget(window), window_(window), closeButton_(new CloseButton(this))
{
    vrxaccessible::installFactory();
    setObjectName(QStringLiteral("titleBar"));
    connect(closeButton_, &QAbstractButton::clicked, window, &QWidget::close);
}

QString KAThemeFrame::accessibleFallbackName() const
{
    return window_->windowTitle().isEmpty() ? window_->getName() : window_->windowTitle();
}

void KAThemeFrame::layoutButtons()
{
    const int x = window_->buttonDistance() != 0 ? window_->buttonDistance() : kCloseButtonX;
    const int bar = window_->titleBarHeight();
    const int size = std::min(kCloseButtonSize, bar);
    closeButton_->setGeometry(x, (bar - size) / 2, size, size);
}

QPainterPath KAThemeFrame::outline() const
{
    // The helper names corners as seen with y up: in this y-down widget the
    // top corners are those of bits 2 and 8.
    return bezierPathWithRoundedRect(QRectF(rect()), kCornerRadius, kCornerMinXMinY | kCornerMaxXMinY);
}

QRect KAThemeFrame::titleRect() const
{
    // The window's size, not the bar's: a hidden window lays out its bar
    // only when it is shown.
    const int w = window_->width(), h = window_->titleBarHeight();
    if (window_->titleDistance() != 0)
        return QRect(window_->titleDistance(), 0, std::max(0, w - window_->titleDistance()), h);
    // Centred, clear of the close button on either side.
    const int inset = closeButton_->geometry().right() + 8;
    return QRect(inset, 0, std::max(0, w - 2 * inset), h);
}

QColor KAThemeFrame::effectiveTitleColor() const
{
    return window_->titleColor().isValid() ? window_->titleColor() : QColor::fromRgbF(0.75f, 0.75f, 0.75f, 1.0f);
}

void KAThemeFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole bar starts transparent; only the rounded outline is drawn.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPainterPath shape = outline();
    painter.setClipPath(shape);
    const QImage image = window_->titleBarImage();
    if (!image.isNull()) {
        painter.drawImage(QPointF(0, 0), image);
    } else {
        QLinearGradient bar(0, 0, 0, height());
        bar.setColorAt(0, QColor(0x3a, 0x3b, 0x3f));
        bar.setColorAt(1, QColor(0x2c, 0x2d, 0x31));
        painter.fillPath(shape, bar);
        painter.fillRect(QRectF(0, height() - 1, width(), 1), QColor(0x18, 0x18, 0x1a));
    }
    QFont titleFont = font();
    titleFont.setPixelSize(kTitlePixelSize);
    painter.setFont(titleFont);
    painter.setPen(effectiveTitleColor());
    const Qt::Alignment align = window_->titleDistance() != 0 ? Qt::AlignLeft : Qt::AlignHCenter;
    painter.drawText(titleRect(), int(align | Qt::AlignVCenter | Qt::TextSingleLine),
                     painter.fontMetrics().elidedText(window_->windowTitle(), Qt::ElideRight, titleRect().width()));
}

void KAThemeFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The window manager moves the window where it can; elsewhere (no
    // window manager, offscreen) the bar moves it itself.
    QWindow *handle = window_->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    dragging_ = true;
    pressGlobal_ = event->globalPosition();
    pressWindowPos_ = window_->pos();
}

void KAThemeFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_)
        return;
    const QPointF delta = event->globalPosition() - pressGlobal_;
    window_->move(pressWindowPos_ + delta.toPoint());
}

void KAThemeFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
}
