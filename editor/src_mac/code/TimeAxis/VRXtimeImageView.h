#pragma once
// An item view of a timeline row: one clip, picture, audio clip or caption
// over its record, with thumbnail, title, trim handles and, on the main row,
// the transition areas at its two ends. Trims its edges when dragged there;
// hands presses, releases and the drags it does not use on to its row
// (explicit calls: Qt passes no accepted event up, and the item holds the
// mouse grab). Created and owned by its row; a removed item lives on in the
// undo registrations that hold it. Main thread.
#include "VRXTimeBaseView.h"

#include <QFont>
#include <QImage>
#include <QPixmap>

#include <memory>

class QLabel;
class TimeAxisViewHold;

class VRXtimeImageView : public VRXTimeBaseView {
    Q_OBJECT
public:
    explicit VRXtimeImageView(QWidget *parent = nullptr);
    ~VRXtimeImageView() override;

    // ---- record ----
    void setDataInfo(std::shared_ptr<VRXtimeAxisDataInfo> record);
    // The record as it is.
    std::shared_ptr<VRXtimeAxisDataInfo> getDataInfo() const { return dataInfo; }
    // The record with the item's times and transition written into it.
    std::shared_ptr<VRXtimeAxisDataInfo> getViewDataInfo() { return refreshedRecord(); }
    // A deep copy of a record through its keyed archive (the clip or caption
    // object included); null for none or when the archive cannot be read.
    static std::shared_ptr<VRXtimeAxisDataInfo> copyObject(const VRXtimeAxisDataInfo *source);

    // ---- transitions and layout ----
    void setTransferLen(float seconds);  // lays out again and redraws
    void setPreTransferLen(float seconds) { preTransferLen = seconds; }
    void setTranferImage(const QImage &image) { tranferImage = image; }
    void setPreTranferImage(const QImage &image) { preTranferImage = image; }
    void setViewFrame(const QRectF &frame) { setFrame(frame); }
    // Lays the item out again and redraws it.
    void resetItemViewPoin();
    // Takes a snapshot of the item's drawing (moveImage).
    void setIsgetImg();
    const QImage &moveImage() const { return moveImage_; }
    // The size of a text in the title's font; zero for none.
    QSizeF getStringWidth(const QString &text) const;
    // The title field (a child label), for layout checks.
    QLabel *titleField() const { return fileTitle_; }

    // ---- pointer, in the item's own bottom-left coordinates ----
    void mouseDown(const QPointF &itemPoint);
    void mouseDragged(const QPointF &itemPoint);
    void mouseUp();
    // Hover at a point of the item (also sets the zone's cursor).
    void mouseMoved(const QPointF &itemPoint);

    // The hold that keeps the view alive while undo registrations refer to
    // it; one per view, shared by every registration.
    std::shared_ptr<TimeAxisViewHold> hold();
    bool isHeld() const { return !hold_.expired(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPointF toItem(const QPointF &widgetPoint) const;
    QPointF toRow(const QPointF &itemPoint) const;
    void placeTitle();
    void setZoneCursor();

    QLabel *fileTitle_ = nullptr;
    // What the title was last cut from, and to which width and font: every
    // change of a row lays out all its items, and cutting a text is costly.
    QString titleCutFrom_;
    int titleCutWidth_ = -1;
    QFont titleCutFont_;
    QImage moveImage_;
    std::weak_ptr<TimeAxisViewHold> hold_;
};
