#pragma once
// A link button: titled with a web address and drawn as a link (no border
// once setBordered(false)). A press (mouse, Space or the accessibility
// "Press") opens its address by the help rule, "address#from=linkID" when
// it has a link id, through the application's page opener: each
// application hands its UIAction::openOnePage to setPageOpener at start;
// until then the desktop's handler opens it. Main thread only.
#include "VRXButtonBase.h"

class VRXURLButton : public VRXButtonBase {
    Q_OBJECT
public:
    using PageOpener = bool (*)(const char *address);

    explicit VRXURLButton(QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::URLButton; }
    QAccessible::Role accessibleRole() const override { return QAccessible::Link; }

    // Makes the button a link to `address`, which is also its title.
    void initURLButtonWithTitle(const QString &address);
    void setLinkID(const QString &linkID);
    QString linkID() const { return linkID_; }
    QString address() const { return address_; }
    // What a press opens.
    QString pageAddress() const;
    // Opens pageAddress(); false for an empty address or when the opener fails.
    bool openPage() const;

    // The opener every link button uses (null: the desktop's handler).
    static void setPageOpener(PageOpener opener);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString address_;
    QString linkID_;
};
