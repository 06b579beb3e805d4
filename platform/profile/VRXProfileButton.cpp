#include "VRXProfileButton.h"

#include "VRXPlainWidgets.h"

#include <QMenu>

VRXProfileButton::VRXProfileButton(QWidget *parent) : QPushButton(parent), menu_(new QMenu(this))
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
    showSelection();
}

void VRXProfileButton::setProfilePath(const QString &profilePath, const QString &skinPath, const QString &xmlSavePath)
{
    profilePath_ = profilePath;
    skinPath_ = skinPath;
    xmlSavePath_ = xmlSavePath;
    const QString current = getSelProfileName();
    profiles_ = profilefile::readProfileFolder(profilePath);
    selected_ = getProfileByName(current);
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
        connect(item, &QAction::triggered, this, [this, name] { pick(name); });
        menu_->addAction(item);
    }
}

void VRXProfileButton::pick(const QString &name)
{
    if (!setSelProfileByName(name))
        return;
    // The delegate may reload the picker: keep the record alive for the call.
    const profilefile::ProfilePtr chosen = selected_;
    if (delegate_)
        delegate_->OnProfileSelect(chosen);
}

void VRXProfileButton::showSelection()
{
    const QString name = getSelProfileName();
    setText(showTitle_ ? name : QString());
    setToolTip(name);
    setAccessibleName(name.isEmpty() ? objectName() : name);
    for (QAction *action : menu_->actions()) {
        action->setCheckable(true);
        action->setChecked(action->text() == name);
    }
}
