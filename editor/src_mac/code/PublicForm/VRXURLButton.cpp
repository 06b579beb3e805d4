/*
 * Turns a button into a web link: a click joins the stored address with the link id and hands the
 * page to the opener shared by all link buttons, or to the desktop's handler when none is set.
 */
#include "VRXURLButton.h"

#include "CommonClass.h"
#include "ProductInfo.h"

#include <QPainter>

namespace {

VRXURLButton::PageOpener pageOpener = nullptr;

// The colour of a link on the skins' dark windows.
const QColor kLinkColor(0x6c, 0xb4, 0xff);

}  // namespace

VRXURLButton::VRXURLButton(QWidget *parent) : VRXButtonBase(parent)
{
    setCursor(Qt::PointingHandCursor);
    setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QAbstractButton::clicked, this, [this] { openPage(); });
}

void VRXURLButton::initURLButtonWithTitle(const QString &address)
{
    address_ = address;
    setTitle(address);
    setToolTip(address);
}

void VRXURLButton::setLinkID(const QString &linkID)
{
    linkID_ = linkID;
}

QString VRXURLButton::pageAddress() const
{
    return ProductInfo::addressWithLinkID(address_, linkID_);
}

bool VRXURLButton::openPage() const
{
    // Worked out at each press, so a later change of address or link id takes effect.
    const QString page = pageAddress();
    if (page.isEmpty())
        return false;
    if (pageOpener)
        return pageOpener(page.toUtf8().constData());
    return CommonClass::openPage(page);
}

void VRXURLButton::setPageOpener(PageOpener opener)
{
    pageOpener = opener;
}

void VRXURLButton::paintEvent(QPaintEvent *event)
{
    // With a border it is painted as an ordinary button; the link drawing below is for the
    // borderless state.
    if (isBordered()) {
        VRXButtonBase::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QFont font = titleFont();
    font.setUnderline(isHovered() || hasFocus());
    painter.setFont(font);
    const VRXAttributedString title = attributedTitle();
    // A valid title colour, such as one from a skin, wins over the default.
    painter.setPen(title.attributes.color.isValid() ? title.attributes.color : kLinkColor);
    painter.drawText(rect(), int(title.attributes.alignment | Qt::TextSingleLine), text());
}
