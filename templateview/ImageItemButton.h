#pragma once
// One of a cell's buttons: an image, and another while it is pressed, over
// no bezel and no border. A QAbstractButton, so a mouse click, the Space key
// and the accessibility "Press" all end in clicked(). Its accessible name is
// its tool tip, else its component name. Internal to the library; made by
// ImageItemView::initButton.
#include <QAbstractButton>
#include <QImage>

class ImageItemButton : public QAbstractButton {
    Q_OBJECT
public:
    // `name` is the component name: objectName and accessible description.
    ImageItemButton(const QString &name, const QRect &frame, QWidget *parent);

    void setImage(const QImage &image);
    void setAlternateImage(const QImage &image);
    void setToolTipText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image_;
    QImage alternateImage_;
};
