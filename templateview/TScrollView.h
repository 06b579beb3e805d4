#pragma once
// The scroll area that holds one category's list in the browser. A wheel
// turn scrolls it and then goes on to its parent's parent (the viewport of
// the area the browser lies in), so the browser scrolls as well. Main thread.
#include "VRXTemplateViewExport.h"

#include <QScrollArea>

class VRXTEMPLATEVIEW_API TScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit TScrollView(const QRect &frame = QRect(), QWidget *parent = nullptr);
    ~TScrollView() override;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
