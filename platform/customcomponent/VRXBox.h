#pragma once
// A skinned box: a plain grouping frame whose content view holds controls
// placed in the box's own coordinates. The form skinning places the
// controls of a box by their window coordinates less the box's origin.
// Draws nothing of its own unless given a fill colour. Main thread only.
#include "VRXAccessible.h"
#include "VRXComponent.h"

#include <QFrame>

class VRXBox : public QFrame, public VRXComponent, public VRXAccessibleSource {
    Q_OBJECT
public:
    explicit VRXBox(QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::Box; }
    // The view whose children are the box's controls: the box itself.
    QWidget *contentView() { return this; }
    void setFillColor(const QColor &color);
    void setTitle(const QString &title);
    QString title() const { return title_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QStringList accessibleActionNames() const override { return {}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    QString visibleText() const override { return title_; }

private:
    QColor fill_;
    QString title_;
};
