#pragma once
// The plain controls the Basic editor's dialogs build in code before their
// skin form lays them out: a read-only label and a titled button at a
// frame. Used by the options and the settings dialogs' layouts; main thread.
#include "VRXCustomComponent.h"

namespace dialogcontrols {

inline VRXTextField *label(QWidget *parent, const QString &text, const QRect &frame,
                           Qt::Alignment alignment = Qt::AlignRight)
{
    auto *field = new VRXTextField(parent, false);
    field->setText(text);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setDrawsBackground(false);
    field->setAlignment(alignment | Qt::AlignVCenter);
    field->setGeometry(frame);
    return field;
}

inline VRXButton *button(QWidget *parent, const QString &title, const QRect &frame)
{
    auto *b = new VRXButton(parent);
    b->setText(title);
    b->setGeometry(frame);
    return b;
}

}  // namespace dialogcontrols
