/*
 * Shows a data source's items in a tree by translating each question Qt asks into a call on that
 * source. The model keeps no rows of its own: an index carries the source's item pointer, and
 * parents_ remembers under which parent each item was handed out. Columns and source live in the
 * view, which the model reads as a friend, so a change to either must be followed by a reset. The
 * reset in turn empties parents_, clears the selection and sets the column widths again. Selection
 * passes through the source's veto, both from user input and from selectRow().
 */
#include "VRXSampleOutlineView.h"

#include <QSignalBlocker>

#include <QAbstractItemModel>
#include <QHeaderView>

#include <map>

// Answers Qt's model questions from the view's data source.
class VRXOutlineModel : public QAbstractItemModel {
public:
    explicit VRXOutlineModel(VRXSampleOutlineView *view) : QAbstractItemModel(view), view_(view) {}

    // Announces all columns of one top-level row as changed. With no such row, or with no columns,
    // index() is invalid and nothing is emitted.
    void rowChanged(int row)
    {
        const QModelIndex first = index(row, 0);
        if (first.isValid())
            emit dataChanged(first, index(row, columnCount() - 1));
    }

    void reset()
    {
        beginResetModel();
        // Old item pointers must be gone before endResetModel(), because views start asking again
        // from there and the source may have freed those items.
        parents_.clear();
        endResetModel();
    }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        VRXOutlineDataSource *source = view_->dataSource_;
        if (!source || row < 0 || column < 0 || column >= columnCount())
            return {};
        void *parentItem = parent.isValid() ? parent.internalPointer() : nullptr;
        // rowCount() also turns away parents outside column 0 and items that do not expand, so the
        // source is not asked for a child it does not have.
        if (row >= rowCount(parent))
            return {};
        void *item = source->outlineViewChildOfItem(view_, row, parentItem);
        if (!item)
            return {};
        // An item pointer alone does not tell its parent, so the answer is noted here for
        // parent(); that is why the map is mutable. It holds one parent per item, so an item must
        // not appear under two parents.
        parents_[item] = parentItem;
        return createIndex(row, column, item);
    }

    // Finds the parent item in parents_, then its row by searching the grandparent's children. If
    // B was handed out under A, and A is the third top-level item, the result for B is row 2,
    // column 0, carrying A. An item noted with a null parent is top-level and gives an invalid
    // index.
    QModelIndex parent(const QModelIndex &child) const override
    {
        if (!child.isValid())
            return {};
        const auto found = parents_.find(child.internalPointer());
        if (found == parents_.end() || !found->second)
            return {};
        void *parentItem = found->second;
        const auto grand = parents_.find(parentItem);
        void *grandItem = grand == parents_.end() ? nullptr : grand->second;
        VRXOutlineDataSource *source = view_->dataSource_;
        const int count = source->outlineViewNumberOfChildrenOfItem(view_, grandItem);
        for (int row = 0; row < count; ++row) {
            if (source->outlineViewChildOfItem(view_, row, grandItem) == parentItem)
                return createIndex(row, 0, parentItem);
        }
        return {};
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        VRXOutlineDataSource *source = view_->dataSource_;
        // By Qt's convention only cells in column 0 have children; a null item below stands for
        // the top level.
        if (!source || (parent.isValid() && parent.column() != 0))
            return 0;
        void *item = parent.isValid() ? parent.internalPointer() : nullptr;
        // The source's word on expanding comes first: an item that does not expand has no rows,
        // whatever its child count would be.
        if (item && !source->outlineViewIsItemExpandable(view_, item))
            return 0;
        return std::max(0, source->outlineViewNumberOfChildrenOfItem(view_, item));
    }

    int columnCount(const QModelIndex & = {}) const override { return static_cast<int>(view_->columns_.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        VRXOutlineDataSource *source = view_->dataSource_;
        if (!source || !index.isValid())
            return {};
        const VRXSampleOutlineView::Column &column = view_->columns_[index.column()];
        if (column.checkBox) {
            // A check box cell answers only for its check state, so no "true" or "false" text
            // appears beside the box.
            if (role != Qt::CheckStateRole)
                return {};
            const QVariant value = source->outlineViewObjectValue(view_, column.identifier, index.internalPointer());
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        }
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole)
            return {};
        return source->outlineViewObjectValue(view_, column.identifier, index.internalPointer());
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        VRXOutlineDataSource *source = view_->dataSource_;
        if (!source || !index.isValid())
            return false;
        const VRXSampleOutlineView::Column &column = view_->columns_[index.column()];
        if (column.checkBox && role == Qt::CheckStateRole) {
            // The source receives a plain bool here, not Qt's check state; text cells below pass
            // on the editor's value as it is.
            source->outlineViewSetObjectValue(view_, value.toInt() == Qt::Checked, column.identifier,
                                              index.internalPointer());
            return true;
        }
        if (!column.checkBox && role == Qt::EditRole) {
            source->outlineViewSetObjectValue(view_, value, column.identifier, index.internalPointer());
            return true;
        }
        return false;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const VRXSampleOutlineView::Column &column = view_->columns_[index.column()];
        if (column.checkBox)
            flags |= Qt::ItemIsUserCheckable;
        if (column.editable)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
            return {};
        return view_->columns_[section].title;
    }

