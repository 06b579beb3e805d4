#pragma once
// Qt's table view under its component name, with the skin's looks: a
// background image behind the rows, row images for highlighted (selected)
// and other rows, fonts and text colours for both, and a header of skinned
// cells (VRXTableHeaderCell) of a given height. Null images, unset fonts and
// invalid colours keep the table's own dark look. Selection, keys and
// accessibility are Qt's table view's. Main thread only.
#include "VRXComponent.h"
#include "VRXTableHeaderCell.h"

#include <QTableView>

#include <map>
#include <optional>

class VRXTableView : public QTableView, public VRXComponent {
    Q_OBJECT
public:
    explicit VRXTableView(QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::TableView; }

    void setBackgroundImage(const QImage &image);
    QImage backgroundImage() const { return backgroundImage_; }
    void setNormalTextFont(const std::optional<QFont> &normal, const std::optional<QFont> &highlight);
    void setHighlightImage(const QImage &highlight, const QImage &unHighlight);
    void setHighlightTextColor(const QColor &highlight, const QColor &normal);

    // Gives the table a header of that height (0 hides it).
    void setHeaderHeight(int height);
    int headerHeight() const;
    int columnCount() const;
    // The title of a column: its skinned cell's, else the model's.
    QString headerTitle(int column) const;
    void setHeaderCell(int column, const VRXTableHeaderCell &cell);
    // The skinned cell of a column, null when it has none.
    const VRXTableHeaderCell *headerCell(int column) const;

    // The row looks, for the row painter.
    struct RowLook {
        QImage highlightImage, normalImage;
        std::optional<QFont> highlightFont, normalFont;
        QColor highlightColor, normalColor;
    };
    const RowLook &rowLook() const { return rowLook_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage backgroundImage_;
    RowLook rowLook_;
    std::map<int, VRXTableHeaderCell> headerCells_;
};
