#pragma once
// The clickable base of the category browser's title buttons: whether its
// category is expanded (true from creation) and selected, and a record of
// the owner's. A click on a button inside a VRXTemplateView opens or closes
// its category and lays the browser out again. Main thread.
#include "VRXTemplateViewExport.h"

#include <QVariant>
#include <QWidget>

class VRXTEMPLATEVIEW_API ButtonPoint : public QWidget {
    Q_OBJECT
public:
    explicit ButtonPoint(const QRect &frame = QRect(), QWidget *parent = nullptr);
    ~ButtonPoint() override;

    bool expand() const { return expand_; }
    void setExpand(bool expand) { expand_ = expand; }
    bool selected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }
    const QVariant &nodeInfo() const { return nodeInfo_; }
    void setNodeInfo(const QVariant &record) { nodeInfo_ = record; }

    // The click: mouse and the accessibility "Press" alike.
    void click();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool selected_ = false;
    bool expand_ = true;
    QVariant nodeInfo_;
};
