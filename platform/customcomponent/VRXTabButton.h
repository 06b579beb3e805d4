#pragma once
// A skinned tab: normal image, a "down" image for hover and press, and a
// selected image while it is the chosen tab (checked; tabs that share a
// parent exclude each other). Takes no image of its own. Selects on mouse,
// Space and the accessibility "Press" alike (clicked()). Main thread only.
#include "VRXButtonBase.h"

class VRXTabButton : public VRXButtonBase {
    Q_OBJECT
public:
    explicit VRXTabButton(QWidget *parent = nullptr);
    explicit VRXTabButton(const QString &title, QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::TabButton; }
    QAccessible::Role accessibleRole() const override { return QAccessible::PageTab; }

    // Images, whatever the names say.
    void setNormalImageName(const QImage &image);
    void setNormalDownImageName(const QImage &image);
    void setSelectedImageName(const QImage &image);
    QImage normalImageName() const { return normalImage_; }
    QImage normalDownImageName() const { return moveImage_; }
    QImage selectedImageName() const { return alternateImage_; }
};
