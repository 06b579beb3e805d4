#pragma once
// The drop-down list of a skinned combo box: rows of labels with the box's
// row height (never less than its font needs) and colours, below the box or
// above it where the screen ends; a click or Return picks the row under the
// pointer or the highlighted one, Escape or a click outside closes it. The
// release of the click that opened it leaves it open; pressing on the box,
// dragging onto a row and letting go there picks that row. Internal to the
// controls; main thread only.
#include <QColor>
#include <QStringList>
#include <QWidget>

#include <functional>

class VRXComboList : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int rowHeight = 22;
        // Rows shown at most before the list scrolls.
        int visibleRows = 12;
        QColor text, selected, background;
        QFont font;
    };

    explicit VRXComboList(QWidget *owner);
    // Shows the labels below `anchor` (global), the row `current` marked;
    // `picked` gets the chosen row. `byPress`: a mouse press that is still
    // held opened it (its release does not close the list).
    void popUp(const QStringList &labels, int current, const Look &look, const QRect &anchor,
               std::function<void(int)> picked, bool byPress = false);
    int highlightedRow() const { return highlighted_; }
    // The labels, each row's place in the list (empty while scrolled out),
    // the row under a global point (-1: none), and picking a row as a click
    // does (assistive technology's "Press" on a row).
    int rowCount() const { return int(labels_.size()); }
    QString labelAt(int row) const { return labels_.value(row); }
    QRect rowRect(int row) const;
    int rowAtGlobal(const QPoint &global) const { return rowAt(mapFromGlobal(global)); }
    void pickRow(int row) { pick(row); }
    // The height of one row as shown.
    int rowHeight() const { return look_.rowHeight; }
    // The least row height that shows a label of `font` whole.
    static int readableRowHeight(const QFont &font);

    // Rows shown at most before the list scrolls, by default.
    static constexpr int kMaxVisibleRows = 12;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int rowAt(const QPoint &pos) const;
    void pick(int row);
    void ensureVisible(int row);

    QStringList labels_;
    Look look_;
    int highlighted_ = -1;
    int firstRow_ = 0;
    // The list opened on a press that is not released yet.
    bool openingPress_ = false;
    std::function<void(int)> picked_;
};
