#pragma once
// Keeps a window's skin current: after a skin-change notification (by
// default the local "skinDidChange") the window's form is applied again,
// with the skin table reloaded, at the window's next showing (dialogs) or at
// once (the Basic editor's main window). Made by follow(); a child of the
// window, so it goes with it. Main thread only.
#include "UISkinAction.h"

#include <QObject>
#include <QPointer>

class QWidget;

class SkinChangeFollower : public QObject {
    Q_OBJECT
public:
    enum class When { NextShowing, AtOnce };

    // Starts following `notification` for the window; the follower.
    static SkinChangeFollower *follow(QWidget *window, When when = When::NextShowing,
                                      const QString &notification = VRXSkinDidChange);

    // Whether a skin change waits for the next showing.
    bool isPending() const { return pending_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SkinChangeFollower(QWidget *window, When when);
    void skinChanged();
    void reskin();

    QPointer<QWidget> window_;
    When when_;
    bool pending_ = false;
};
