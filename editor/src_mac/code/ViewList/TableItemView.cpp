/*
 * Builds and runs one cell of a media list, either a regular entry or the add cell, with controls
 * placed by the descriptor, which must be set before either builder runs. Presses and clicks go
 * out to the delegate and the list, while selection and hover decide which buttons show. Each
 * paint first asks the delegate for fresh content and then draws it. A delegate call may destroy
 * the cell, so several handlers watch it through a QPointer.
 */
#include "TableItemView.h"

#include "CheckView.h"
#include "DescriptorValues.h"
#include "ImageInfo.h"
#include "ItemTextField.h"
#include "PictureLoad.h"
#include "TableView.h"
#include "VRXButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

using descriptorvalues::isPositive;
using descriptorvalues::rectFromText;

const QString kImageListID = QStringLiteral("ImageTableView");
// A text field's text until the owner gives it one.
const QString kFieldPlaceholder = QStringLiteral("textField1");

}  // namespace

TableItemView::TableItemView(const QRect &frame, QWidget *parent) : DrogItemView(frame, parent)
{
    setObjectName(QStringLiteral("TableItemView"));
    setAccessibleDescription(objectName());
}

void TableItemView::setSuperViewDelegate(TableView *list)
{
    superViewDelegate_ = list;
}

void TableItemView::setTableImageView(const QImage &image)
{
    tableImage_ = image;
    // The delegate sets the thumbnail from within paintEvent; asking for an update there would
    // schedule another paint, which would call the delegate again, and so on without end.
    if (!painting_)
        update();
}

// The descriptor decides which buttons exist: without a positive frame there is none, so users of
// the pointers must check for null.
VRXButton *TableItemView::makeButton(const ItemButtonSkin &skin, const QString &name, const QString &toolTip,
                                     void (TableItemView::*action)())
{
    const QRectF frame = rectFromText(skin.frame);
    if (!isPositive(frame))
        return nullptr;
    auto *button = new VRXButton(frame.toRect(), this);
    button->setName(name);
    button->setBordered(false);
    button->setNormalImage(skin.image);
    button->setHighlightImage(skin.hightImage);
    button->setToolTip(toolTip);
    connect(button, &VRXButton::clicked, this, action);
    return button;
}

ItemTextField *TableItemView::makeTextField(const QString &frameText, const QString &text, bool visible)
{
    const QRectF frame = rectFromText(frameText);
    if (!isPositive(frame))
        return nullptr;
    auto *field = new ItemTextField(frame.toRect(), text, this);
    // QFont takes only pixel sizes above zero, so otherwise the label's default size stays.
    QFont font = field->font();
    if (defaultInfo_->textFontSize > 0)
        font.setPixelSize(defaultInfo_->textFontSize);
    field->setFont(font);
    field->setVisible(visible);
    return field;
}

// Needs the descriptor and does nothing without it. Call it once per cell, as each call creates
// new child controls and the members keep only the latest.
void TableItemView::initController()
{
    if (!defaultInfo_)
        return;
    const ItemDefaultInfo &info = *defaultInfo_;
    setImgHighlight(info.itemViewHightImage);
    const QRectF box = rectFromText(info.checkBoxFrame);
    if (isPositive(box)) {
        checkView_ = new CheckView(box.toRect(), this);
        checkView_->setImage(info.checkBoxImage);
        checkView_->setImaged(info.checkedBoxImage);
    }
    button1_ = makeButton(info.button1, QStringLiteral("button1"), QString(), &TableItemView::button1Click);
    button2_ = makeButton(info.button2, QStringLiteral("button2"), QString(), &TableItemView::button2Click);
    button3_ = makeButton(info.button3, QStringLiteral("button3"), QString(), &TableItemView::button3Click);
    deleteButton_ = makeButton(info.deleteButton, QStringLiteral("deleteButton"), QStringLiteral("Delete file"),
                               &TableItemView::deleteButtonClick);
    preButton_ = makeButton(info.preButton, QStringLiteral("preButton"), QStringLiteral("Move up"),
                            &TableItemView::preButtonClick);
    nextButton_ = makeButton(info.nextButton, QStringLiteral("nextButton"), QStringLiteral("Move down"),
                             &TableItemView::nextButtonClick);
    textField1_ = makeTextField(info.textFieldFrame1, kFieldPlaceholder, true);
    if (textField1_) {
        textField1_->setObjectName(QStringLiteral("textField1"));
        textField1_->setTextColor(info.textColor);
        textField1_->setAlignment(Qt::AlignCenter);
        textField1_->setTruncatesTail(true);
    }
    textField2_ = makeTextField(info.textFieldFrame2, QStringLiteral("textField2"), false);
    textField3_ = makeTextField(info.textFieldFrame3, QStringLiteral("textField3"), false);
    textField4_ = makeTextField(info.textFieldFrame4, QStringLiteral("textField4"), false);
    refreshButtons();
}

