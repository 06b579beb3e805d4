#pragma once
// The base of a grid list's cells: the owner's record it shows, its list's
// view id and whether it is the list's selection. A click selects it in its
// list (VRXViewList, its parent); presses and drags that the list tracks
// are handed to the list explicitly, before the cell acts on them, since Qt
// hands an accepted press to no one else. Main thread.
#include "VRXTemplateViewExport.h"

#include <QString>
#include <QVariant>
#include <QWidget>

class QMouseEvent;
class VRXViewList;

class VRXTEMPLATEVIEW_API ImagePoint : public QWidget {
    Q_OBJECT
public:
    explicit ImagePoint(const QRect &frame = QRect(), QWidget *parent = nullptr);
    ~ImagePoint() override;

    const QVariant &nodeInfo() const { return nodeInfo_; }
    void setNodeInfo(const QVariant &record) { nodeInfo_ = record; }
    const QString &viewID() const { return viewID_; }
    void setViewID(const QString &viewID);
    bool selected() const { return selected_; }
    void setSelected(bool selected);

    // The list the cell lies in, or null.
    VRXViewList *list() const;

    // A click without a pointer (the accessibility "Press"): the cell is
    // selected in its list, with the list's report, as a mouse click does.
    void clickSelect();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // A left press; `clickCount` 2 for the second press of a double click.
    // The list keeps the press first (a drag may start from it).
    virtual void mouseDown(QMouseEvent *event, int clickCount);
    // A right press: the list reports it.
    virtual void rightMouseDown(QMouseEvent *event);
    // The selected flag changed.
    virtual void selectionChanged() {}

private:
    QVariant nodeInfo_;
    QString viewID_;
    bool selected_ = false;
};
