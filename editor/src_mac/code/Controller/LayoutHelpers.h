#pragma once
// Small helpers of the editor's layouts built in code (the main window, the
// preferences sheet): a control placed at a frame of its parent, and a label
// (a text field that reads as text: no background, not editable, out of the
// focus chain). Main thread only.
#include "VRXTextField.h"

#include <QRect>
#include <QString>
#include <QWidget>

namespace layout {

template <class T>
T *placed(QWidget *parent, const QRect &frame)
{
    auto *widget = new T(parent);
    widget->setGeometry(frame);
    return widget;
}

inline VRXTextField *label(QWidget *parent, const QRect &frame, const QString &text)
{
    auto *field = placed<VRXTextField>(parent, frame);
    field->setDrawsBackground(false);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setText(text);
    return field;
}

}  // namespace layout
