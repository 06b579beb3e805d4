#pragma once
// The base of a media list's cells: three state images (normal, hover,
// highlighted) drawn over the whole cell, the selected and hover flags, the
// shared descriptor, the list's delegate, and the part of a press that
// belongs to the list (the list keeps the press, selects the cell, hears a
// double click). Moves to its place through the animated frame change,
// which can be switched to immediate. A cell is a list item for assistive
// technology; its "Press" takes the path of a left click. Created and owned
// by a TableView; main thread.
#include "ItemDefaultInfo.h"
#include "TableViewDelegate.h"
#include "VRXAccessible.h"
#include "VRXDelegateRef.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QPainter;
class TableView;

class DrogItemView : public QWidget, public VRXAccessibleSource {
    Q_OBJECT
public:
    explicit DrogItemView(const QRect &frame = QRect(), QWidget *parent = nullptr);

    void setDelegate(TableViewDelegate *delegate) { delegate_.set(delegate); }
    TableViewDelegate *delegate() const { return delegate_.get(); }
    void setDefaultInfo(std::shared_ptr<const ItemDefaultInfo> info) { defaultInfo_ = std::move(info); }
    const std::shared_ptr<const ItemDefaultInfo> &defaultInfo() const { return defaultInfo_; }

    void setImgNormal(const QImage &image) { imgNormal_ = image; }
    void setImgMove(const QImage &image) { imgMove_ = image; }
    void setImgHighlight(const QImage &image) { imgHighlight_ = image; }

    bool isSelect() const { return isSelect_; }
    virtual void setIsSelect(bool selected);
    // The pointer is over the cell.
    bool isMoveClick() const { return isMoveClick_; }
    virtual void setIsMoveClick(bool over);

    // Asks the list holding the cell to select it, unless it is selected.
    void setSelectView();
    // Moves the cell to `frame` in the list, animated unless frames are
    // immediate (setImmediateFrames).
    void setAmFrame(const QRect &frame);
    void setImmediateFrames(bool immediate) { immediateFrames_ = immediate; }

    // The list holding the cell, or null.
    TableView *list() const;

    // ---- accessibility ----
    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    void addAccessibleState(QAccessible::State &state) const override;
    void doAccessibleAction(const QString &name) override;

protected:
    // The list's share of a left press at `point` (cell coordinates) with
    // `clicks` clicks: the list keeps the press, selects the cell and, on a
    // second click, hears a double click.
    void passPressToList(const QPointF &point, int clicks);
    // The state image for the cell's flags, drawn over the whole cell.
    void drawStateImage(QPainter &painter) const;
    // What a left press does; the accessibility "Press" runs it at the centre.
    virtual void leftPress(const QPointF &point, int clicks) { passPressToList(point, clicks); }

    void paintEvent(QPaintEvent *event) override;

    VRXDelegateRef<TableViewDelegate> delegate_;
    std::shared_ptr<const ItemDefaultInfo> defaultInfo_;

private:
    QImage imgNormal_, imgMove_, imgHighlight_;
    bool isSelect_ = false;
    bool isMoveClick_ = false;
    bool immediateFrames_ = false;
};
