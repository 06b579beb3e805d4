/*
 * Keeps three things in step: the profiles read from a folder, the one selected, and the menu with
 * one item per profile. Selection changes go through showSelection, which copies the chosen name
 * to the title, tool tip, accessible name and check marks. A user's pick runs from the menu item
 * through pick and setSelProfileByName to the delegate, while a call from code stops at
 * setSelProfileByName. Painting has three routes, chosen in paintEvent: the skin face, the
 * borderless look of paintFlat, or Qt's own button.
 */
#include "VRXProfileButton.h"

#include "ProfileButtonAccessible.h"
#include "VRXPlainWidgets.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

// The picker's accessibility is installed before its menu exists, so no
// interface of Qt's own is cached for the menu first.
QMenu *makeMenu(QWidget *button)
{
    profileaccessible::install();
    return new QMenu(button);
}

}  // namespace

VRXProfileButton::VRXProfileButton(QWidget *parent) : QPushButton(parent), menu_(makeMenu(this))
{
    menu_->setObjectName(QStringLiteral("profileMenu"));
    setMenu(menu_);
}

VRXProfileButton::~VRXProfileButton() = default;

void VRXProfileButton::setName(const QString &name)
{
    setObjectName(name);
    setAccessibleDescription(name);
    menu_->setObjectName(name + QStringLiteral(".menu"));
    menu_->setAccessibleDescription(menu_->objectName());
    // Without a selection the accessible name is the object name, which has just changed.
    showSelection();
}

void VRXProfileButton::setProfilePath(const QString &profilePath, const QString &skinPath, const QString &xmlSavePath)
{
    profilePath_ = profilePath;
    skinPath_ = skinPath;
    xmlSavePath_ = xmlSavePath;
    // The selection survives a reload by name: it moves to the new record of that name, or to none
    // if the folder no longer has one. The delegate is not told.
    const QString current = getSelProfileName();
    profiles_ = profilefile::readProfileFolder(profilePath);
    selected_ = getProfileByName(current);
    // The new items have no check marks until showSelection sets them, so the rebuild comes first.
    rebuildMenu();
    showSelection();
}

void VRXProfileButton::setIsShowTitle(bool show)
{
    showTitle_ = show;
    showSelection();
}

void VRXProfileButton::setBezelStyle(int style)
{
    bezelStyle_ = style;
    // Square bezels (2, 3, 8, 10) draw without rounded corners.
    const bool square = style == 2 || style == 3 || style == 8 || style == 10;
    // This replaces the button's whole style sheet; the other styles clear it.
    setStyleSheet(square ? QStringLiteral("QPushButton { border-radius: 0px; }") : QString());
}

void VRXProfileButton::setBordered(bool bordered)
{
    setFlat(!bordered);
}

void VRXProfileButton::setButtonType(int type)
{
    buttonType_ = type;
    setCheckable(type == 1 || type == 2 || type == 6);
}

bool VRXProfileButton::setSelProfileByName(const QString &name)
{
    profilefile::ProfilePtr profile = getProfileByName(name);
    if (!profile)
        return false;
    selected_ = std::move(profile);
    showSelection();
    return true;
}

std::shared_ptr<const VRXProfileDataInfo> VRXProfileButton::getProfileByName(const QString &name) const
{
    for (const profilefile::ProfilePtr &profile : profiles_)
        if (profile->DisplayName == name)
            return profile;
    return nullptr;
}

QString VRXProfileButton::getSelProfileName() const
{
    return selected_ ? selected_->DisplayName : QString();
}

void VRXProfileButton::rebuildMenu()
{
    menu_->clear();
    for (const profilefile::ProfilePtr &profile : profiles_) {
        auto *item = new VRXMenuItem(profile->DisplayName, menu_);
        item->setName(profile->DisplayName);
        const QString name = profile->DisplayName;
        // The item carries a name rather than a record, so the pick looks the profile up in the
        // current list.
        connect(item, &QAction::triggered, this, [this, name] { pick(name); });
        menu_->addAction(item);
    }
}

