#pragma once
// The widget side of a timeline item: the item's model (times, frame, zones,
// trimming), the row and delegate it belongs to, its skin images and its
// hover state. The item view VRXtimeImageView derives from it. Created by a
// timeline row; main thread.
#include "TimeItemModel.h"

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class VRXtimeAxisDelegate;
class VRXtimeAxisView;

class VRXTimeBaseView : public QWidget, public TimeItemModel {
    Q_OBJECT
public:
    explicit VRXTimeBaseView(QWidget *parent = nullptr);
    ~VRXTimeBaseView() override;

    // The frame in the row (bottom-left points); the widget follows, rounded.
    void setFrame(const QRectF &frame) override;
    // Places the widget at the model's frame again (after the row's height changed).
    void syncGeometry();

    void setDelegate(VRXtimeAxisDelegate *delegate) { delegate_ = delegate; }
    VRXtimeAxisDelegate *delegate() const { return delegate_; }
    void setParentView(VRXtimeAxisView *row);
    VRXtimeAxisView *parentView() const;
    void setViewID(const QString &id);
    const QString &viewID() const { return viewID_; }

    // Sets the hover mark (redrawn when it changes).
    void setMouseMoveOver(bool over);

    // Skin images taken from the container when the view is made.
    QImage bgImage, leftResizeImg, leftEndImg, rightResizeImg, rightEndImg;

protected:
    // The height the frame is flipped in: the row's.
    double rowHeight() const;

private:
    VRXtimeAxisDelegate *delegate_ = nullptr;
    QPointer<QWidget> parentView_;  // the row
    QString viewID_;
};
