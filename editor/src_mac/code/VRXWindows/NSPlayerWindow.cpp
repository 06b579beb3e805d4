/*
 * Makes a top-level window and ensures the application's press filter exists.
 */
#include "NSPlayerWindow.h"

#include "WindowEventFilter.h"

NSPlayerWindow::NSPlayerWindow(QWidget *parent) : QWidget(parent, Qt::Window), VRXComponent(this)
{
    WindowEventFilter::ensureInstalled();
}
