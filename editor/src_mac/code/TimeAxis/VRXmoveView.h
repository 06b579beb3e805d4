#pragma once
// The ghost of a timeline row: shows the item being moved (its snapshot) or
// the rectangle an edge is being trimmed to (a red outline). A child of its
// row, made for the first pressed item and reused. Main thread.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QWidget>

#include <optional>

class VRXmoveView : public QWidget {
    Q_OBJECT
public:
    explicit VRXmoveView(QWidget *parent = nullptr);

    // The frame in the row (bottom-left points), the row `rowHeight` tall.
    void setFrame(const QRectF &frame, double rowHeight);
    const QRectF &frame() const { return frame_; }

    QImage showImage;               // drawn scaled into the bounds
    float tranValue = 0.8f;         // the image's opacity
    std::optional<QColor> bgColor;  // the outline; none for no outline

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF frame_;
};
