#pragma once
// The skinned combo box: a body image, a button of three state images at its
// right end and a drop-down list of the labels of the UIInfoDB table named by
// its own component name, in table order. reloadData() reads the table again
// (the labels are copied: a table replaced or removed later changes nothing
// until the next reload). The box opens its list on a mouse press, on
// Space, Return or Alt+Down and on the accessibility "Press"; Up and Down
// step the selection. Every change of the selected index (by the list, the
// keys or selectItemAtIndex) is told to the delegate by
// virtualComboBoxSelectionDidChange with a notification whose object is the
// box, then posted at once through the default notification centre, and
// emitted as selectionDidChange. A disabled box draws its skin images and
// arrow dimmed and shows no hover or press. Main thread only.
#include "VRXAccessible.h"
#include "VRXComboList.h"
#include "VRXComponent.h"
#include "VRXDelegateRef.h"

#include "Notification.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class VRXVirtualComboBox;

// Name of the notification of a new selection.
inline const QString kVirtualComboBoxSelectionDidChange = QStringLiteral("VRXVirtualComboBoxSelectionDidChange");

class VRXVirtualComboBoxDelegate {
public:
    virtual ~VRXVirtualComboBoxDelegate() = default;
    virtual void virtualComboBoxSelectionDidChange(const notifications::Notification &notification)
    {
        (void)notification;
    }
};

class VRXVirtualComboBox : public QWidget, public VRXComponent, public VRXAccessibleSource {
    Q_OBJECT
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    explicit VRXVirtualComboBox(QWidget *parent = nullptr);
    ~VRXVirtualComboBox() override;

    VRXKind componentKind() const override { return VRXKind::VirtualComboBox; }

    void setDelegate(VRXVirtualComboBoxDelegate *delegate) { delegate_.set(delegate); }
    VRXVirtualComboBoxDelegate *delegate() const { return delegate_.get(); }

    void reloadData();
    int numberOfItems() const { return int(labels_.size()); }
    QString itemLabelAtIndex(int index) const;
    // -1 when nothing is selected.
    int indexOfSelectedItem() const { return selected_; }
    // Selects the item; an index outside the items selects none.
    void selectItemAtIndex(int index);
    QString stringValue() const { return itemLabelAtIndex(selected_); }

    // Skin.
    void setBackgroundImage(const QImage &image);
    void setRoundLeft(int round);
    void setRoundRight(int round);
    void setTextColor(const QColor &color);
    void setEveryItemHeight(int height);
    void setItemTextColor(const QColor &color);
    void setButtonNormalImage(const QImage &normal, const QImage &move, const QImage &down);
    void setItemSelectColor(const QColor &color);
    void setItemBackgroundColor(const QColor &color);
    QImage backgroundImage() const { return backgroundImage_; }
    int roundLeft() const { return roundLeft_; }
    int roundRight() const { return roundRight_; }
    int everyItemHeight() const { return itemHeight_; }
    QImage buttonNormalImage() const { return buttonNormal_; }
    QImage buttonMoveImage() const { return buttonMove_; }
    QImage buttonDownImage() const { return buttonDown_; }
    // Takes the skin images, colours, row height and font of `model`, for a
    // box the skin does not name that should read like its neighbours.
    void takeLookOf(const VRXVirtualComboBox &model);

    // Rows the open list shows at most before it scrolls (at least 1).
    void setNumberOfVisibleItems(int rows) { visibleRows_ = rows < 1 ? 1 : rows; }
    int numberOfVisibleItems() const { return visibleRows_; }

    // Opens the list of items below the box (above it where the screen ends).
    void popUp() { openList(false); }
    bool isPopUpVisible() const;
    VRXComboList *popUpList() const { return list_; }

    State visualState() const;
    // The button image shown now, null when the skin gives none.
    QImage currentButtonImage() const;
    // Width of the button at the right end.
    int buttonWidth() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::ComboBox; }
    void addAccessibleState(QAccessible::State &state) const override;
    QString accessibleValueText() const override { return stringValue(); }
    void doAccessibleAction(const QString &name) override;
    QWidget *accessiblePopup() const override { return list_.data(); }

signals:
    void selectionDidChange(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QString visibleText() const override { return {}; }

private:
    void changeSelection(int index);
    // `byPress`: a held mouse press opens it.
    void openList(bool byPress);

    QStringList labels_;
    int selected_ = -1;
    VRXDelegateRef<VRXVirtualComboBoxDelegate> delegate_;
    QImage backgroundImage_, buttonNormal_, buttonMove_, buttonDown_;
    int roundLeft_ = 0, roundRight_ = 0;
    int itemHeight_ = 22;
    int visibleRows_ = VRXComboList::kMaxVisibleRows;
    QColor textColor_, itemTextColor_, itemSelectColor_, itemBackgroundColor_;
    bool hovered_ = false;
    QPointer<VRXComboList> list_;
};
