/*
 * Draws one grid cell and turns clicks on it and its buttons into calls on its list and delegate.
 * The descriptor must be set before initButton, which takes the frame images and creates the
 * buttons; afterwards selection and pointer changes go through updateButtons to show or hide them.
 * Each paint first lets the delegate refresh the cell, then draws from the stored state. List and
 * delegate calls can destroy the cell, so several handlers watch themselves through a QPointer
 * before going on.
 */
#include "ImageItemView.h"

#include "BezierPathRounded.h"
#include "DragDrop.h"
#include "ImageItemButton.h"
#include "NotificationCenter.h"
#include "VRXViewList.h"
#include "VRXViewListDelegate.h"
#include "VRXViewListInfo.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The selection and hover fill: a blue over the picture and texts, at the
// alpha of the state.
constexpr double kFillRed = 0.1, kFillGreen = 0.1, kFillBlue = 0.9;
constexpr double kSelectedAlpha = 0.6;
constexpr double kHoverAlpha = 0.4;

// A button rectangle of the descriptor, when it has width and height.
std::optional<QRect> buttonRect(const QString &text)
{
    const QRectF r = VRXViewListInfo::rectOf(text);
    // No rectangle means no button: initButton skips the entry and its pointer stays null.
    if (!(r.width() > 0 && r.height() > 0))
        return std::nullopt;
    return r.toRect();
}

QFont systemFontOfSize(int pixels)
{
    QFont font = QApplication::font();
    // Qt accepts only pixel sizes above 0, hence the floor of 1.
    font.setPixelSize(std::max(1, pixels));
    return font;
}

}  // namespace

ImageItemView::ImageItemView(const QRect &frame, QWidget *parent) : ImagePoint(frame, parent)
{
    setMouseTracking(true);
}

ImageItemView::~ImageItemView() = default;

void ImageItemView::setImageNormalName(const QString &path)
{
    imageNormalName_ = path;
    QImageReader reader(path);
    // The path is kept even when reading fails; the null image then makes paintEvent leave the
    // picture out.
    setImageNormal(reader.read());
}

void ImageItemView::setImageNormal(const QImage &image)
{
    imageNormal_ = image;
    update();
}

void ImageItemView::setFrameImage(const QImage &image)
{
    frameImage_ = image;
    update();
}

void ImageItemView::setFrameMoveImage(const QImage &image)
{
    frameMoveImage_ = image;
    update();
}

void ImageItemView::setFrameHightImage(const QImage &image)
{
    frameHightImage_ = image;
    update();
}

void ImageItemView::setIsShowButton(bool show)
{
    isShowButton_ = show;
    updateButtons();
}

void ImageItemView::setIsMoveClick(bool over)
{
    // Only the buttons follow at once. The frame image and fill change with the next paint, which
    // enterEvent and leaveEvent request themselves.
    isMoveClick_ = over;
    updateButtons();
}

void ImageItemView::setViewNum(const QString &text)
{
    viewNum_ = text;
    update();
}

void ImageItemView::setTitle(const QString &title)
{
    title_ = title;
    update();
}

void ImageItemView::setSuperViewDelegate(VRXViewList *list)
{
    // Held in a QPointer, so it reads as null once the list is destroyed; the button actions test
    // for that.
    superViewDelegate_ = list;
}

VRXViewList *ImageItemView::superViewDelegate() const
{
    return superViewDelegate_.data();
}

void ImageItemView::initButton()
{
    if (!viewListInfo_)
        return;
    const VRXViewListInfo &info = *viewListInfo_;
    frameImage_ = info.frameImage;
    frameHightImage_ = info.frameHightImage;
    frameMoveImage_ = info.frameMoveImage;

    // The button member is held by reference, so assigning plan.button in the loop fills the
    // cell's own pointer. The frames and images refer into the descriptor and are used only during
    // this call.
    struct ButtonPlan {
        ImageItemButton *&button;
        const char *name;
        const QString &frame;
        const QImage &image;
        const QImage &pressed;
        QString toolTip;
        void (ImageItemView::*action)();
    };
    const ButtonPlan plans[] = {
        {button_, "button", info.buttonFrame, info.buttonImage, info.buttonHightImage, info.buttonToolTip,
         &ImageItemView::buttonClick},
        {deleteButton_, "deleteButton", info.deleteButtonFrame, info.deleteButtonImage, info.deleteButtonHightImage,
         QStringLiteral("Delete file"), &ImageItemView::deleteButtonClick},
        {preButton_, "preButton", info.preButtonFrame, info.preButtonImage, info.preButtonHightImage,
         QStringLiteral("Move up"), &ImageItemView::preButtonClick},
        {nextButton_, "nextButton", info.nextButtonFrame, info.nextButtonImage, info.nextButtonHightImage,
         QStringLiteral("Move down"), &ImageItemView::nextButtonClick},
    };
    for (const ButtonPlan &plan : plans) {
        const std::optional<QRect> frame = buttonRect(plan.frame);
        // An existing button is left as it is, so a repeated call makes no duplicates, though it
        // does take the frame images afresh.
        if (!frame || plan.button)
            continue;
        auto *button = new ImageItemButton(QString::fromLatin1(plan.name), *frame, this);
        button->hide();
        button->setToolTipText(plan.toolTip);
        button->setImage(plan.image);
        button->setAlternateImage(plan.pressed);
        connect(button, &QAbstractButton::clicked, this, plan.action);
        plan.button = button;
    }
    updateButtons();
}

