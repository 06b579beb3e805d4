// The export settings dialog: the window and its registered controls, the
// profile types and their groups (shown and read on OK), split lengths,
// folders and names, closing without OK, rows shown at once, Default, a
// target handed in before the first showing, the fall-back profile, and
// the picker's title drawn like the label beside it, boxes that are off
// drawn dimmed and the split box in the codec boxes' look.
#include "SettingFormFixture.h"

#include "VRXCheckBox.h"
#include "VRXProfileButton.h"
#include "VRXTextButton.h"
#include "VRXTextField.h"
#include "VRXWindow.h"

#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Drives the settings dialog through its controller and checks what ends up in the controls, in
// the SaveInfo target and in the UIAction statics. A typical test sets the statics or hands in a
// target, shows the window, changes boxes or fields, closes with OK or Cancel, and compares. The
// order matters, because a showing takes its values from the target and the statics, while most
// edits reach them only on OK. Tests that need their own profiles write small XML files to a
// temporary resource folder before the first showing. The last tests compare pixels grabbed from
// the window.
const char *const kVideoBoxes[] = {"winSet.cmbVideoResolution", "winSet.cmbVideoFrameRate",
                                   "winSet.cmbVideoEncoder", "winSet.cmbVideoBitrate"};
const char *const kAudioBoxes[] = {"winSet.cmbAudioSampleRate", "winSet.cmbAudioChannels",
                                   "winSet.cmbAudioEncoder", "winSet.cmbAudioBitrate"};

}  // namespace

TEST_F(SettingFormFixture, TheWindowAndItsControlsAreNamedAndRegistered)
{
    // The first showing builds the window; constructing the controller does not.
    EXPECT_EQ(controller->window(), nullptr);
    controller->showWindowModal();
    VRXWindow *window = controller->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    // Raised while the dialog is open; the closing tests expect it to be lowered again.
    EXPECT_TRUE(UIAction::unSendMainFormEvent);
    EXPECT_EQ(window->objectName(), "winSetting");
    UIComponentDB &registry = UIComponentDB::getInstance();
    // The window is registered under its own name, both as the window and as the component.
    EXPECT_EQ(registry.getComponent("winSetting", "winSetting"), window);
    for (const char *name : kVideoBoxes)
        EXPECT_TRUE(box(name)) << name;
    for (const char *name : kAudioBoxes)
        EXPECT_TRUE(box(name)) << name;
    EXPECT_TRUE(qobject_cast<VRXCheckBox *>(registry.getComponent("winSetting", "winSet.cbAppleToAll")));
    EXPECT_TRUE(qobject_cast<VRXVirtualComboBox *>(registry.getComponent("winSetting", "winSet.cmbFormat")));
    // Named only.
    EXPECT_EQ(registry.getComponent("winSetting", "winSet.btOK"), nullptr);
    // These are found through the widget tree instead of the registry, so the object name has to
    // be set on the widget itself; the accessible description repeats it.
    const char *named[] = {"winSet.btOK", "winSet.btCancel", "winSet.btDefault", "winSet.openPathButton",
                           "winSet.movieName", "winSet.savePath", "winSet.cmbSplit", "winSet.labSplit",
                           "winSet.profileButton", "winSet.winSetBackground", "winSet.labVideoBitrate"};
    for (const char *name : named) {
        SCOPED_TRACE(name);
        QWidget *w = window->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->accessibleDescription(), QString::fromLatin1(name));
    }
    EXPECT_EQ(controller->profileButton()->getSelProfileName(), "MPEG-4 AVC");
    EXPECT_EQ(controller->profileButton()->bezelStyle(), 2);
    EXPECT_EQ(controller->profileButton()->buttonType(), 5);
    EXPECT_TRUE(controller->profileButton()->isFlat());
    EXPECT_EQ(controller->profileButton()->profilePath(), UIAction::resourceFolder() + "/profile/");
}

