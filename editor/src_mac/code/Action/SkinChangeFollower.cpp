/*
 * A notification either re-skins the window straight away or sets a flag that the window's next
 * Show event clears, so several changes before that showing cost one reload.
 */
#include "SkinChangeFollower.h"

#include "LoadSkinAction.h"
#include "NotificationCenter.h"

#include <QEvent>
#include <QWidget>

SkinChangeFollower::SkinChangeFollower(QWidget *window, When when) : QObject(window), window_(window), when_(when)
{
    window->installEventFilter(this);
}

SkinChangeFollower *SkinChangeFollower::follow(QWidget *window, When when, const QString &notification)
{
    if (!window)
        return nullptr;
    auto *follower = new SkinChangeFollower(window, when);
    notifications::NotificationCenter::defaultCenter().addObserver(
        follower, notification, [follower](const notifications::Notification &) { follower->skinChanged(); });
    return follower;
}

void SkinChangeFollower::skinChanged()
{
    if (when_ == When::AtOnce)
        reskin();
    else
        pending_ = true;
}

void SkinChangeFollower::reskin()
{
    // Cleared before the form is applied, so a Show event raised during that work does not start a
    // second pass.
    pending_ = false;
    if (!window_)
        return;
    UISkinAction::reloadSkinXml();
    LoadSkinAction::loadFormXmlInfo(window_);
}

bool SkinChangeFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Show && pending_)
        reskin();
    // The event is passed on, so re-skinning never swallows the window's own Show.
    return QObject::eventFilter(watched, event);
}
