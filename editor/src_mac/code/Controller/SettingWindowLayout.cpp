/*
 * Builds the export settings window in code: one pass creates the window, the background and then
 * the labelled controls at fixed positions, and stores a pointer to each in the struct. The small
 * helpers give each control its name and rectangle, so that build reads like a table of the form.
 * codecBox afterwards gives access to the codec boxes by number, which works only once build has
 * run.
 */
#include "SettingWindowLayout.h"

#include "VRXCheckBox.h"
#include "VRXImageView.h"
#include "VRXProfileButton.h"
#include "VRXTextButton.h"
#include "VRXTextField.h"
#include "VRXVirtualComboBox.h"
#include "VRXWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The controls end at x = 460, which leaves a right margin of 20, the same as on the left.
constexpr QSize kSettingContentSize(480, 382);

QString fieldName(const char *field)
{
    return QStringLiteral("winSet.") + QLatin1String(field);
}

// Returns the control with its own type, so that a new control can be named, placed and stored in
// its typed pointer in one expression.
template <class T>
T *place(T *control, const char *field, const QRect &rect)
{
    control->setName(fieldName(field));
    control->setGeometry(rect);
    return control;
}

// A text field made to look like plain text: no frame, no background, not editable, and skipped by
// the Tab key because it takes no focus.
VRXTextField *label(QWidget *content, const char *field, const QString &text, const QRect &rect)
{
    auto *field_ = place(new VRXTextField(content, false), field, rect);
    field_->setText(text);
    field_->setReadOnly(true);
    field_->setFrame(false);
    field_->setDrawsBackground(false);
    field_->setFocusPolicy(Qt::NoFocus);
    return field_;
}

VRXVirtualComboBox *combo(QWidget *content, const char *field, const QRect &rect, int rows)
{
    auto *box = place(new VRXVirtualComboBox(content), field, rect);
    box->setNumberOfVisibleItems(rows);
    return box;
}

}  // namespace

