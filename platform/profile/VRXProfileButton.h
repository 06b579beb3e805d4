#pragma once
// The output profile picker: a push button showing the chosen profile's name
// that opens a menu of the profiles of its profile folder, in file name
// order. The menu's items are named menu items bearing the profile names, so
// assistive technology finds them (the menu is the button's accessible child,
// ProfileButtonAccessible.h). A pick by the user changes the selection
// and then tells the delegate OnProfileSelect once; setSelProfileByName never
// tells it. The picker owns its records (handed out shared, so a reload
// leaves a holder's record valid). Used by the export dialogs; main thread.
#include "ProfileFileReader.h"
#include "VRXProfileDataInfo.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QPushButton>

#include <vector>

class QMenu;
class QPainter;

// Receiver of the user's picks; no-op by default.
class VRXProfileDelegate {
public:
    virtual ~VRXProfileDelegate() = default;
    virtual void OnProfileSelect(const std::shared_ptr<const VRXProfileDataInfo> &profile) { (void)profile; }
};

class VRXProfileButton : public QPushButton {
    Q_OBJECT
public:
    explicit VRXProfileButton(QWidget *parent = nullptr);
    ~VRXProfileButton() override;

    // Component name: objectName and accessible description.
    void setName(const QString &name);
    QString getName() const { return objectName(); }

    // Reads the profiles of `profilePath`; the skin folder and the save
    // folder are kept (this picker draws no images and writes no file).
    void setProfilePath(const QString &profilePath, const QString &skinPath, const QString &xmlSavePath);
    void setProfileDelegate(VRXProfileDelegate *delegate) { delegate_ = delegate; }
    void setIsShowTitle(bool show);
    // The look of the platform's bezel style codes (1 rounded, 2 square, ...).
    void setBezelStyle(int style);
    void setBordered(bool bordered);
    // The platform's button type codes: 1, 2 and 6 toggle, the others push.
    void setButtonType(int type);

    // The skin's look: the whole face (drawn to the button's size), the
    // arrow part's images under the pointer and while pressed or open
    // (drawn at the right end), and the title's colour. The title sits on
    // the face's left. Without a face a bordered picker is the platform's
    // button; a borderless one draws its title like a label, with an arrow.
    void setSkinImages(const QImage &face, const QImage &hoverPart, const QImage &pressedPart);
    void setTitleColor(const QColor &color);
    QImage skinFace() const { return face_; }

    // Selects the profile of that name (false, nothing changed, when none).
    bool setSelProfileByName(const QString &name);
    // The profile of that name, or null.
    std::shared_ptr<const VRXProfileDataInfo> getProfileByName(const QString &name) const;
    QString getSelProfileName() const;
    const std::vector<profilefile::ProfilePtr> &profiles() const { return profiles_; }

    QString profilePath() const { return profilePath_; }
    QString skinPath() const { return skinPath_; }
    QString xmlSavePath() const { return xmlSavePath_; }
    bool isShowTitle() const { return showTitle_; }
    int bezelStyle() const { return bezelStyle_; }
    int buttonType() const { return buttonType_; }
    QMenu *profileMenu() const { return menu_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintFlat(QPainter &painter);
    void rebuildMenu();
    void pick(const QString &name);
    void showSelection();

    std::vector<profilefile::ProfilePtr> profiles_;
    profilefile::ProfilePtr selected_;
    VRXProfileDelegate *delegate_ = nullptr;
    QMenu *menu_;  // a child of the button
    QString profilePath_, skinPath_, xmlSavePath_;
    bool showTitle_ = true;
    int bezelStyle_ = 1;
    int buttonType_ = 0;
    QImage face_, hoverPart_, pressedPart_;
    QColor titleColor_;
};
