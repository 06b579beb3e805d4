/*
 * Builds the About window's widgets at fixed frames and returns plain pointers to them. The fields
 * are children of the window's content view, so deleting the window deletes them too; texts that
 * depend on the product are left empty for the caller.
 */
#include "AboutWindow.h"

#include "VRXImageView.h"
#include "VRXTextField.h"
#include "VRXURLButton.h"
#include "VRXWindow.h"

namespace {

// A text of the layout: no background, not editable, not in the focus chain.
VRXTextField *label(QWidget *parent, const QRect &frame, const QString &text = {})
{
    auto *field = new VRXTextField(parent);
    field->setDrawsBackground(false);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setGeometry(frame);
    field->setText(text);
    return field;
}

VRXURLButton *link(QWidget *parent, const QRect &frame)
{
    auto *button = new VRXURLButton(parent);
    button->setGeometry(frame);
    return button;
}

}  // namespace

AboutWindow AboutWindow::load()
{
    AboutWindow w;
    w.winAbout = new VRXWindow;
    // Moved down by the title bar's height, so the bar has room above the content; the size stays
    // 480 by 250.
    w.winAbout->setContentGeometry(kContent.translated(0, VRXWindow::kDefaultTitleBarHeight));
    QWidget *content = w.winAbout->contentView();
    w.winAboutBackground = new VRXImageView(content);
    // Fills the whole content and is created first, so the labels and links made later are stacked
    // above it.
    w.winAboutBackground->setGeometry(kContent);
    w.txVersionTitle = label(content, {150, 36, 310, 26});
    w.txBuildDateTitle = label(content, {150, 64, 310, 22});
    w.txDeveloped = label(content, {150, 92, 310, 20}, QStringLiteral("Developed by Kestrava Studio"));
    w.labHomePage = label(content, {30, 140, 96, 20}, QStringLiteral("Home Page:"));
    w.btHomePage = link(content, {130, 140, 330, 20});
    w.labSupport = label(content, {30, 166, 96, 20}, QStringLiteral("Support:"));
    w.btSupportPage = link(content, {130, 166, 330, 20});
    w.txCopyright = label(content, {30, 210, 430, 20});
    return w;
}
