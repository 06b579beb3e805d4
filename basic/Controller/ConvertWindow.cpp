/*
 * Builds the conversion window in one pass and hands back a struct of plain pointers to its parts.
 * The window is made first, because its content view is the parent of the other widgets. No
 * signals are connected here; the controller does that after it has named the parts.
 */
#include "ConvertWindow.h"

#include "VRXCustomComponent.h"
#include "VRXWindow.h"
#include "WidgetPlacement.h"

namespace {

// The state is set before anyone is connected to the box, so the initial check triggers no action.
VRXCheckBox *checkBox(QWidget *parent, const QString &title, bool on, const QRect &frame)
{
    auto *box = placed(new VRXCheckBox(title, parent), frame);
    box->setChecked(on);
    return box;
}

}  // namespace

ConvertWindow ConvertWindow::load()
{
    ConvertWindow w;
    w.winConverter = new VRXWindow;
    w.winConverter->setWindowTitle(QStringLiteral("Converting"));
    w.winConverter->setContentGeometry(QRect(0, 0, kWidth, kHeight));
    QWidget *c = w.winConverter->contentView();
    // The background is made before its siblings because Qt stacks later children above earlier
    // ones; made last, it would cover the controls.
    w.winConverterBackground = placed(new VRXImageView(c), QRect(0, 0, kWidth, kHeight));
    w.imgvPreview = placed(new VRXImageView(c), QRect(80, 10, 320, 180));
    w.pgbSingleProgress = placed(new VRXProgressBar(c), QRect(20, 200, 440, 16));
    w.pgbTotalProgress = placed(new VRXProgressBar(c), QRect(20, 224, 440, 16));
    // The bars show no percentage text, so the tooltips are what tells them apart. Each runs from
    // x 20 to 20 + 440 = 460, leaving 20 on the right of the 480 wide content.
    for (VRXProgressBar *bar : {w.pgbSingleProgress, w.pgbTotalProgress})
        bar->setTextVisible(false);
    w.pgbSingleProgress->setToolTip(QStringLiteral("Current file"));
    w.pgbTotalProgress->setToolTip(QStringLiteral("All files"));
    w.txtfldConvertMessage = placed(new VRXTextView(c), QRect(20, 250, 440, 110));
    w.txtfldConvertMessage->setReadOnly(true);
    w.txtfldConvertMessage->setToolTip(QStringLiteral("Conversion log"));
    w.cbShowPreview = checkBox(c, QStringLiteral("Show preview"), true, QRect(20, 370, 200, 22));
    w.cbOpen = checkBox(c, QStringLiteral("Open the output folder when finished"), true, QRect(20, 396, 300, 22));
    // Its state is read by nothing: shown, it would promise the user an
    // action that never comes.
    w.cbShoutDownMac = checkBox(c, QStringLiteral("Shut down when finished"), false, QRect(240, 370, 200, 22));
    w.cbShoutDownMac->setVisible(false);
    w.btClose = placed(new VRXButton(c), QRect(380, 402, 80, 26));
    // The controller reads this title as the state of the job, so it must equal its kCancelTitle.
    w.btClose->setText(QStringLiteral("Cancel"));
    return w;
}
