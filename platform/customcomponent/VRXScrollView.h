#pragma once
// A skinned scroll view: a frame holding one document view with skinned
// scroll bars (VRXScroller). A document that scrolls itself (a table view)
// gets the skinned bars as its own; any other document is scrolled inside
// the view. When the document is a VRXTableView, tableView() hands it to the
// skinning of outline views. Main thread only.
#include "VRXAccessible.h"
#include "VRXComponent.h"

#include <QFrame>
#include <QPointer>

class QAbstractScrollArea;
class VRXScroller;
class VRXTableView;

class VRXScrollView : public QFrame, public VRXComponent, public VRXAccessibleSource {
    Q_OBJECT
public:
    explicit VRXScrollView(QWidget *parent = nullptr);
    // A scroll view whose document is a new VRXTableView.
    static VRXScrollView *withTable(QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::ScrollView; }

    // Replaces the document (the view takes it; the old one is deleted).
    void setDocumentView(QWidget *document);
    QWidget *documentView() const { return document_; }
    // Takes the document out without deleting it (the caller owns it, with
    // no parent); null when there is none. Lists that take turns in one
    // scroll view are swapped this way.
    QWidget *takeDocumentView();
    // The document when it is a VRXTableView, else null.
    VRXTableView *tableView() const;
    // The bars that scroll the document, null when they are not skinned ones.
    VRXScroller *horizontalScroller() const;
    VRXScroller *verticalScroller() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }
    QStringList accessibleActionNames() const override { return {}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QAbstractScrollArea *scrollArea() const;

    QPointer<QWidget> document_;
    QPointer<QAbstractScrollArea> area_;  // the document, or the area around it
};
