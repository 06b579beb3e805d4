#pragma once
// The skinned text field: a line edit drawn over its cell's background (the
// skin's image with fixed ends, or a plain dark field). A field made with a
// cell (the default) is skinned through cell(); one made without gets its
// text colour directly. Editing and accessibility are the line edit's own.
// Emits returnPressed() as its action. Main thread only.
#include "VRXComponent.h"
#include "VRXTextFielcCell.h"

#include <QLineEdit>

#include <memory>

class VRXTextField : public QLineEdit, public VRXComponent {
    Q_OBJECT
public:
    explicit VRXTextField(QWidget *parent = nullptr, bool withSkinnedCell = true);

    VRXKind componentKind() const override { return VRXKind::TextField; }

    // The field's skinned cell, null for a field made without one.
    VRXTextFielcCell *cell() const { return cell_.get(); }
    void setTextColor(const QColor &color);
    QColor textColor() const;
    // Whether the field draws its background (the cell's or the plain
    // one); a field that does not shows only its text, as a label does.
    void setDrawsBackground(bool draws);
    bool drawsBackground() const { return drawsBackground_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTextColor();

    std::unique_ptr<VRXTextFielcCell> cell_;
    QColor textColor_;
    bool drawsBackground_ = true;
};