// Runs one case for each profile type: 0 has picture and sound, 1 sound only, 2 picture only. A
// group that is off must have empty boxes, and OK must then leave that group's profile values
// alone. A group that is on must give the values chosen in its boxes.
TEST_F(SettingFormFixture, ProfileTypesSetTheGroupsShownAndReadOnOk)
{
    struct Case {
        const char *profile;
        int type;
        bool videoEnabled, audioEnabled;
        bool videoRead, audioRead;
    };
    const Case cases[] = {
        {"MPEG-4 AVC", 0, true, true, true, true},
        {"MP3 Audio", 1, false, true, false, true},
        {"MPEG-4 AVC Without Sound", 2, true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.profile);
        controller->showWindowModal();
        // Start from the AVC profile's defaults, then pick the case's profile.
        pick(QStringLiteral("MPEG-4 AVC"));
        pick(QString::fromLatin1(c.profile));
        EXPECT_EQ(UIAction::kProfileName, c.profile);
        // A copy and not a reference, so the profile's starting values stay available for
        // comparison after OK has written the boxes back.
        const ProfileSettingInfo before = *controller->profileInfo();
        EXPECT_EQ(before.type, c.type);
        for (const char *name : kVideoBoxes) {
            // Enabled state and text go together: a box that is off shows nothing, a box that is
            // on shows a value straight after the pick.
            EXPECT_EQ(box(name)->isEnabled(), c.videoEnabled) << name;
            EXPECT_EQ(box(name)->stringValue().isEmpty(), !c.videoEnabled) << name;
        }
        for (const char *name : kAudioBoxes) {
            EXPECT_EQ(box(name)->isEnabled(), c.audioEnabled) << name;
            EXPECT_EQ(box(name)->stringValue().isEmpty(), !c.audioEnabled) << name;
        }
        // The user takes the last entry of every enabled box.
        const auto takeLast = [](const char *name) {
            // Boxes that are off are skipped, so only the groups the profile has are changed. The
            // last entry is taken because it has to differ from the default for the checks below
            // to prove that the box was read.
            if (box(name)->isEnabled())
                box(name)->selectItemAtIndex(box(name)->numberOfItems() - 1);
        };
        for (const char *name : kVideoBoxes)
            takeLast(name);
        for (const char *name : kAudioBoxes)
            takeLast(name);
        controller->settingOk();
        EXPECT_TRUE(controller->isDone());
        EXPECT_FALSE(controller->window()->isVisible());
        const ProfileSettingInfo &after = *controller->saveInfo()->profileInfo;
        // Compares pointers: OK hands the target the controller's own profile object, not a copy
        // of it.
        EXPECT_EQ(controller->saveInfo()->profileInfo, controller->profileInfo());
        EXPECT_EQ(after.profileName, c.profile);
        if (c.videoRead) {
            // These are the last entries of the lists. The AVC bit rate starts at 2000000, for
            // example, so 8000000 can only have come from the box.
            EXPECT_EQ(after.videoResolution, "1920x1080");
            EXPECT_EQ(after.videoFrameRate, 59.94);
            EXPECT_EQ(after.videoBitrate, 8000000);
        } else {
            // The boxes of this group are empty now; reading them on OK would replace the
            // profile's values with blanks.
            EXPECT_EQ(after.videoResolution, before.videoResolution);
            EXPECT_EQ(after.videoFrameRate, before.videoFrameRate);
            EXPECT_EQ(after.videoBitrate, before.videoBitrate);
            EXPECT_EQ(after.videoEncoder, before.videoEncoder);
        }
        if (c.audioRead) {
            EXPECT_EQ(after.audioSampleRate, 48000);
            EXPECT_EQ(after.audioChannels, 2);
            // Compared with the starting value rather than a fixed number, since the two profiles
            // with sound need not share a list of bit rates.
            EXPECT_NE(after.audioBitrate, before.audioBitrate);
        } else {
            EXPECT_EQ(after.audioSampleRate, before.audioSampleRate);
            EXPECT_EQ(after.audioBitrate, before.audioBitrate);
            EXPECT_EQ(after.audioEncoder, before.audioEncoder);
        }
    }
}

