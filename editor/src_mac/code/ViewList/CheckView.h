#pragma once
// The two-image check box of a media list cell. A press is first the cell's
// own left press, then ticks or unticks the box; a ticked box shows `image`,
// an unticked one `imaged` (the cell gives them the descriptor's
// "checkBoxImage" and "checkedBoxImage"). A check box for assistive
// technology, whose "Press" takes the same path. Created and owned by its
// cell; main thread.
#include "VRXAccessible.h"

#include <QImage>
#include <QWidget>

class CheckView : public QWidget, public VRXAccessibleSource {
    Q_OBJECT
public:
    explicit CheckView(const QRect &frame, QWidget *parent = nullptr);

    QImage image() const { return image_; }
    void setImage(const QImage &image) { image_ = image; }
    QImage imaged() const { return imaged_; }
    void setImaged(const QImage &image) { imaged_ = image; }
    bool isSelect() const { return isSelect_; }
    void setIsSelect(bool ticked);

    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    void addAccessibleState(QAccessible::State &state) const override;
    void doAccessibleAction(const QString &name) override;
    QString accessibleFallbackName() const override { return objectName(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // A press at `point` (box coordinates): the cell's press, then the tick.
    void press(const QPointF &point);

    QImage image_, imaged_;
    bool isSelect_ = false;
};
