#pragma once
// The timeline's playhead: the needle image, moved by the container to the
// playback time and dragged by the user by its grip within the range the
// container permits. A drag asks the container to seek 0.15 s after the last
// move (one restarted single-shot timer). A slider for assistive technology:
// its value is its x in points, and a value set through the keyboard or an
// accessibility client takes the same path as a drag. The needle lies over
// the rows' start while the playhead is at 0, so drags and drops over it go
// on to the row beneath (VRXTimeLineViewDrop.cpp). Main thread.
#include "PlayheadModel.h"

#include <QAbstractSlider>
#include <QImage>
#include <QPointer>
#include <QTimer>

class VRXtimeAxisView;
class VRXtimeParentView;

class VRXTimeLineView : public QAbstractSlider {
    Q_OBJECT
public:
    static constexpr int kSeekDelayMs = 150;
    static constexpr qreal kOpacity = 0.8;

    explicit VRXTimeLineView(VRXtimeParentView *container);

    void setImage(const QImage &image);
    const QImage &image() const { return image_; }
    // The frame in the container (bottom-left points), the container `height` tall.
    void setFrame(const QRectF &frame, double height);
    const QRectF &frame() const { return frame_; }
    // The frame x through the range check; false when refused.
    bool setFrameX(double x);
    void moveUnchecked(double x);
    void setRange(double minValue, double maxValue);
    void setGrip(const QRectF &operaRect);

    PlayheadModel &model() { return model_; }
    QTimer &seekTimer() { return seekTimer_; }

    // Pointer handling with points in the container and in the playhead
    // (both bottom-left). mouseDown returns false when the press is not the
    // playhead's (outside its grip): the container handles it.
    bool mouseDown(const QPointF &containerPoint, const QPointF &own);
    // False when the drag is not the playhead's (below its grip height).
    bool mouseDragged(const QPointF &containerPoint, const QPointF &own);
    void mouseUp();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void sliderChange(SliderChange change) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void syncGeometry();
    void requestSeek();
    QPointF toContainer(const QPointF &widgetPoint) const;
    // Drags over the needle, handed to the row beneath.
    VRXtimeAxisView *rowUnder(const QPointF &widgetPoint) const;
    QPointF rowPoint(VRXtimeAxisView *row, const QPointF &widgetPoint) const;  // bottom-left
    // The row under the pointer entered (after leaving another) and updated;
    // whether it takes the drag.
    bool forwardHover(const QDropEvent *event);
    void leaveDropRow();

    VRXtimeParentView *container_;
    PlayheadModel model_;
    QImage image_;
    QRectF frame_;
    double containerHeight_ = 0;
    QTimer seekTimer_;
    bool syncing_ = false;
    QPointer<VRXtimeAxisView> dropRow_;  // the row a drag over the needle hovers
};