TEST_F(SettingFormFixture, SplitLengthsSelectTheirEntry)
{
    struct Case {
        double minutes;
        const char *label;
    };
    // A length must match an entry once its fraction is dropped: 60.7 becomes 60 and finds its
    // entry. 25 lies between the 20 and 30 minute entries and is not rounded to either, so it
    // shows as no split, as zero and negative lengths do.
    const Case cases[] = {{45, "45 Minute"}, {25, "No Split"}, {0, "No Split"}, {60.7, "60 Minute"}, {-3, "No Split"}};
    auto target = std::make_shared<SaveInfo>();
    controller->setSaveInfo(target);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.minutes);
        // The controller shares this object, so a change made here is picked up by the next
        // showing without another setSaveInfo.
        target->splitTime = c.minutes;
        controller->showWindowModal();
        EXPECT_EQ(controller->cmbSplit()->stringValue(), c.label);
        controller->settingCancel();
    }
    controller->showWindowModal();
    controller->cmbSplit()->selectItemAtIndex(3);
    // Unlike the codec boxes, the split box writes to the target as soon as an entry is chosen,
    // without waiting for OK. Index 3 is the 30 minute entry.
    EXPECT_EQ(target->splitTime, 30.0);
    // The codec boxes do not touch the split length.
    box("winSet.cmbVideoBitrate")->selectItemAtIndex(0);
    EXPECT_EQ(target->splitTime, 30.0);
}

TEST_F(SettingFormFixture, FoldersOnOk)
{
    // Kept as a copy, because OK with another folder overwrites the static further down.
    const QString defaultFolder = UIAction::kDefOutputPath;
    controller->showWindowModal();
    EXPECT_TRUE(QDir(defaultFolder).exists());
    EXPECT_EQ(controller->savePath()->text(), defaultFolder);

    // Nothing but white space counts as no folder, so OK falls back to the default one.
    controller->savePath()->setText(QStringLiteral("  \t\n "));
    controller->settingOk();
    EXPECT_EQ(controller->saveInfo()->outputPath, defaultFolder);
    EXPECT_EQ(UIAction::kDefOutputPath, defaultFolder);

    const QString chosen = QString::fromStdString(temp.File("Chosen/Exports"));
    controller->showWindowModal();
    // The blank before and the line break after must be trimmed, or the folder made on OK would
    // carry them in its name.
    controller->savePath()->setText(QStringLiteral(" ") + chosen + QStringLiteral("\n"));
    controller->settingOk();
    EXPECT_EQ(controller->saveInfo()->outputPath, chosen);
    // The folder confirmed with OK also becomes the default for later dialogs.
    EXPECT_EQ(UIAction::kDefOutputPath, chosen);
    // Neither Chosen nor Exports was made by the test, so OK has to create the whole path.
    EXPECT_TRUE(QDir(chosen).exists());

    // The folder button shows the chosen folder; a cancelled panel changes nothing.
    controller->showWindowModal();
    QString startedIn;
    controller->setFolderChooser([&](const QString &start) {
        startedIn = start;
        return QStringLiteral("/srv/out");
    });
    controller->openPathButton()->click();
    EXPECT_EQ(startedIn, chosen);
    EXPECT_EQ(controller->savePath()->text(), "/srv/out");
    // An empty string is how the chooser reports a cancelled panel.
    controller->setFolderChooser([](const QString &) { return QString(); });
    controller->openPathButton()->click();
    EXPECT_EQ(controller->savePath()->text(), "/srv/out");
}

