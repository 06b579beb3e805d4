#pragma once
// Placing a control at its form rectangle, for the Basic editor's windows
// built in code (OptionWindow, ConvertWindow). Main thread only.
#include <QRect>

template <class T>
T *placed(T *widget, const QRect &frame)
{
    widget->setGeometry(frame);
    return widget;
}