// Does nothing without the descriptor or when the add button already exists, so a second call
// changes nothing.
void TableItemView::initAddView()
{
    if (!defaultInfo_ || addButton_)
        return;
    const ItemDefaultInfo &info = *defaultInfo_;
    const QRectF frame = rectFromText(info.addButton.frame);
    // Zero sizes pass here, unlike in makeButton; only a negative side is refused.
    if (frame.width() < 0 || frame.height() < 0)
        return;
    setObjectName(QStringLiteral("AddItemView"));
    setAccessibleDescription(objectName());
    nodeInfo_.reset();
    addButton_ = new VRXButton(frame.toRect(), this);
    addButton_->setName(QStringLiteral("addButton"));
    addButton_->setAccessibleName(kAddFilesText);
    addButton_->setBordered(false);
    addButton_->setNormalImage(info.addButton.image);
    addButton_->setMoveImage(info.addButton.moveImage);
    addButton_->setHighlightImage(info.addButton.hightImage);
    connect(addButton_, &VRXButton::clicked, this, &TableItemView::addButtonClick);
    // Stays hidden, but its text is what paintEvent compares with kAddFilesText to recognise this
    // cell.
    textField1_ = makeTextField(info.textFieldFrame1, kAddFilesText, false);
    if (textField1_) {
        textField1_->setObjectName(QStringLiteral("textField1"));
        textField1_->setAlignment(Qt::AlignCenter);
        textField1_->setTruncatesTail(true);
    }
}

bool TableItemView::getCheckedItem() const
{
    return checkView_ && checkView_->isSelect();
}

QImage TableItemView::getDragImage() const
{
    if (viewID_ == kImageListID) {
        // A node that is missing or not an ImageInfo gives a null image, on which
        // TableView::mouseDragged gives up the drag.
        const auto picture = std::dynamic_pointer_cast<ImageInfo>(nodeInfo_);
        return picture ? picture->image : QImage();
    }
    return tableImage_;
}

void TableItemView::setIsSelect(bool selected)
{
    // The base class takes the new state first, because refreshButtons reads it back.
    DrogItemView::setIsSelect(selected);
    refreshButtons();
}

void TableItemView::setIsMoveClick(bool over)
{
    DrogItemView::setIsMoveClick(over);
    refreshButtons();
}

void TableItemView::refreshButtons()
{
    const bool shown = isSelect() || isMoveClick();
    for (VRXButton *button : {button1_, button2_, button3_, preButton_, nextButton_, deleteButton_})
        if (button)
            button->setVisible(shown);
}

// The delegate hears of the click before the cell is selected; the move buttons do it the other
// way round.
void TableItemView::customButtonClick(int index)
{
    QPointer<TableItemView> self(this);
    if (TableViewDelegate *d = delegate())
        d->tableItemViewButtonClick(this, nodeInfo_, index);
    if (self)
        setSelectView();
}

void TableItemView::preButtonClick()
{
    QPointer<TableItemView> self(this);
    setSelectView();
    if (TableViewDelegate *d = delegate(); self && d)
        d->preButtonClick(this);
}

