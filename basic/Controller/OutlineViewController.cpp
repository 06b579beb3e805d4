/*
 * Feeds the file tree from the nodes under the root in the UI info table and writes the tree's
 * edits back to them. The view walks the nodes through the child count and child calls, holding
 * each as an untyped item, and passes that item back when it asks for or sets a column's value.
 * Nothing is cached here, so a change to a node shows at the next reload. Selection changes go on
 * to the delegate, which first gets the file being left so that its edits can be saved.
 */
#include "OutlineViewController.h"

#include "PropertiesTableViewController.h"
#include "UIAction.h"

#include "UIRegistries.h"

#include <QFileInfo>

namespace {

// The node an item stands for: the root for the top level.
NodeInfo *nodeOf(void *item)
{
    // The cast holds because the view's items are the node pointers given out by
    // outlineViewChildOfItem().
    if (item)
        return static_cast<NodeInfo *>(item);
    return OutlineViewController::rootNode().get();
}

}  // namespace

QString OutlineViewController::withoutExtension(const QString &name)
{
    // Only a dot inside the last path component starts an extension, and a
    // leading dot (a hidden name) does not.
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Without a slash the position is -1, so "clip.v2.mp4" gives "clip.v2" and ".hidden", with its
    // dot at 0, stays whole. In "a.b/clip" the dot lies before the slash and nothing is cut.
    return dot > slash + 1 ? name.left(dot) : name;
}

std::vector<VRXSampleOutlineView::Column> OutlineViewController::treeColumns()
{
    // The names share what the check box and the two lengths leave.
    using Width = VRXSampleOutlineView::Width;
    // The first string of each column is the key the value methods compare with; a key they don't
    // know yields an empty value and ignores edits.
    return {
        {QStringLiteral("isSelect"), QString(), true, false, Width::Fixed, kCheckColumnWidth},
        {QStringLiteral("source"), QStringLiteral("Source"), false, false, Width::Share},
        {QStringLiteral("originalLength"), QStringLiteral("Original length"), false, false, Width::FitContents},
        {QStringLiteral("trimLength"), QStringLiteral("Trim length"), false, false, Width::FitContents},
        {QStringLiteral("destName"), QStringLiteral("Destination"), false, true, Width::Share},
    };
}

// The root is the table's first entry. A missing or empty table, or an entry that is no NodeInfo,
// gives null, which the callers treat as an empty tree.
NodeInfoPtr OutlineViewController::rootNode()
{
    const InfoTablePtr table = UIInfoDB::getInstance().getTable(kTableName);
    if (!table || table->getCount() == 0)
        return nullptr;
    return std::dynamic_pointer_cast<NodeInfo>(table->getInfoByIndex(0));
}

QString OutlineViewController::timeFormatBySecond(int seconds)
{
    return UIAction::timeFormatBySecond(seconds);
}

// The extension is added only for display: "clip" with a profile extension of "mp4" shows as
// "clip.mp4", and without a profile the bare name is shown.
QString OutlineViewController::destinationName(const NodeInfo &node)
{
    const std::shared_ptr<ProfileSettingInfo> &profile = node.curProfileSetting();
    if (!profile)
        return node.outputFilename();
    return node.outputFilename() + QLatin1Char('.') + profile->extName;
}

int OutlineViewController::outlineViewNumberOfChildrenOfItem(VRXSampleOutlineView *, void *item)
{
    const NodeInfo *node = nodeOf(item);
    return node ? static_cast<int>(node->getChildNode().size()) : 0;
}

bool OutlineViewController::outlineViewIsItemExpandable(VRXSampleOutlineView *view, void *item)
{
    return outlineViewNumberOfChildrenOfItem(view, item) > 0;
}

void *OutlineViewController::outlineViewChildOfItem(VRXSampleOutlineView *, int index, void *item)
{
    const NodeInfo *node = nodeOf(item);
    if (!node || index < 0 || index >= static_cast<int>(node->getChildNode().size()))
        return nullptr;
    // A bare pointer: the tree of nodes keeps ownership, so the view's items are good only while
    // their nodes stay in it.
    return node->getChildNode()[index].get();
}

QVariant OutlineViewController::outlineViewObjectValue(VRXSampleOutlineView *, const QString &column, void *item)
{
    const NodeInfo *node = nodeOf(item);
    if (!node || !rootNode())
        return {};
    if (column == QLatin1String("isSelect"))
        return node->getIsSelected();
    if (column == QLatin1String("source"))
        return QString::fromStdString(node->displayInfo().source());
    if (column == QLatin1String("originalLength"))
        return QString::fromStdString(node->displayInfo().orgLen());
    if (column == QLatin1String("trimLength")) {
        const TrimSettingInfo &trim = *node->trimSettingInfo();
        // The length is derived, not stored: a start of 20 and an end of 95 give 75 seconds to
        // format.
        return timeFormatBySecond(trim.endTime() - trim.startTime());
    }
    if (column == QLatin1String("destName"))
        return destinationName(*node);
    return {};
}

void OutlineViewController::outlineViewSetObjectValue(VRXSampleOutlineView *view, const QVariant &value,
                                                      const QString &column, void *item)
{
    NodeInfo *node = nodeOf(item);
    if (!node || !rootNode())
        return;
    if (column == QLatin1String("isSelect")) {
        // A check changes that file alone: the tree has no group level.
        node->setIsSelected(value.toBool());
    } else if (column == QLatin1String("destName") && value.isValid()) {
        // The cell shows the name with its extension, so an edit usually brings it back; cutting
        // it here keeps destinationName() from adding it a second time.
        node->setOutputFilename(withoutExtension(value.toString()));
    } else {
        return;
    }
    if (view)
        view->reloadDataKeepingSelection();
    if (column == QLatin1String("destName")) {
        // The properties table shows the new name with the profile's extension.
        UIAction::refreshPropertiesFileName();
        PropertiesTableViewController::reloadPropertiesTable();
    }
}

bool OutlineViewController::outlineViewShouldSelectItem(VRXSampleOutlineView *view, void *)
{
    // The file being left keeps its edits.
    const NodeInfoPtr root = rootNode();
    // The selection has not moved yet, so this is still the row being left. It is checked against
    // both the view and the root's children, as the two can differ in length until the view is
    // reloaded.
    const int row = view ? view->selectedRow() : -1;
    if (delegate_ && root && row >= 0 && row < view->numberOfRows() && row < int(root->getChildNode().size()))
        delegate_->saveEditToNodeInfoFile(root->getChildNode()[size_t(row)]);
    // The selection is never refused; this call serves only as the moment to save.
    return true;
}

void OutlineViewController::outlineViewSelectionDidChange(VRXSampleOutlineView *view)
{
    if (delegate_)
        delegate_->outlineViewSelectChange(view);
}
