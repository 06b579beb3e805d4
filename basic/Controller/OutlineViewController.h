#pragma once
// The data source and delegate of the Basic editor's file tree (the view
// "winKstMain.otlvMain"): rows are the root's file nodes, read from the
// first entry of the info table of that name; columns "isSelect",
// "source", "originalLength", "trimLength" and "destName". Created with the
// main window; main thread.
#include "NodeInfo.h"
#include "VRXSampleOutlineView.h"

class OutlineViewControllerDelegate {
public:
    virtual ~OutlineViewControllerDelegate() = default;
    virtual void outlineViewSelectChange(VRXSampleOutlineView *) {}
    // Before the selection leaves the node: the edit panels go into it.
    virtual void saveEditToNodeInfoFile(const NodeInfoPtr &) {}
};

class OutlineViewController : public VRXOutlineDataSource {
public:
    // The tree view's component name and its info table's.
    static inline const QString kTableName = QStringLiteral("winKstMain.otlvMain");

    OutlineViewControllerDelegate *delegate() const { return delegate_; }
    void setDelegate(OutlineViewControllerDelegate *delegate) { delegate_ = delegate; }

    // The check box column's width in pixels.
    static constexpr int kCheckColumnWidth = 28;
    // The five columns, in the order the tree shows them.
    static std::vector<VRXSampleOutlineView::Column> treeColumns();
    // The root: the first entry of the table, null when there is none.
    static NodeInfoPtr rootNode();
    // "hh:mm:ss" of whole seconds.
    static QString timeFormatBySecond(int seconds);
    // The destination text: the output name, a dot and the profile's
    // extension (the name alone without output settings).
    static QString destinationName(const NodeInfo &node);
    // The name without its last extension ("a.b.c" → "a.b", ".hidden" and
    // "dir.x/name" unchanged).
    static QString withoutExtension(const QString &name);

    int outlineViewNumberOfChildrenOfItem(VRXSampleOutlineView *view, void *item) override;
    bool outlineViewIsItemExpandable(VRXSampleOutlineView *view, void *item) override;
    void *outlineViewChildOfItem(VRXSampleOutlineView *view, int index, void *item) override;
    QVariant outlineViewObjectValue(VRXSampleOutlineView *view, const QString &column, void *item) override;
    void outlineViewSetObjectValue(VRXSampleOutlineView *view, const QVariant &value, const QString &column,
                                   void *item) override;
    bool outlineViewShouldSelectItem(VRXSampleOutlineView *view, void *item) override;
    void outlineViewSelectionDidChange(VRXSampleOutlineView *view) override;

private:
    OutlineViewControllerDelegate *delegate_ = nullptr;  // not owned
};