TEST_F(SettingFormFixture, CancelAndTheCloseButtonLeaveIsDoneCleared)
{
    struct Case {
        const char *how;
        std::function<void(SettingFormController &)> close;
    };
    const Case cases[] = {
        {"Cancel", [](SettingFormController &c) { c.btCancel()->click(); }},
        {"close button", [](SettingFormController &c) { c.window()->close(); }},
    };
    int told = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        controller->showWindowModal();
        // Set after the showing, so that the cleared flag below can only be the work of the
        // closing.
        controller->setIsDone(true);
        c.close(*controller);
        EXPECT_FALSE(controller->isDone());
        EXPECT_FALSE(controller->window()->isVisible());
        EXPECT_FALSE(UIAction::unSendMainFormEvent);
        // The running count demands exactly one call per closing; a closing that told the delegate
        // twice would fail here.
        EXPECT_EQ(delegate->closings, ++told);
        // The flag must be cleared before the delegate is told, since the delegate reads it during
        // the call. The OK path below needs the same order with the flag set.
        EXPECT_FALSE(delegate->doneWhenTold);
    }
    controller->showWindowModal();
    controller->btOK()->click();
    EXPECT_TRUE(controller->isDone());
    EXPECT_TRUE(delegate->doneWhenTold);
    EXPECT_EQ(delegate->closings, told + 1);
}

TEST_F(SettingFormFixture, AnEmptyNameGivesVideoOne)
{
    auto target = std::make_shared<SaveInfo>();
    target->fileName = QString();
    target->outputPath = UIAction::kDefOutputPath;
    controller->setSaveInfo(target);
    controller->showWindowModal();
    EXPECT_EQ(controller->movieName()->text(), "Video One");
    // A name of blanks is treated like an empty one on OK, while a real name only loses the white
    // space around it, as the last case shows.
    controller->movieName()->setText(QStringLiteral("   "));
    controller->settingOk();
    EXPECT_EQ(target->fileName, "Video One");
    controller->showWindowModal();
    controller->movieName()->setText(QStringLiteral(" Holiday \n"));
    controller->settingOk();
    EXPECT_EQ(target->fileName, "Holiday");
}

TEST_F(SettingFormFixture, DefaultChangesNothingUntilOk)
{
    controller->showWindowModal();
    // The pointer is used across several showings, which relies on the window and its boxes being
    // kept when the dialog closes.
    VRXVirtualComboBox *bitrate = box("winSet.cmbVideoBitrate");
    // Index 3 stands for 8000000 and index 1 for the default of 2000000; the checks below switch
    // between these two.
    bitrate->selectItemAtIndex(3);
    controller->settingOk();
    EXPECT_EQ(controller->profileInfo()->videoBitrate, 8000000);

    controller->showWindowModal();
    EXPECT_EQ(bitrate->indexOfSelectedItem(), 3);
    controller->btDefault()->click();
    // The profile's default: the second bit rate.
    EXPECT_EQ(bitrate->indexOfSelectedItem(), 1);
    // Default has moved the box to 2000000, but the stored profile keeps 8000000 until OK.
    // Cancelling therefore loses nothing, and the last showing proves that Default followed by OK
    // does store the value.
    EXPECT_EQ(controller->profileInfo()->videoBitrate, 8000000);
    controller->settingCancel();
    EXPECT_EQ(controller->profileInfo()->videoBitrate, 8000000);

    controller->showWindowModal();
    controller->btDefault()->click();
    controller->settingOk();
    EXPECT_EQ(controller->profileInfo()->videoBitrate, 2000000);
}