void SettingWindowLayout::build(int codecRows)
{
    // The window has no parent and the QPointers only watch, so nothing in this struct deletes it.
    // The controls are children of the content view and go with it; their pointers then turn null.
    winSet = new VRXWindow;
    winSet->setName(QStringLiteral("winSetting"));
    winSet->setWindowTitle(QObject::tr("Export Settings"));
    winSet->setWindowModality(Qt::ApplicationModal);
    QWidget *content = winSet->contentView();

    // The background first, so that the other controls lie above it.
    winSetBackground = place(new VRXImageView(content), "winSetBackground", QRect(QPoint(0, 0), kSettingContentSize));

    // Labels are 18 high and are set lower than their control so that the middles meet: here 18 +
    // 9 = 27 and 14 + 13 = 27. In the codec rows it is 78 + 9 = 87 and 76 + 11 = 87. Moving a
    // control means moving its label by the same amount.
    labFormat = label(content, "labFormat", QObject::tr("Profile:"), {20, 18, 96, 18});
    profileButton = place(new VRXProfileButton(content), "profileButton", {124, 14, 336, 26});
    // Present in the layout without a task in this dialog.
    cmbFormat = combo(content, "cmbFormat", {124, 14, 116, 22}, codecRows);
    // This box starts at the same point as profileButton and is created after it, so it would
    // cover the button's left part if it were visible. A child hidden explicitly stays hidden when
    // the window is shown.
    cmbFormat->hide();
    cbAppleToAll = place(new VRXCheckBox(QObject::tr("Apply to all"), content), "cbAppleToAll", {344, 232, 116, 22});
    cbAppleToAll->hide();

    labVideo = label(content, "labVideo", QObject::tr("Video"), {20, 52, 200, 18});
    // Both codec groups use the same grid: labels at x = 30 and 250, boxes at x = 124 and 344,
    // rows 30 apart. The right column ends at 344 + 116 = 460.
    labVideoResolution = label(content, "labVideoResolution", QObject::tr("Resolution:"), {30, 78, 90, 18});
    cmbVideoResolution = combo(content, "cmbVideoResolution", {124, 76, 116, 22}, codecRows);
    labVideoEncoder = label(content, "labVideoEncoder", QObject::tr("Encoder:"), {250, 78, 90, 18});
    cmbVideoEncoder = combo(content, "cmbVideoEncoder", {344, 76, 116, 22}, codecRows);
    labVideoFrameRate = label(content, "labVideoFrameRate", QObject::tr("Frame Rate:"), {30, 108, 90, 18});
    cmbVideoFrameRate = combo(content, "cmbVideoFrameRate", {124, 106, 116, 22}, codecRows);
    labVideoBitrate = label(content, "labVideoBitrate", QObject::tr("Bit Rate:"), {250, 108, 90, 18});
    cmbVideoBitrate = combo(content, "cmbVideoBitrate", {344, 106, 116, 22}, codecRows);

    labAudio = label(content, "labAudio", QObject::tr("Audio"), {20, 142, 200, 18});
    labAudioEncoder = label(content, "labAudioEncoder", QObject::tr("Encoder:"), {30, 168, 90, 18});
    cmbAudioEncoder = combo(content, "cmbAudioEncoder", {124, 166, 116, 22}, codecRows);
    labAudioChannels = label(content, "labAudioChannels", QObject::tr("Channels:"), {250, 168, 90, 18});
    cmbAudioChannels = combo(content, "cmbAudioChannels", {344, 166, 116, 22}, codecRows);
    labAudioSampleRate = label(content, "labAudioSampleRate", QObject::tr("Sample Rate:"), {30, 198, 90, 18});
    cmbAudioSampleRate = combo(content, "cmbAudioSampleRate", {124, 196, 116, 22}, codecRows);
    labAudioBitrate = label(content, "labAudioBitrate", QObject::tr("Bit Rate:"), {250, 198, 90, 18});
    cmbAudioBitrate = combo(content, "cmbAudioBitrate", {344, 196, 116, 22}, codecRows);

    labSplit = label(content, "labSplit", QObject::tr("Split:"), {20, 234, 96, 18});
    // The split box gets the same row limit as the codec boxes.
    cmbSplit = combo(content, "cmbSplit", {124, 232, 116, 22}, codecRows);
    labMovieName = label(content, "labMovieName", QObject::tr("File Name:"), {20, 266, 96, 18});
    movieName = place(new VRXTextField(content), "movieName", {124, 264, 336, 22});
    labSavePath = label(content, "labSavePath", QObject::tr("Save To:"), {20, 298, 96, 18});
    // The field is shorter than movieName to leave room for the folder button: 124 + 298 = 422, a
    // gap of 8, then the button from 430 to 460.
    savePath = place(new VRXTextField(content), "savePath", {124, 296, 298, 22});
    openPathButton = place(new VRXTextButton(QStringLiteral("..."), content), "openPathButton", {430, 296, 30, 22});
    openPathButton->setToolTip(QObject::tr("Choose the output folder"));

    btDefault = place(new VRXTextButton(QObject::tr("Default"), content), "btDefault", {20, 340, 80, 26});
    btCancel = place(new VRXTextButton(QObject::tr("Cancel"), content), "btCancel", {290, 340, 80, 26});
    btOK = place(new VRXTextButton(QObject::tr("OK"), content), "btOK", {380, 340, 80, 26});

    // Centred on the screen.
    QRect area(QPoint(0, 0), kSettingContentSize);
    // Without a screen the rectangle stays at the origin. On a 1440 x 900 screen at the origin the
    // content lands at x = (1440 - 480) / 2 = 480 and y = (900 - 382) / 2 = 259.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        area.moveCenter(screen->geometry().center());
    winSet->setContentGeometry(area);
}

// The order must match settingkeys::kKeys, not the order of declaration or creation: index 2 is
// "vcodec" there and cmbVideoEncoder here. The result is null for an index outside 0 to 7, before
// build, and after the box has been destroyed.
VRXVirtualComboBox *SettingWindowLayout::codecBox(int index) const
{
    const QPointer<VRXVirtualComboBox> boxes[] = {cmbVideoResolution, cmbVideoFrameRate, cmbVideoEncoder,
                                                  cmbVideoBitrate,    cmbAudioSampleRate, cmbAudioChannels,
                                                  cmbAudioEncoder,    cmbAudioBitrate};
    return index >= 0 && index < 8 ? boxes[index].data() : nullptr;
}
