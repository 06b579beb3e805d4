/*
 * Builds the launcher's window from fixed frames and hands back plain pointers to its parts.
 * load() creates the window first, because the controls are children of its content view and the
 * menu bar is a child of its theme frame. No signal is connected here, and the product menu and
 * its About, Hide and Quit items are left without a title.
 */
#include "LauncherWindow.h"

#include "KAThemeFrame.h"
#include "VRXCheckBox.h"
#include "VRXImageSlideView.h"
#include "VRXImageView.h"
#include "VRXOpenButton.h"
#include "VRXPlainWidgets.h"
#include "VRXWindow.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// Where the menus sit in the title bar: right of the close button.
constexpr QRect kMenuBar{30, 0, 240, VRXWindow::kDefaultTitleBarHeight};

// The menus drawn into the skinned title bar.
const char *const kMenuBarStyle =
    "QMenuBar { background: transparent; color: #c8cbd0; }"
    "QMenuBar::item { background: transparent; padding: 3px 8px; }"
    "QMenuBar::item:selected { background: #3b8eea; color: white; border-radius: 3px; }";

VRXMenuItem *item(QMenu *menu, const QKeySequence &shortcut = {})
{
    // Parented to the menu because QMenu::addAction() does not take ownership of an action handed
    // to it.
    auto *action = new VRXMenuItem(menu);
    action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

}  // namespace

LauncherWindow LauncherWindow::load()
{
    LauncherWindow w;
    w.window = new VRXWindow;
    // The content starts below the title bar; the control frames count from the content's own
    // corner and need no such shift.
    w.window->setContentGeometry(kContent.translated(0, VRXWindow::kDefaultTitleBarHeight));
    QWidget *content = w.window->contentView();

    w.imgvBackground = new VRXImageView(content);
    w.imgvBackground->setGeometry(kContent);
    w.imgvBasic = new VRXImageSlideView(content);
    w.imgvBasic->setGeometry(kSlides);
    // Created after the Basic slides in the same frame, so it lies on top while both are visible.
    w.imgvPro = new VRXImageSlideView(content);
    w.imgvPro->setGeometry(kSlides);
    w.btOpenSample = new VRXOpenButton(content);
    w.btOpenSample->setGeometry(kBasicButton);
    w.btOpenSample->setTitle(QStringLiteral("CutDesk Lite: convert and touch up"));
    w.btOpenAdvance = new VRXOpenButton(content);
    w.btOpenAdvance->setGeometry(kProButton);
    w.btOpenAdvance->setTitle(QStringLiteral("CutDesk: edit on a timeline"));
    w.cbRemeber = new VRXCheckBox(QStringLiteral("Open my choice at once next time"), content);
    w.cbRemeber->setGeometry(kRememberBox);

    w.menuBar = new QMenuBar(w.window->themeFrame());
    // Otherwise a platform with a global menu bar, such as macOS, would take the menus out of the
    // title bar.
    w.menuBar->setNativeMenuBar(false);
    w.menuBar->setStyleSheet(QString::fromLatin1(kMenuBarStyle));
    w.menuBar->setGeometry(kMenuBar);
    w.productMenu = w.menuBar->addMenu(QString());
    w.aboutMenuItem = item(w.productMenu);
    w.productMenu->addSeparator();
    w.updateMenuItem = item(w.productMenu);
    w.updateMenuItem->setText(QStringLiteral("Check for Updates..."));
    w.productMenu->addSeparator();
    w.hideMenuItem = item(w.productMenu, QKeySequence(Qt::CTRL | Qt::Key_H));
    w.quitMenuItem = item(w.productMenu, QKeySequence::Quit);
    w.helpMenu = w.menuBar->addMenu(QStringLiteral("Help"));
    w.helpMenuItem = item(w.helpMenu, QKeySequence::HelpContents);
    w.helpMenuItem->setText(QStringLiteral("CutDesk Help"));
    return w;
}
