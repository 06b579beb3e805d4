#pragma once
// The drop-down list of a skinned combo box: rows of labels with the box's
// row height and colours; a click or Return picks the row under the pointer
// or the highlighted one, Escape or a click outside closes it. Internal to
// the controls; main thread only.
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
    // `picked` gets the chosen row.
    void popUp(const QStringList &labels, int current, const Look &look, const QRect &anchor,
               std::function<void(int)> picked);
    int highlightedRow() const { return highlighted_; }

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
    std::function<void(int)> picked_;
};