void ImageItemView::setAmFrame(const QRect &frame, bool immediate)
{
    dragdrop::SetFrameAnimated(this, frame, immediate);
}

void ImageItemView::setSelectView()
{
    if (selected())
        return;
    clickSelect();
}

void ImageItemView::buttonClick()
{
    // The button takes no further press until the post has returned.
    if (button_)
        button_->setEnabled(false);
    notifications::NotificationCenter::defaultCenter().postNotificationImmediately(
        notifications::Notification(QString::fromLatin1(kButtonClickNotification)));
    if (button_)
        button_->setEnabled(true);
}

void ImageItemView::deleteButtonClick()
{
    // The cell becomes the selection before its list hears of the click, so the list can act on
    // the selected cell. The selection goes through the parent list, the click through
    // superViewDelegate. The call to the list comes last, and no member is used after it.
    setSelectView();
    if (VRXViewList *owner = superViewDelegate())
        owner->imageItemViewDeleteButtonClick(this);
}

void ImageItemView::preButtonClick()
{
    setSelectView();
    if (VRXViewList *owner = superViewDelegate())
        owner->imageItemViewPreButtonClick(this);
}

void ImageItemView::nextButtonClick()
{
    setSelectView();
    if (VRXViewList *owner = superViewDelegate())
        owner->imageItemViewNextButtonClick(this);
}

void ImageItemView::mouseDown(QMouseEvent *event, int clickCount)
{
    // The base handler runs the list's press and selection code, which may delete this cell; the
    // pointer is tested before any member is read. A count of 2 comes from mouseDoubleClickEvent,
    // so the cell is selected before the delegate hears of the double click.
    QPointer<ImageItemView> self(this);
    ImagePoint::mouseDown(event, clickCount);
    if (self && clickCount == 2 && delegate_)
        delegate_->VRXViewListDoubleClickInView(this);
}

void ImageItemView::rightMouseDown(QMouseEvent *event)
{
    QPointer<ImageItemView> self(this);
    ImagePoint::rightMouseDown(event);
    if (!self)
        return;
    // The base handler only informs the list, so the selection is made here, ahead of the
    // delegate's call. It runs list code as well, which is why self is tested a second time.
    setSelectView();
    if (self && delegate_)
        delegate_->VRXViewListRightMouseDownClick(this, event);
}

void ImageItemView::selectionChanged()
{
    // Runs only on a real change, since setSelected returns early for an equal value.
    updateButtons();
    update();
}

void ImageItemView::enterEvent(QEnterEvent *)
{
    if (!isMoveClick_) {
        setIsMoveClick(true);
        update();
    }
}

void ImageItemView::leaveEvent(QEvent *)
{
    if (!isMoveClick_)
        return;
    QPointer<ImageItemView> self(this);
    // The list is told while this cell still counts as the one under the pointer; the flag is
    // cleared afterwards, if the cell still exists.
    if (VRXViewList *owner = superViewDelegate())
        owner->refreshMoveClick();
    if (!self)
        return;
    setIsMoveClick(false);
    update();
}

void ImageItemView::updateButtons()
{
    // The delete, move-up and move-down buttons show on the selected cell and
    // on the cell under the pointer; the action button on the selected cell,
    // and on the cell under the pointer only with the list's show-button flag.
    const bool shown = selected() || isMoveClick_;
    for (ImageItemButton *b : {deleteButton_, preButton_, nextButton_})
        if (b)
            b->setVisible(shown);
    // Under the pointer the flag alone decides: a selected cell with isShowButton_ false hides its
    // action button while the pointer is over it, and shows it again when the pointer leaves.
    if (button_)
        button_->setVisible(isMoveClick_ ? isShowButton_ : selected());
}

