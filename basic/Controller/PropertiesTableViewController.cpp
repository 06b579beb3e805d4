/*
 * Serves the properties table from two shared tables: a list of keys that fixes the row order and
 * a map from key to label and text. Reads go from row number to key to message, and anything that
 * leads nowhere comes back as empty text. An edit passes from setData through setObjectValue to
 * the selected file, and the new name then comes back by way of the refresh calls. The row count
 * given to the view is a cached one that changes only in reloadData.
 */
#include "PropertiesTableViewController.h"

#include "NodeInfo.h"
#include "OutlineViewController.h"
#include "UIAction.h"
#include "VRXSampleOutlineView.h"

#include <QAbstractItemView>

namespace {

// Plain literals, so the table can be constexpr; initPropertiesTableView turns them into QStrings.
struct RowSpec {
    const char *name, *value, *key;
};

// The rows in order: label, text before the first refresh, the control's
// component name.
constexpr RowSpec kRows[] = {
    {"Source File", "None", "winKstMain.otlvMain"},
    {"Output File", "None", "winKstMain.txtfldOutputPath"},
    {"Start Time", "00:00:00", "winKstMain.txfldTrimStart"},
    {"End Time", "00:00:00", "winKstMain.txfldTrimEnd"},
    {"Brightness", "0", "winKstMain.sldBrightness"},
    {"Contrast", "0", "winKstMain.sldConstrast"},
    {"Saturation", "0", "winKstMain.sldSaturation"},
    {"Special Effect", "No Effect", "winKstMain.rbtSpecialEffect"},
    {"CropTop", "0", "winKstMain.txfldCropTop"},
    {"CropBottom", "0", "winKstMain.txfldCropBottom"},
    {"CropLeft", "0", "winKstMain.txfldCropLeft"},
    {"CropRight", "0", "winKstMain.txfldCropRight"},
    {"Zoom", "Original", "winKstMain.cmbZoom"},
    {"Vertical flip", "No", "winKstMain.cbVerticalFlip"},
    {"Horizonal flip", "No", "winKstMain.cbHorizontalFlip"},
    {"Rotate Angle", "0", "winKstMain.btRotate"},
};

// Index of the "Output File" entry in kRows. isEditable also compares the key found there, so a
// reordered table makes the cell read-only instead of opening the wrong row to edits.
constexpr int kOutputRow = 1;

// The step through the key list is needed because the map is sorted by key, not by display order.
// Null for a row outside the list, so also before the tables are built.
const PropertiesMessage *rowAt(int row)
{
    if (row < 0 || row >= PropertiesTableViewController::filePropertiesArray.size())
        return nullptr;
    return PropertiesTableViewController::rowForKey(PropertiesTableViewController::filePropertiesArray.at(row));
}

}  // namespace

void PropertiesTableViewController::initPropertiesTableView()
{
    std::map<QString, std::shared_ptr<PropertiesMessage>> rows;
    QStringList keys;
    for (const RowSpec &spec : kRows) {
        const QString key = QString::fromLatin1(spec.key);
        rows[key] = std::make_shared<PropertiesMessage>(
            PropertiesMessage{QString::fromLatin1(spec.name), QString::fromLatin1(spec.value)});
        keys << key;
    }
    // Both tables are replaced together, since each key in the list is looked up in the map. The
    // map lets go of the old messages here, so a pointer taken earlier from rowForKey must not be
    // kept across a rebuild.
    fileProperties = std::move(rows);
    filePropertiesArray = std::move(keys);
}

// The pointer stays owned by the map; writing through it changes the text that every instance
// shows.
PropertiesMessage *PropertiesTableViewController::rowForKey(const QString &key)
{
    const auto found = fileProperties.find(key);
    return found == fileProperties.end() ? nullptr : found->second.get();
}