private:
    VRXSampleOutlineView *view_;
    mutable std::map<void *, void *> parents_;  // item → parent item, as answered
};

VRXSampleOutlineView::VRXSampleOutlineView(QWidget *parent)
    : QTreeView(parent), VRXComponent(this), model_(new VRXOutlineModel(this))
{
    // setModel() comes before the connections below: it creates the selection model they need, and
    // it connects the header to the model first, so the header has rebuilt its sections when
    // applyColumnWidths() runs.
    setModel(model_);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Names too long for their share keep their beginning and their end.
    setTextElideMode(Qt::ElideMiddle);
    connect(model_, &QAbstractItemModel::modelReset, this, &VRXSampleOutlineView::applyColumnWidths);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (dataSource_)
            dataSource_->outlineViewSelectionDidChange(this);
    });
}

// A full reset is needed because the number of columns may change; it also leads to
// applyColumnWidths().
void VRXSampleOutlineView::setColumns(const std::vector<Column> &columns)
{
    columns_ = columns;
    model_->reset();
}

void VRXSampleOutlineView::applyColumnWidths()
{
    QHeaderView *top = header();
    // Otherwise the last column would take the left-over space whatever its own width rule says.
    top->setStretchLastSection(false);
    for (int i = 0; i < int(columns_.size()) && i < top->count(); ++i) {
        const Column &column = columns_[size_t(i)];
        switch (column.width) {
        case Width::FitContents:
            top->setSectionResizeMode(i, QHeaderView::ResizeToContents);
            break;
        case Width::Share:
            // Stretched sections divide what the others leave: in a view 300 wide with one fixed
            // column of 60, two Share columns get 120 each.
            top->setSectionResizeMode(i, QHeaderView::Stretch);
            break;
        case Width::Fixed:
            top->setSectionResizeMode(i, QHeaderView::Fixed);
            top->resizeSection(i, column.fixedWidth);
            break;
        }
    }
}

void VRXSampleOutlineView::setDataSource(VRXOutlineDataSource *dataSource)
{
    dataSource_ = dataSource;
    model_->reset();
}

void VRXSampleOutlineView::reloadData()
{
    model_->reset();
}

// Remembers the row number, not the item, so after an insertion above it another item may be
// selected. If row 4 was selected and only 4 rows remain, the selection stays empty. A selected
// nested row counts as -1 and is not restored.
void VRXSampleOutlineView::reloadDataKeepingSelection()
{
    const int row = selectedRow();
    reloadData();
    if (row < 0 || row >= numberOfRows())
        return;
    {
        // Mutes selectionChanged so the data source hears nothing. The view does not hear it
        // either, hence the explicit repaint below.
        const QSignalBlocker quiet(selectionModel());
        selectionModel()->select(model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    viewport()->update();
}

void VRXSampleOutlineView::reloadRow(int row)
{
    if (row >= 0 && row < numberOfRows())
        model_->rowChanged(row);
}

int VRXSampleOutlineView::numberOfRows() const
{
    return model_->rowCount();
}

// A selected nested row also gives -1, since its row number would only count within its parent.
int VRXSampleOutlineView::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() || rows.front().parent().isValid() ? -1 : rows.front().row();
}

void VRXSampleOutlineView::selectRow(int row)
{
    if (row < 0 || row >= numberOfRows()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    // Selecting through the selection model bypasses selectionCommand(), so the source is asked
    // here. A refusal keeps the earlier selection.
    if (dataSource_ && !dataSource_->outlineViewShouldSelectItem(this, index.internalPointer()))
        return;
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Moves the keyboard's starting point to the row; NoUpdate leaves the selection just made
    // alone.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void *VRXSampleOutlineView::itemAtRow(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return nullptr;
    return model_->index(row, 0).internalPointer();
}

// Qt asks this what a click or key should do to the selection, which makes it the place for the
// source's veto. Commands that do not select, and rows already selected, pass without asking.
// NoUpdate as the refusal keeps the old selection, where Clear would lose it.
QItemSelectionModel::SelectionFlags VRXSampleOutlineView::selectionCommand(const QModelIndex &index,
                                                                           const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = QTreeView::selectionCommand(index, event);
    if (!index.isValid() || !dataSource_ || !(command & QItemSelectionModel::Select))
        return command;
    if (selectionModel()->isSelected(index))
        return command;
    return dataSource_->outlineViewShouldSelectItem(const_cast<VRXSampleOutlineView *>(this),
                                                    index.internalPointer())
               ? command
               : QItemSelectionModel::NoUpdate;
}
