#pragma once
// The skin's dark well behind the Basic editor's plain Qt views (lists,
// tables, the options dialog's tab view), with light text, so that no
// platform-white panel shows inside its dark windows. Main thread only.
#include <QColor>
#include <QPalette>
#include <QWidget>

inline void applyDarkPalette(QWidget *view)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, QColor(0x0B, 0x0C, 0x0E));
    palette.setColor(QPalette::AlternateBase, QColor(0x11, 0x12, 0x15));
    palette.setColor(QPalette::Text, QColor(0xE4, 0xE6, 0xEA));
    palette.setColor(QPalette::Button, QColor(0x30, 0x33, 0x38));
    palette.setColor(QPalette::ButtonText, QColor(0xC8, 0xCB, 0xD0));
    palette.setColor(QPalette::Window, QColor(0x1D, 0x1E, 0x21));
    palette.setColor(QPalette::WindowText, QColor(0xC8, 0xCB, 0xD0));
    view->setPalette(palette);
}