void PropertiesTableViewController::reloadPropertiesTable()
{
    // The cast gives null both for a component that is not found and for one that is not an item
    // view; either way nothing is reloaded.
    auto *table = dynamic_cast<QAbstractItemView *>(
        UIAction::getComponentFromForm(QStringLiteral("winKstMain"), kTableName));
    if (!table)
        return;
    if (auto *model = dynamic_cast<PropertiesTableViewController *>(table->model()))
        model->reloadData();
}

QString PropertiesTableViewController::objectValue(const QString &column, int row) const
{
    const PropertiesMessage *message = rowAt(row);
    if (!message)
        return {};
    if (column == kColumns.at(0))
        return message->name;
    if (column == kColumns.at(1))
        return message->value;
    return {};
}

// The size is tested before at(), which must not be called past the end; with unbuilt tables the
// answer is simply false.
bool PropertiesTableViewController::isEditable(const QString &column, int row)
{
    // Only the value is typed over: the label stays a label.
    return row == kOutputRow && column == kColumns.at(1) && filePropertiesArray.size() > kOutputRow &&
           filePropertiesArray.at(kOutputRow) == kOutputPathKey;
}

bool PropertiesTableViewController::setObjectValue(const QString &text, const QString &column, int row)
{
    if (!isEditable(column, row) || text.isEmpty())
        return false;
    NodeInfo *node = UIAction::selectedNode();
    if (!node)
        return false;
    // The extension goes before the name is stored: "a.b.c" is kept as "a.b".
    node->setOutputFilename(OutlineViewController::withoutExtension(text));
    // The row's text must be renewed first, because reloadData below only makes the view read it
    // again. The tree is reloaded too, as it shows the destination name, and its selection is kept
    // because the edit applies to the selected file.
    UIAction::refreshPropertiesFileName();
    if (auto *tree = dynamic_cast<VRXSampleOutlineView *>(
            UIAction::getComponentFromForm(QStringLiteral("winKstMain"), OutlineViewController::kTableName)))
        tree->reloadDataKeepingSelection();
    reloadData();
    return true;
}

int PropertiesTableViewController::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, hence 0 under a valid parent. The cached count is returned, not
    // the live one, so that the view never meets a size it was not told of through a reset.
    return parent.isValid() ? 0 : shownRows_;
}

int PropertiesTableViewController::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
}

QVariant PropertiesTableViewController::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= kColumns.size())
        return {};
    const QString column = kColumns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    // An editor opens with the same text that the cell displays.
    case Qt::EditRole:
        return objectValue(column, index.row());
    case Qt::AccessibleTextRole:
        // Both cells of a row are named by its label; the value cell
        // describes itself with its text.
        return objectValue(kColumns.at(0), index.row());
    case Qt::AccessibleDescriptionRole:
        return objectValue(column, index.row());
    default:
        return {};
    }
}

QVariant PropertiesTableViewController::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < kColumns.size() ? QVariant(kColumns.at(section)) : QVariant();
    // The vertical header shows the row labels; a section out of range yields empty text through
    // rowAt.
    return objectValue(kColumns.at(0), section);
}

Qt::ItemFlags PropertiesTableViewController::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() < kColumns.size() && isEditable(kColumns.at(index.column()), index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool PropertiesTableViewController::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() >= kColumns.size())
        return false;
    // The row needs no check here, as isEditable accepts a single row. The change signal comes
    // from reloadData, called by setObjectValue.
    return setObjectValue(value.toString(), kColumns.at(index.column()), index.row());
}

void PropertiesTableViewController::reloadData()
{
    // The rows are built once; a new build resets the view, a refresh only
    // repaints the texts (so an edit being committed is not torn down).
    if (shownRows_ != numberOfRowsInTableView()) {
        // Reached, for example, by an instance made before the tables were built: it holds 0,
        // finds 16 and resets. The count has to change between the begin and end calls.
        beginResetModel();
        shownRows_ = numberOfRowsInTableView();
        endResetModel();
        return;
    }
    // With 16 rows the range runs from cell (0, 0) to (15, 1); without rows there is no valid
    // index to report.
    if (shownRows_ > 0)
        emit dataChanged(index(0, 0), index(shownRows_ - 1, columnCount() - 1));
}