void TableItemView::nextButtonClick()
{
    QPointer<TableItemView> self(this);
    setSelectView();
    if (TableViewDelegate *d = delegate(); self && d)
        d->nextButtonClick(this);
}

void TableItemView::deleteButtonClick()
{
    // No list is set for the add cell, and the QPointer turns null once the list is gone.
    if (superViewDelegate_)
        superViewDelegate_->deleteButtonClick(this);
}

void TableItemView::addButtonClick()
{
    if (TableViewDelegate *d = delegate())
        d->tableItemViewAddButtonClick(this);
}

void TableItemView::leftPress(const QPointF &point, int clicks)
{
    QPointer<TableItemView> self(this);
    if (TableViewDelegate *d = delegate())
        d->selectTableListItem(this, nodeInfo_);
    if (self)
        passPressToList(point, clicks);
}

// The delegate can get two calls for one press: one from the list, naming the list, and one from
// here, naming the cell, which has been selected in between.
void TableItemView::rightPress(QMouseEvent *event)
{
    QPointer<TableItemView> self(this);
    if (TableView *holder = list())
        holder->rightMouseDown(event);
    if (!self)
        return;
    setSelectView();
    if (TableViewDelegate *d = delegate(); self && d)
        d->tableViewRightMouseDownClick(this, event);
}

void TableItemView::draggedTo(const QPointF &point)
{
    // The list compares drag points with a press point kept in its own coordinates, so the cell's
    // point is converted.
    if (TableView *holder = list())
        holder->mouseDragged(mapTo(holder, point));
}

void TableItemView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        leftPress(event->position(), 1);
    else if (event->button() == Qt::RightButton)
        rightPress(event);
}

// Qt sends this in place of the second press event, so the press is passed on from here with a
// count of two.
void TableItemView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        leftPress(event->position(), 2);
    else if (event->button() == Qt::RightButton)
        rightPress(event);
}

void TableItemView::mouseMoveEvent(QMouseEvent *event)
{
    // For a move event button() is always NoButton; the held buttons are in buttons().
    if (event->buttons() & Qt::LeftButton)
        draggedTo(event->position());
}

void TableItemView::enterEvent(QEnterEvent *)
{
    if (isMoveClick())
        return;
    setIsMoveClick(true);
    update();
}

void TableItemView::leaveEvent(QEvent *)
{
    if (!isMoveClick())
        return;
    QPointer<TableItemView> self(this);
    // This clears the hover of all the list's cells, but only in a list grown tall enough, so the
    // cell still clears its own below.
    if (superViewDelegate_)
        superViewDelegate_->refreshMoveView();
    if (!self)
        return;
    setIsMoveClick(false);
    update();
}

void TableItemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawStateImage(painter);
    // The delegate refreshes the cell's content before it is drawn; the flag keeps
    // setTableImageView from asking for another paint meanwhile.
    painting_ = true;
    if (TableViewDelegate *d = delegate())
        d->reloadTableListData(this, nodeInfo_);
    painting_ = false;
    if (!defaultInfo_)
        return;
    if (!tableImage_.isNull())
        painter.drawImage(pictureload::fittedRect(rectFromText(defaultInfo_->fameImageRect), tableImage_.size()),
                          tableImage_);
    const bool addCell = textField1_ && textField1_->text() == kAddFilesText;
    if (isMoveClick() && !isSelect() && !addCell && !defaultInfo_->itemViewMoveImage.isNull())
        painter.drawImage(QRectF(rect()), defaultInfo_->itemViewMoveImage);
    // Applied after the delegate's call, so the descriptor's colour replaces one the delegate may
    // have set.
    if (textField1_)
        textField1_->setTextColor(defaultInfo_->textColor);
    refreshButtons();
}

// Takes the first that has something to say: the first label's text, unless it is still the
// placeholder, then the tooltip, then the object name.
QString TableItemView::accessibleFallbackName() const
{
    if (textField1_ && !textField1_->text().isEmpty() && textField1_->text() != kFieldPlaceholder)
        return textField1_->text();
    if (!toolTip().isEmpty())
        return toolTip();
    return objectName();
}