TEST_F(SettingFormFixture, ATargetHandedInBeforeTheFirstShowingIsKept)
{
    auto target = std::make_shared<SaveInfo>();
    target->outputPath = QString::fromStdString(temp.File("Project Exports"));
    target->fileName = QStringLiteral("Opened Project");
    target->splitTime = 20;
    controller->setSaveInfo(target);
    controller->showWindowModal();
    // Compares pointers: the dialog works on the caller's object, so whoever handed it in sees the
    // results without fetching them.
    EXPECT_EQ(controller->saveInfo(), target);
    EXPECT_EQ(controller->savePath()->text(), target->outputPath);
    EXPECT_EQ(controller->movieName()->text(), "Opened Project");
    EXPECT_EQ(controller->cmbSplit()->stringValue(), "20 Minute");
    controller->settingOk();
    EXPECT_EQ(target->outputPath, QString::fromStdString(temp.File("Project Exports")));
    EXPECT_EQ(target->fileName, "Opened Project");
    EXPECT_TRUE(target->profileInfo);

    // Without one, the first showing makes one for the default folder.
    SettingFormController fresh;
    fresh.showWindowModal();
    ASSERT_TRUE(fresh.saveInfo());
    // OK above has moved the default folder to Project Exports, so the check reads the static and
    // not the fixture's first folder.
    EXPECT_EQ(fresh.saveInfo()->outputPath, UIAction::kDefOutputPath);
    EXPECT_EQ(fresh.saveInfo()->fileName, "Video One");
}

namespace {

// Writes a profile of type 0 with three sizes, one sound bit rate and the given list of picture
// bit rates. DefaultValue is an index, so each list starts on its first entry, 640x360 for the
// size. The bit rates serve as both labels and values. The folder must exist already, because
// QFile does not create it, and the file is flushed and closed when the function returns, before a
// dialog reads it.
void writeProfile(const std::string &path, const QString &name, const QString &bitrates)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"(<profile DisplayName="%1" Format="mp4" ExtName="mp4" type="0">
  <sub key="s" ListItem="A,B,C" ListValue="640x360,854x480,1280x720" DefaultValue="0" valueType="string"/>
  <sub key="b" ListItem="%2" ListValue="%2" DefaultValue="0" valueType="int"/>
  <sub key="ab" ListItem="128000" ListValue="128000" DefaultValue="0" valueType="int"/>
</profile>)")
                   .arg(name, bitrates)
                   .toUtf8());
}

}  // namespace

TEST_F(SettingFormFixture, BoxesOfUpToFourEntriesShowThemAllAtOnce)
{
    QDir().mkpath(QString::fromStdString(temp.File("Resources/profile")));
    writeProfile(temp.File("Resources/profile/a.xml"), QStringLiteral("Rows"),
                 QStringLiteral("100000,200000,300000,400000,500000,600000"));
    // Set after the fixture has built the controller, which works because the profiles are read at
    // the first showing. The skin was loaded earlier, so this folder holds only profiles.
    UIAction::setResourceFolder(QString::fromStdString(temp.File("Resources")));
    UIAction::kProfileName = QStringLiteral("Rows");
    controller->showWindowModal();
    VRXVirtualComboBox *three = box("winSet.cmbVideoResolution");
    VRXVirtualComboBox *six = box("winSet.cmbVideoBitrate");
    ASSERT_EQ(three->numberOfItems(), 3);
    ASSERT_EQ(six->numberOfItems(), 6);
    EXPECT_EQ(three->numberOfVisibleItems(), 3);
    // Six entries are more than the limit, so the list stops at kLayoutRows and the rest has to be
    // scrolled to.
    EXPECT_EQ(six->numberOfVisibleItems(), SettingFormController::kLayoutRows);
    three->popUp();
    ASSERT_TRUE(three->popUpList());
    // The list is its rows plus two pixels: three rows of 22 would make it 68 high.
    EXPECT_EQ(three->popUpList()->height(), 3 * three->popUpList()->rowHeight() + 2);
    three->popUpList()->close();
    six->popUp();
    EXPECT_EQ(six->popUpList()->height(), SettingFormController::kLayoutRows * six->popUpList()->rowHeight() + 2);
    six->popUpList()->close();
    // Every box's rows are as tall as the skin says, and tall enough to read.
    for (VRXVirtualComboBox *each : {three, six}) {
        EXPECT_EQ(each->everyItemHeight(), 22) << "the skin's row";
        each->popUp();
        // A row lower than the font's line height would cut off the text.
        EXPECT_GE(each->popUpList()->rowHeight(), QFontMetrics(each->font()).height());
        each->popUpList()->close();
    }
}

