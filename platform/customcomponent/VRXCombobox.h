#pragma once
// Qt's combo box under its component name, listing the UIInfoDB table named
// by that name as the virtual combo box does (reloadData reads it again).
// Every change of the selected index is told to the delegate by
// comboBoxSelectionDidChange with a notification whose object is the box,
// posted at once through the default notification centre as well.
// Main thread only.
#include "VRXComponent.h"
#include "VRXDelegateRef.h"

#include "Notification.h"

#include <QComboBox>

inline const QString kComboBoxSelectionDidChange = QStringLiteral("VRXComboBoxSelectionDidChange");

class VRXComboboxDelegate {
public:
    virtual ~VRXComboboxDelegate() = default;
    virtual void comboBoxSelectionDidChange(const notifications::Notification &notification) { (void)notification; }
};

class VRXCombobox : public QComboBox, public VRXComponent {
    Q_OBJECT
public:
    explicit VRXCombobox(QWidget *parent = nullptr);
    ~VRXCombobox() override;

    VRXKind componentKind() const override { return VRXKind::Combobox; }

    void setDelegate(VRXComboboxDelegate *delegate) { delegate_.set(delegate); }
    void reloadData();
    int numberOfItems() const { return count(); }
    // -1 when nothing is selected.
    int indexOfSelectedItem() const { return currentIndex(); }
    // An index outside the items selects none.
    void selectItemAtIndex(int index);

private:
    void selectionChanged(int index);

    VRXDelegateRef<VRXComboboxDelegate> delegate_;
    bool reloading_ = false;
};
