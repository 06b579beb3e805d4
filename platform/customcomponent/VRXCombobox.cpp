/*
 * Fills the box from the UIInfoDB table that bears its component name and turns index changes into
 * one notification, handed first to the delegate and then to the notification centre.
 */
#include "VRXCombobox.h"

#include "NotificationCenter.h"
#include "UIRegistries.h"


VRXCombobox::VRXCombobox(QWidget *parent) : QComboBox(parent), VRXComponent(this)
{
    connect(this, &QComboBox::currentIndexChanged, this, &VRXCombobox::selectionChanged);
}

VRXCombobox::~VRXCombobox()
{
    // The combo box's own teardown may still change its index.
    disconnect(this, &QComboBox::currentIndexChanged, this, &VRXCombobox::selectionChanged);
}

void VRXCombobox::reloadData()
{
    const int previous = currentIndex();
    {
        // Refilling passes through other indexes: only the outcome counts.
        const QSignalBlocker blocker(this);
        reloading_ = true;
        clear();
        addItems(UIInfoDB::getInstance().labelsOfTable(getName()));
        // The selection is kept by position: index 5 stays 5 while at least six items are listed,
        // otherwise it becomes -1. Without this line the box would rest on 0, since Qt selects the
        // first item added to an empty box.
        setCurrentIndex(previous < count() ? previous : -1);
        reloading_ = false;
    }
    if (currentIndex() != previous)
        selectionChanged(currentIndex());
}

void VRXCombobox::selectItemAtIndex(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void VRXCombobox::selectionChanged(int)
{
    if (reloading_)
        return;
    const notifications::Notification note(kComboBoxSelectionDidChange, this);
    if (VRXComboboxDelegate *d = delegate_.get())
        d->comboBoxSelectionDidChange(note);
    notifications::NotificationCenter::defaultCenter().postNotificationImmediately(note);
}
