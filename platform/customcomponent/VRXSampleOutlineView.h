#pragma once
// Qt's tree view under its component name, asking a data source for its
// rows the way an outline view does: the children of an item (null for the
// top level), whether an item expands, each column's value by the column's
// identifier, edits of a cell, whether a row may be selected, and the
// selection's change. Items are the data source's own pointers; the view
// keeps none of them past reloadData(). A column whose value is a boolean
// shows a check box. Main thread only.
#include "VRXComponent.h"

#include <QString>
#include <QTreeView>
#include <QVariant>

#include <vector>

class VRXSampleOutlineView;

class VRXOutlineDataSource {
public:
    virtual ~VRXOutlineDataSource() = default;
    virtual int outlineViewNumberOfChildrenOfItem(VRXSampleOutlineView *view, void *item) = 0;
    virtual bool outlineViewIsItemExpandable(VRXSampleOutlineView *view, void *item) = 0;
    virtual void *outlineViewChildOfItem(VRXSampleOutlineView *view, int index, void *item) = 0;
    virtual QVariant outlineViewObjectValue(VRXSampleOutlineView *view, const QString &column, void *item) = 0;
    virtual void outlineViewSetObjectValue(VRXSampleOutlineView *, const QVariant &, const QString &, void *) {}
    virtual bool outlineViewShouldSelectItem(VRXSampleOutlineView *, void *) { return true; }
    virtual void outlineViewSelectionDidChange(VRXSampleOutlineView *) {}
};

class VRXOutlineModel;

class VRXSampleOutlineView : public QTreeView, public VRXComponent {
    Q_OBJECT
public:
    // How a column takes its width: as wide as its title and cells, an
    // equal share of what is left (long texts elided in their middle), or a
    // fixed number of pixels.
    enum class Width { FitContents, Share, Fixed };
    struct Column {
        QString identifier;
        QString title;
        bool checkBox = false;  // the value is a boolean shown as a check box
        bool editable = false;  // the user may type into the cell
        Width width = Width::Share;
        int fixedWidth = 0;     // pixels, for Width::Fixed
    };

    explicit VRXSampleOutlineView(QWidget *parent = nullptr);
    VRXKind componentKind() const override { return VRXKind::OutlineView; }

    void setColumns(const std::vector<Column> &columns);
    const std::vector<Column> &columns() const { return columns_; }
    // Not owned; null shows nothing.
    void setDataSource(VRXOutlineDataSource *dataSource);
    VRXOutlineDataSource *dataSource() const { return dataSource_; }

    // Asks the data source again for everything; the selection is cleared.
    void reloadData();
    // Reloads, then selects the row selected before again when it still
    // exists, without telling the data source (the selection did not change).
    void reloadDataKeepingSelection();
    // Asks the data source again for one top-level row's cells (assistive
    // technology hears the new texts); the rows and the selection stay.
    void reloadRow(int row);
    int numberOfRows() const;
    // The selected top-level row, -1 when none.
    int selectedRow() const;
    // Selects a top-level row (asking the data source); -1 clears.
    void selectRow(int row);
    // The item shown in a top-level row, null outside.
    void *itemAtRow(int row) const;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    friend class VRXOutlineModel;
    // The columns' width rules, again after every reset of the header.
    void applyColumnWidths();
    std::vector<Column> columns_;
    VRXOutlineDataSource *dataSource_ = nullptr;
    VRXOutlineModel *model_;
};
