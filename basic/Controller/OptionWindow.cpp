/*
 * Builds the options dialog's controls at fixed places inside a 400 by 250 content area and
 * returns the pointers to them in a plain struct. Everything is made as a child of the content
 * view, so deleting the window deletes the rest, and the struct's copies of the pointers must not
 * be used after that.
 */
#include "OptionWindow.h"

#include "DarkPalette.h"
#include "DialogControls.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"
#include "WidgetPlacement.h"

#include <QTabWidget>

using dialogcontrols::button;
using dialogcontrols::label;

OptionWindow OptionWindow::load()
{
    OptionWindow w;
    w.winOption = new VRXWindow;
    w.winOption->setWindowTitle(QStringLiteral("Options"));
    w.winOption->setContentGeometry(QRect(0, 0, kWidth, kHeight));
    QWidget *c = w.winOption->contentView();
    // Siblings made later lie on top, so the background comes first, then the tab view, then the
    // controls.
    w.background = placed(new VRXImageView(c), QRect(0, 0, kWidth, kHeight));
    // The tab view frames the settings; the controls lie over its page.
    w.tabView = placed(new QTabWidget(c), QRect(10, 8, 380, 190));
    w.tabView->addTab(new QWidget, QStringLiteral("General"));
    // Dark as the dialog around it: the labels' dim text stays readable.
    applyDarkPalette(w.tabView);
    w.labSkin = label(c, QStringLiteral("Skin:"), QRect(20, 48, 124, 22));
    w.cmbSkin = placed(new VRXCombobox(c), QRect(150, 48, 210, 22));
    w.labLanguage = label(c, QStringLiteral("Language:"), QRect(20, 80, 124, 22));
    w.cmbLanguage = placed(new VRXCombobox(c), QRect(150, 80, 210, 22));
    w.labPhotoFormat = label(c, QStringLiteral("Snapshot format:"), QRect(20, 112, 124, 22));
    w.cmbPhotoFormat = placed(new VRXCombobox(c), QRect(150, 112, 210, 22));
    w.labPhotoPath = label(c, QStringLiteral("Snapshot folder:"), QRect(20, 144, 124, 22));
    // Narrower than the lists to leave room for the browse button: the field ends at 150 + 176 =
    // 326, and the button runs from 332 to 360, the lists' right edge.
    w.txfldphotoPath = placed(new VRXTextField(c), QRect(150, 144, 176, 22));
    w.btOpenFile = button(c, QStringLiteral("..."), QRect(332, 144, 28, 22));
    w.btOpenFile->setToolTip(QStringLiteral("Browse"));
    w.btDefault = button(c, QStringLiteral("Default"), QRect(20, 212, 80, 26));
    w.btOK = button(c, QStringLiteral("OK"), QRect(210, 212, 80, 26));
    w.btCancel = button(c, QStringLiteral("Cancel"), QRect(300, 212, 80, 26));
    return w;
}
