#pragma once
// A plain picture view: its background colour (black at first) and its
// image scaled into its whole frame. Clicks on it are swallowed. The flipped
// flag is kept for callers: in Qt every image draws upright. Takes an image.
// Main thread only.
#include "VRXAccessible.h"
#include "VRXComponent.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class VRXImageV : public QWidget, public VRXComponent, public VRXAccessibleSource {
    Q_OBJECT
public:
    explicit VRXImageV(QWidget *parent = nullptr);
    explicit VRXImageV(const QRect &frame, QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::ImageV; }
    bool takesImage() const override { return true; }
    void setImage(const QImage &image) override;
    QImage image() const { return image_; }
    void setBackColor(const QColor &color);
    QColor backColor() const { return backColor_; }
    void setFlipped(bool flipped);
    bool flipped() const { return flipped_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    QStringList accessibleActionNames() const override { return {}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Whether the image is drawn over the background now.
    virtual bool showsImage() const { return true; }

private:
    QImage image_;
    QColor backColor_ = Qt::black;
    bool flipped_ = false;
};