TEST_F(SettingFormFixture, AProfileNameThatNamesNoProfileFallsBack)
{
    struct Case {
        const char *stored;
        bool withDefault;
        const char *chosen;
    };
    // The stored name wins if a profile has it, as Other does. If not, MPEG-4 AVC is taken,
    // although Another comes before it by file name, 0.xml against 1.xml. Without that profile,
    // the choice falls on Another in 0.xml and not on Other in 2.xml.
    const Case cases[] = {
        {"", true, "MPEG-4 AVC"},
        {"Removed Profile", true, "MPEG-4 AVC"},
        {"Removed Profile", false, "Another"},
        {"Other", true, "Other"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        // Each case gets a folder of its own, r0 to r3, so a default profile written for one case
        // cannot turn up in the next.
        const std::string folder = temp.File("r" + std::to_string(n++));
        QDir().mkpath(QString::fromStdString(folder + "/profile"));
        if (c.withDefault)
            writeProfile(folder + "/profile/1.xml", QStringLiteral("MPEG-4 AVC"), QStringLiteral("1000000"));
        writeProfile(folder + "/profile/0.xml", QStringLiteral("Another"), QStringLiteral("1000000"));
        writeProfile(folder + "/profile/2.xml", QStringLiteral("Other"), QStringLiteral("1000000"));
        UIAction::setResourceFolder(QString::fromStdString(folder));
        UIAction::kProfileName = QString::fromLatin1(c.stored);
        // A dialog of its own for each case, since the folder and the stored name have to be in
        // place before its first showing.
        SettingFormController dialog;
        dialog.showWindowModal();
        // The fall-back is written back to the static, so a name that no longer exists does not
        // stay stored.
        EXPECT_EQ(UIAction::kProfileName, c.chosen);
        EXPECT_EQ(dialog.profileButton()->getSelProfileName(), c.chosen);
        ASSERT_TRUE(dialog.profileDataInfo());
        EXPECT_EQ(dialog.profileInfo()->profileName, c.chosen);
        EXPECT_EQ(dialog.profileInfo()->videoResolution, "640x360");
        dialog.settingCancel();
    }
}

TEST_F(SettingFormFixture, ThePickersTitleReadsLikeTheLabelBesideIt)
{
    controller->showWindowModal();
    VRXProfileButton *picker = controller->profileButton();
    const auto *label = controller->window()->findChild<VRXTextField *>(QStringLiteral("winSet.labFormat"));
    ASSERT_TRUE(label);
    EXPECT_EQ(picker->font(), label->font());
    EXPECT_TRUE(picker->isFlat());

    // The title starts at the picker's left and is centred in height (the
    // platform's flat button centres it across the width instead).
    VRXWindow *window = controller->window();
    // Cut out of the window's picture, so that the dialog's background shows behind the flat
    // button.
    const QImage image = window->grab(QRect(picker->mapTo(window, QPoint(0, 0)), picker->size())).toImage();
    // A pixel just inside the corner stands for the background; the title must not reach that far.
    const QRgb background = image.pixel(1, 1);
    // The bounds start inside out, so the first title pixel sets them all, and bottom stays at -1
    // if none is found. A pixel belongs to the title if its grey differs from the background by
    // more than 60. Only the left half is searched, so nothing drawn further right can move the
    // bounds.
    int left = image.width(), top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 2; ++x)
            if (qAbs(qGray(image.pixel(x, y)) - qGray(background)) > 60) {
                left = std::min(left, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(bottom, 0) << "no title drawn";
    EXPECT_LE(left, 12);
    // The middle of the title's rows against the middle of the button. With a height of 22 and a
    // title on rows 6 to 15, that is 10.5 against 11, well within the three pixels allowed.
    EXPECT_NEAR((top + bottom) / 2.0, image.height() / 2.0, 3.0);
}

namespace {

// A control's picture as the window shows it (over the dialog's background).
QImage shown(VRXWindow *window, QWidget *control, QRect part = {})
{
    // The default argument is a null rectangle and means the whole control.
    if (part.isNull())
        part = control->rect();
    // The part is given in the control's coordinates and has to be moved into the window's before
    // the grab.
    return window->grab(QRect(control->mapTo(window, part.topLeft()), part.size())).toImage();
}

// The darkest and the brightest grey level of a picture.
std::pair<int, int> greyRange(const QImage &picture)
{
    // Both start at the opposite end of the scale, so the first pixel sets them.
    int low = 255, high = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            low = std::min(low, qGray(picture.pixel(x, y)));
            high = std::max(high, qGray(picture.pixel(x, y)));
        }
    return {low, high};
}

// The largest difference of a colour channel between two pictures of one
// size (256 for pictures of different sizes).
int largestDifference(const QImage &a, const QImage &b)
{
    // A channel differs by 255 at most, so 256 is beyond every upper limit a check can set.
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The channels are compared one by one, not summed: (10, 20, 30) against (12, 50, 30)
            // gives 30.
            largest = std::max({largest, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                                qAbs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

}  // namespace

TEST_F(SettingFormFixture, OffBoxesLookOffAndTheSplitBoxLooksLikeTheOthers)
{
    controller->showWindowModal();
    VRXWindow *window = controller->window();
    // The arrow's end of each box: an empty box that is on shows it too.
    const QRect end(box(kVideoBoxes[0])->width() - box(kVideoBoxes[0])->buttonWidth(), 0,
                    box(kVideoBoxes[0])->buttonWidth(), box(kVideoBoxes[0])->height());
    // Taken while the AVC profile still has the video boxes on; the pick of a sound-only profile
    // below turns them off.
    std::vector<QImage> on;
    for (const char *name : kVideoBoxes)
        on.push_back(shown(window, box(name), end));
    pick(QStringLiteral("MP3 Audio"));
    for (size_t i = 0; i < std::size(kVideoBoxes); ++i) {
        SCOPED_TRACE(kVideoBoxes[i]);
        ASSERT_FALSE(box(kVideoBoxes[i])->isEnabled());
        const QImage off = shown(window, box(kVideoBoxes[i]), end);
        EXPECT_GT(largestDifference(off, on[i]), 20);
        // Dimmed: a darker arrow on a field of less contrast.
        const auto [offLow, offHigh] = greyRange(off);
        const auto [onLow, onHigh] = greyRange(on[i]);
        // If a box that is on spans the greys 40 to 220, the same box off must stay below 200 at
        // its brightest and span less than 160. A range of 60 to 180 passes both checks.
        EXPECT_LT(offHigh, onHigh - 20);
        EXPECT_LT(offHigh - offLow, onHigh - onLow - 20);
    }

    // The split box wears the codec boxes' skin: the same button and ends.
    VRXVirtualComboBox *split = controller->cmbSplit();
    // MP3 Audio is still picked, so the video boxes are off and an audio box has to serve as the
    // example of one that is on.
    VRXVirtualComboBox *encoder = box("winSet.cmbAudioEncoder");
    // The same rectangles are cut from both boxes below, which only makes sense if the boxes are
    // of one size.
    ASSERT_EQ(split->size(), encoder->size());
    // Without this check, two missing images would compare as equal and the next line would prove
    // nothing.
    ASSERT_FALSE(encoder->backgroundImage().isNull());
    EXPECT_EQ(split->backgroundImage(), encoder->backgroundImage());
    // (Their rounded corners show the panel behind them, which shades a little.)
    EXPECT_LE(largestDifference(shown(window, split, end), shown(window, encoder, end)), 4);
    // The three leftmost columns, where the skin draws the box's other end.
    const QRect start(0, 0, 3, encoder->height());
    EXPECT_LE(largestDifference(shown(window, split, start), shown(window, encoder, start)), 4);
}
