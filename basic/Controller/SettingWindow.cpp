/*
 * Builds the dialog's widgets at fixed positions and returns their pointers in a plain struct. A
 * running y coordinate places the two groups of rows, while the button line has its own fixed
 * place below them.
 */
#include "SettingWindow.h"

#include "DialogControls.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

using dialogcontrols::button;
using dialogcontrols::label;

namespace {

// A step of 30 leaves 8 pixels between rows 22 high.
constexpr int kRowHeight = 22, kRowStep = 30;

// A labelled combo box row at `y`.
VRXCombobox *row(QWidget *parent, const QString &text, int y, VRXTextField *&labelField)
{
    // The label ends at x 160 and the box starts at 170. The label goes back through the
    // reference, the box as the result.
    labelField = label(parent, text, QRect(30, y, 130, kRowHeight), Qt::AlignRight);
    auto *box = new VRXCombobox(parent);
    box->setGeometry(170, y, 220, kRowHeight);
    return box;
}

}  // namespace

SettingWindow SettingWindow::load()
{
    SettingWindow w;
    w.winSet = new VRXWindow;
    w.winSet->setWindowTitle(QStringLiteral("Settings"));
    w.winSet->setContentGeometry(QRect(0, 0, kWidth, kHeight));
    QWidget *c = w.winSet->contentView();
    // Made before the other children, so that they are stacked above it.
    w.winSetBackground = new VRXImageView(c);
    w.winSetBackground->setGeometry(0, 0, kWidth, kHeight);
    int y = 12;
    w.labVideo = label(c, QStringLiteral("Video"), QRect(20, y, 200, 20), Qt::AlignLeft);
    y += 28;
    w.cmbVideoResolution = row(c, QStringLiteral("Resolution:"), y, w.labVideoResolution);
    // The argument moves y and passes the new value: the video rows stand at 40, 70, 100 and 130.
    w.cmbVideoEncoder = row(c, QStringLiteral("Encoder:"), y += kRowStep, w.labVideoEncoder);
    w.cmbVideoFrameRate = row(c, QStringLiteral("Frame rate:"), y += kRowStep, w.labVideoFrameRate);
    w.cmbVideoBitrate = row(c, QStringLiteral("Bit rate:"), y += kRowStep, w.labVideoBitrate);
    // The audio heading lands at 164 and its rows at 192 to 282. The last one ends at 304, above
    // the buttons at 322; a further row would need those and kHeight moved.
    y += 34;
    w.labAudio = label(c, QStringLiteral("Audio"), QRect(20, y, 200, 20), Qt::AlignLeft);
    y += 28;
    w.cmbAudioEncoder = row(c, QStringLiteral("Encoder:"), y, w.labAudioEncoder);
    w.cmbAudioChannels = row(c, QStringLiteral("Channels:"), y += kRowStep, w.labAudioChannels);
    w.cmbAudioSampleRate = row(c, QStringLiteral("Sample rate:"), y += kRowStep, w.labAudioSampleRate);
    w.cmbAudioBitrate = row(c, QStringLiteral("Bit rate:"), y += kRowStep, w.labAudioBitrate);
    w.btDefault = button(c, QStringLiteral("Default"), QRect(20, 322, 80, 26));
    w.btOK = button(c, QStringLiteral("OK"), QRect(220, 322, 80, 26));
    w.btCancel = button(c, QStringLiteral("Cancel"), QRect(310, 322, 80, 26));
    return w;
}
