#pragma once
// A skinned picture: its image scaled into its frame, keeping its shape,
// with corners rounded by the image radius. Without an image it shows
// nothing (its parent shows through). Takes an image. Main thread only.
#include "VRXAccessible.h"
#include "VRXComponent.h"

#include <QImage>
#include <QWidget>

class VRXImageView : public QWidget, public VRXComponent, public VRXAccessibleSource {
    Q_OBJECT
public:
    explicit VRXImageView(QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::ImageView; }
    bool takesImage() const override { return true; }
    void setImage(const QImage &image) override;
    QImage image() const { return image_; }
    void setImageRadius(int radius);
    int imageRadius() const { return radius_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    QStringList accessibleActionNames() const override { return {}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image_;
    int radius_ = 0;
};