void VRXProfileButton::pick(const QString &name)
{
    // A pick pressed by assistive technology leaves the menu open; a click or
    // Return has closed it already.
    if (menu_->isVisible())
        menu_->hide();
    if (!setSelProfileByName(name))
        return;
    // The delegate may reload the picker: keep the record alive for the call.
    const profilefile::ProfilePtr chosen = selected_;
    // The selection is already in place here, so a delegate that asks the picker sees the new
    // profile. The pointer is not owned: whoever set it must clear it before the delegate goes.
    if (delegate_)
        delegate_->OnProfileSelect(chosen);
}

void VRXProfileButton::showSelection()
{
    const QString name = getSelProfileName();
    setText(showTitle_ ? name : QString());
    setToolTip(name);
    setAccessibleName(name.isEmpty() ? objectName() : name);
    // Triggering a checkable item flips its mark, so the marks are all set again: picking the
    // profile already chosen would otherwise leave it unmarked.
    for (QAction *action : menu_->actions()) {
        action->setCheckable(true);
        action->setChecked(action->text() == name);
    }
}

void VRXProfileButton::setSkinImages(const QImage &face, const QImage &hoverPart, const QImage &pressedPart)
{
    face_ = face;
    hoverPart_ = hoverPart;
    pressedPart_ = pressedPart;
    // Makes Qt repaint when the pointer enters or leaves, which the hover part needs.
    setAttribute(Qt::WA_Hover, !face.isNull());
    update();
}

void VRXProfileButton::setTitleColor(const QColor &color)
{
    titleColor_ = color;
    update();
}

void VRXProfileButton::paintEvent(QPaintEvent *event)
{
    if (face_.isNull() && !isFlat()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (face_.isNull()) {
        paintFlat(painter);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.drawImage(rect(), face_);
    const bool pressed = isDown() || menu_->isVisible();
    // Pressed wins over hover. The choice yields a temporary QImage, which the const reference
    // keeps alive to the end of the function.
    const QImage &part = pressed ? pressedPart_ : underMouse() ? hoverPart_ : QImage();
    if (!part.isNull())
        painter.drawImage(QRect(width() - part.width(), 0, part.width(), height()), part);
    constexpr int kTitleInset = 8;
    // The arrow part is as wide as its own images; keep the title clear of it.
    const int arrow = std::max(hoverPart_.width(), pressedPart_.width());
    // At width 200 with an arrow part 20 wide, the title starts at 8 and gets 200 - 8 - 24 = 168
    // pixels.
    const QRect title = rect().adjusted(kTitleInset, 0, -(arrow + kTitleInset / 2), 0);
    painter.setPen(titleColor_.isValid() ? titleColor_ : palette().color(QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, title.width()));
}

void VRXProfileButton::paintFlat(QPainter &painter)
{
    // Without a border the title reads like a label beside it: left aligned,
    // centred in height, in the title colour; the menu's arrow at the right.
    QStyleOption option;
    option.initFrom(this);
    constexpr int kArrowWidth = 12;
    constexpr int kInset = 4;
    // In a 100 by 30 button the arrow's square starts at x 84 and y 9; the title below gets 100 -
    // 4 - 20 = 76 pixels and ends 4 short of it.
    const QRect arrow(width() - kArrowWidth - kInset, (height() - kArrowWidth) / 2, kArrowWidth, kArrowWidth);
    if (isDown() || menu_->isVisible() || underMouse()) {
        QStyleOptionButton panel;
        initStyleOption(&panel);
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &panel, &painter, this);
    }
    const QColor colour = titleColor_.isValid() ? titleColor_ : palette().color(QPalette::WindowText);
    option.rect = arrow;
    // Both roles get the colour, so the arrow takes it whichever of the two the style draws with.
    option.palette.setColor(QPalette::ButtonText, colour);
    option.palette.setColor(QPalette::WindowText, colour);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
    const QRect title = rect().adjusted(kInset, 0, -(kArrowWidth + 2 * kInset), 0);
    painter.setPen(isEnabled() ? colour : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, title.width()));
}