void ImageItemView::fill(QPainter &painter, double alpha) const
{
    // Needs a descriptor; paintEvent returns before this point without one. A negative radius
    // counts as 0, giving square corners.
    const float radius = float(std::max(0, viewListInfo_->itemViewRadius));
    // The same outline twice, as the platform darkens a fill; under the
    // odd-even rule the two copies would cancel out.
    QPainterPath path = bezierPathWithRoundedRect(QRectF(rect()), radius);
    appendBezierPathWithRoundedRect(path, QRectF(rect()), radius);
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, QColor::fromRgbF(kFillRed, kFillGreen, kFillBlue, alpha));
}

void ImageItemView::makeTitleField()
{
    const QRectF area = VRXViewListInfo::rectOf(viewListInfo_->viewTitleFrame);
    // The field is made once; while the title is empty or its area has no size, later paints try
    // again.
    if (title_.isEmpty() || !(area.width() > 0 && area.height() > 0) || titleField_)
        return;
    const QFont font = systemFontOfSize(VRXViewListInfo::fontSizeOr9(viewListInfo_->viewTitleFontSize));
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(title_);
    // Centred by a left inset when it is narrower than its area; a long
    // title keeps the area's origin, is narrowed by the area's x and cut at
    // the tail.
    QRectF frame(area.x(), area.y(), area.width(), metrics.height());
    // With an area at x = 5, 100 wide, a 40 pixel title gets inset 30 and width 70, measured from
    // the cell's left edge, not the area's. A 120 pixel title gives -10, so it stays at x = 5 with
    // width 95. A difference below 2 truncates to 0 and is treated like a long title.
    const int inset = int(std::trunc((area.width() - textWidth) / 2));
    if (inset > 0) {
        // setX moves the left edge and keeps the right one, so the width has to be set after it.
        frame.setX(inset);
        frame.setWidth(area.width() - inset);
    } else {
        frame.setWidth(area.width() - area.x());
    }
    titleField_ = new QLabel(this);
    titleField_->setObjectName(QStringLiteral("titleField"));
    titleField_->setFont(font);
    titleField_->setGeometry(frame.toRect());
    titleField_->setText(metrics.elidedText(title_, Qt::ElideRight, std::max<qreal>(0, frame.width())));
    // The label may show a shortened text; assistive tools still get the whole title.
    titleField_->setAccessibleName(title_);
    QPalette palette = titleField_->palette();
    const QColor colour = viewListInfo_->viewTitleColor.isValid() ? viewListInfo_->viewTitleColor : QColor(Qt::black);
    palette.setColor(QPalette::WindowText, colour);
    titleField_->setPalette(palette);
    // Presses on the title pass through to the cell, which handles selection and dragging.
    titleField_->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleField_->show();
}

void ImageItemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    // Selection wins over the pointer, as it does for the fill below.
    const QImage &frame = selected() ? frameHightImage_ : isMoveClick_ ? frameMoveImage_ : frameImage_;
    if (!frame.isNull())
        painter.drawImage(bounds, frame);

    QPointer<ImageItemView> self(this);
    if (delegate_)
        delegate_->reloadViewListData(this, nodeInfo());
    if (!self)
        return;
    // A cell without a descriptor shows its frame image only.
    if (!viewListInfo_)
        return;
    const VRXViewListInfo &info = *viewListInfo_;

    const QRectF pictureArea = VRXViewListInfo::rectOf(info.imageItemViewFrame);
    if (!imageNormal_.isNull() && !pictureArea.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(pictureArea, imageNormal_);
    }

    const QRectF numberArea = VRXViewListInfo::rectOf(info.viewNumFrame);
    if (!viewNum_.isEmpty() && numberArea.width() > 0 && numberArea.height() > 0) {
        const QFont font = systemFontOfSize(VRXViewListInfo::fontSizeOr9(info.viewNumFontSize));
        painter.setFont(font);
        painter.setPen(info.viewNumColor.isValid() ? info.viewNumColor : QColor(Qt::black));
        // The area's width only has to be positive; the text is drawn at its measured width and is
        // not cut.
        const double width = QFontMetricsF(font).horizontalAdvance(viewNum_);
        painter.drawText(QRectF(numberArea.topLeft(), QSizeF(width, numberArea.height())),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, viewNum_);
    }

    // The label is a child widget and paints after the cell, so the title lies above the fill,
    // while the picture and number lie under it.
    makeTitleField();

    if (info.isShowPath != 0) {
        if (selected())
            fill(painter, kSelectedAlpha);
        else if (isMoveClick_)
            fill(painter, kHoverAlpha);
    }
}
