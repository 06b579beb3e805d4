// The Basic editor's per-file output settings (offscreen, no engine: file
// nodes are made here): the start-up profile, defaults for new files, the
// picker's choice with and without merge, the merge box, and the settings
// dialog "winKstSetting" (names, registrations, the combos per profile
// type, OK, Default, Cancel and the close box, the skin), over a profile
// folder written by the test into the bundle of its settings.
#include "AlertPanel.h"
#include "FormRegistry.h"
#include "KstMainWindow.h"
#include "MainFormController.h"
#include "MainFormFixture.h"
#include "NotificationCenter.h"
#include "OutlineViewController.h"
#include "ProfileSettingFields.h"
#include "SaveInfo.h"
#include "SettingFormAction.h"
#include "SettingFormController.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "UISkinAction.h"
#include "VRXCustomComponent.h"
#include "VRXProfileButton.h"
#include "VRXWindow.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSaveFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Profile files: a name, type and the lines of its settings.
const char *const kAvc = R"(<profile DisplayName="MPEG-4 AVC" Format="mp4" ExtName="mp4" type="0">
 <sub key="s" ListItem="640 x 360,1280 x 720" ListValue="640x360,1280x720" DefaultValue="1" valueType="string"/>
 <sub key="r" ListItem="23.97,25,29.97" ListValue="23.97,25,29.97" DefaultValue="1" valueType="double"/>
 <sub key="vcodec" ListItem="H.264" ListValue="libx264" DefaultValue="0" valueType="string"/>
 <sub key="b" ListItem="1 Mbps,2 Mbps" ListValue="1000000,2000000" DefaultValue="0" valueType="int"/>
 <sub key="ar" ListItem="44100 Hz,48000 Hz" ListValue="44100,48000" DefaultValue="0" valueType="int"/>
 <sub key="ac" ListItem="Mono,Stereo" ListValue="1,2" DefaultValue="1" valueType="int"/>
 <sub key="acodec" ListItem="AAC" ListValue="aac" DefaultValue="0" valueType="string"/>
 <sub key="ab" ListItem="128 kbps,192 kbps" ListValue="128000,192000" DefaultValue="0" valueType="int"/>
</profile>)";
// Its default values all differ from those of the AVC profile, so a switch between the two shows
// in whichever field a test reads. Device is set here and in no other profile of this file.
const char *const kMatroska = R"(<profile DisplayName="Matroska" Format="matroska" ExtName="mkv" type="0" Device="3">
 <sub key="s" ListItem="320 x 240" ListValue="320x240" DefaultValue="0" valueType="string"/>
 <sub key="r" ListItem="29.97" ListValue="29.97" DefaultValue="0" valueType="double"/>
 <sub key="vcodec" ListItem="MPEG-4" ListValue="mpeg4" DefaultValue="0" valueType="string"/>
 <sub key="b" ListItem="800 kbps" ListValue="800000" DefaultValue="0" valueType="int"/>
 <sub key="ar" ListItem="22050 Hz" ListValue="22050" DefaultValue="0" valueType="int"/>
 <sub key="ac" ListItem="Mono" ListValue="1" DefaultValue="0" valueType="int"/>
 <sub key="acodec" ListItem="MP3" ListValue="libmp3lame" DefaultValue="0" valueType="string"/>
 <sub key="ab" ListItem="64 kbps" ListValue="64000" DefaultValue="0" valueType="int"/>
</profile>)";
// Sound only; its sound bit rate has no default.
const char *const kMp3 = R"(<profile DisplayName="MP3" Format="mp3" ExtName="mp3" type="1">
 <sub key="ar" ListItem="44100 Hz,48000 Hz" ListValue="44100,48000" DefaultValue="1" valueType="int"/>
 <sub key="ac" ListItem="Stereo" ListValue="2" DefaultValue="0" valueType="int"/>
 <sub key="acodec" ListItem="MP3" ListValue="libmp3lame" DefaultValue="0" valueType="string"/>
 <sub key="ab" ListItem="128 kbps,320 kbps" ListValue="128000,320000" DefaultValue="-1" valueType="int"/>
</profile>)";
// Pictures only; its frame rate written "29.970".
const char *const kPictures = R"(<profile DisplayName="Pictures" Format="mp4" ExtName="mp4" type="2">
 <sub key="s" ListItem="640 x 360,1280 x 720" ListValue="640x360,1280x720" DefaultValue="0" valueType="string"/>
 <sub key="r" ListItem="29.97,25" ListValue="29.970,25" DefaultValue="0" valueType="double"/>
 <sub key="vcodec" ListItem="H.264" ListValue="libx264" DefaultValue="0" valueType="string"/>
 <sub key="b" ListItem="1 Mbps,2 Mbps" ListValue="1000000,2000000" DefaultValue="0" valueType="int"/>
</profile>)";

// The caller gives the full path, and the XML header is put before the text. QSaveFile puts the
// file in place only at commit, so a failed write leaves no partial profile. A failed ASSERT
// leaves this function but not its caller.
void writeProfile(const QString &path, const char *text)
{
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + text + "\n");
    ASSERT_TRUE(file.commit());
}

// Each test gets its own profile folder and a freshly started main form. The helpers work through
// the widgets, with clicks, menu items and row selection, so the tests cover the same path a user
// takes.
class ProfileChoice : public MainFormFixture {
protected:
    // The profiles and the skin must be in the bundle before start(), because the form picks its
    // first profile while it starts.
    void SetUp() override
    {
        MainFormFixture::SetUp();
        profiles_ = home_.filePath("bundle/profile");
        QDir().mkpath(profiles_);
        // The number prefixes fix the order of the profiles. When this file is removed,
        // 02-matroska.xml becomes the first one.
        writeProfile(profiles_ + "/01-mpeg4-avc.xml", kAvc);
        writeProfile(profiles_ + "/02-matroska.xml", kMatroska);
        writeProfile(profiles_ + "/03-mp3.xml", kMp3);
        writeProfile(profiles_ + "/04-pictures.xml", kPictures);
        // The bundle of the test's settings gets the skin built beside the test.
        ASSERT_TRUE(QFile::link(QCoreApplication::applicationDirPath() + "/Resources/skin",
                                home_.filePath("bundle/skin")));
        // The skin style and the two registries below are shared by the whole process, so each
        // test sets them itself and does not depend on what an earlier test left.
        UISkinAction::skinStyle = "default";
        UIInfoDB::getInstance().addTable(OutlineViewController::kTableName, nullptr);
        UIComponentDB::getInstance().addTable(SettingFormController::kFormName, nullptr);
        start();
    }
    // The component registry hands out widgets of the dialog, so its table is dealt with while the
    // controller that leads to those widgets still exists.
    void TearDown() override
    {
        UIInfoDB::getInstance().addTable(OutlineViewController::kTableName, nullptr);
        UIComponentDB::getInstance().addTable(SettingFormController::kFormName, nullptr);
        controller_.reset();
    }
    // awakeFromNib is called by hand, and the form is used only after it has run.
    void start()
    {
        controller_ = std::make_unique<MainFormController>();
        controller_->awakeFromNib();
    }
    const KstMainWindow &w() { return controller_->form(); }
    // The reference belongs to the current form and must not be kept past a reset of controller_.
    VRXProfileButton &picker() { return *w().btProfile; }

    // A file node added as the tree adds one, then selected.
    NodeInfoPtr addNode()
    {
        const NodeInfoPtr node = appendFileNode();
        // This call gives the node its own settings, made from the profile the picker has
        // selected.
        controller_->mainFormDidAddNewNode(node);
        w().otlvMain->reloadData();
        // Rows count from 0, so the newest file is the selected one afterwards. A pick or a dialog
        // that follows acts on it unless the test selects another row.
        select(w().otlvMain->numberOfRows() - 1);
        return node;
    }
    void select(int row) { w().otlvMain->selectRow(row); }
    // The user picks a profile from the picker's menu.
    void pick(const QString &name)
    {
        // The loop ends with the trigger, so the menu is not walked any further after its action
        // has run. The failure below is reached only when no item has the name.
        for (QAction *item : picker().profileMenu()->actions())
            if (item->text() == name)
                return item->trigger();
        ADD_FAILURE() << "no menu item " << name.toStdString();
    }
    void setMerge(bool on)
    {
        // The box is clicked only when its state differs, so asking for the same state twice does
        // not toggle it back. A click is used so that the box's action runs as it does for a user.
        if (w().cbMergefile->isChecked() != on)
            w().cbMergefile->click();
    }

    // Opens the settings dialog from its button and hands it to `whileShown`
    // inside its modal run; the dialog must be closed by then.
    void showDialog(const std::function<void(const SettingWindow &)> &whileShown)
    {
        // The timer must be armed before the click, because the click does not return until the
        // modal run ends. The timer fires inside that run; armed afterwards, it would come too
        // late and the test would hang.
        QTimer::singleShot(0, [&] {
            SettingFormController *dialog = controller_->settingFormController();
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isRunningModal());
            whileShown(dialog->fields());
            // A callback that forgets to close the dialog is reported, and the dialog is cancelled
            // here so that the modal run can end and the remaining tests still run.
            if (dialog->fields().winSet->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->settingCancel();
            }
        });
        w().btOpenSetting->click();
        ASSERT_NE(controller_->settingFormController(), nullptr);
        // Reached only after the click has returned, this checks that the controller also knows
        // its run is over.
        EXPECT_FALSE(controller_->settingFormController()->isRunningModal());
    }

    // Gives the visible label, such as "640 x 360", not the stored value "640x360". It is empty
    // when no entry is selected.
    static QString shown(const VRXCombobox *box) { return box->currentText(); }
    // Saves a picture of the window in the test's folder (or the folder
    // CUTDESK_SCREENSHOT_DIR names).
    void save(QWidget *window, const QString &name)
    {
        // Pending layout and paint events are handled first, so the picture shows the window's
        // final state.
        QApplication::processEvents();
        const QString folder = qEnvironmentVariable("CUTDESK_SCREENSHOT_DIR", home_.path());
        QDir().mkpath(folder);
        EXPECT_TRUE(window->grab().toImage().save(folder + "/" + name));
    }

    // Kept so that a test can remove a profile file before it loads the profiles again.
    QString profiles_;
    std::unique_ptr<MainFormController> controller_;
};

// ---- start-up ----

struct StartCase {
    // The name put in place as the stored one before loading; empty means that none is stored.
    const char *stored;
    // False removes the AVC file, which takes away the second choice.
    bool withAvc;
    const char *expected;
};

// The fixture is already a gtest Test, so only the parameter interface is added to it.
class StartProfile : public ProfileChoice, public ::testing::WithParamInterface<StartCase> {};

// The choice falls through three steps: the stored name if a profile has it, then "MPEG-4 AVC",
// then the first profile in the folder.
TEST_P(StartProfile, TheStoredNameOrMpeg4AvcOrTheFirstIsSelected)
{
    const StartCase c = GetParam();
    if (!c.withAvc) {
        ASSERT_TRUE(QFile::remove(profiles_ + "/01-mpeg4-avc.xml"));
    }
    // SetUp has already loaded the profiles once. The name must be set before the second load
    // below, which makes the choice again from the folder as it is now.
    UIAction::kProfileName = QString::fromUtf8(c.stored);
    controller_->loadProfileWindow();
    EXPECT_EQ(picker().getSelProfileName(), c.expected);
    // The name finally chosen is written back, so a stored "Gone" is replaced by "MPEG-4 AVC" and
    // does not stay as a name without a profile.
    EXPECT_EQ(UIAction::kProfileName, c.expected);
    // The picker shows the name, as text and to assistive technology.
    EXPECT_EQ(picker().text(), c.expected);
    EXPECT_EQ(picker().accessibleName(), c.expected);
    // A new file gets that profile's settings.
    const NodeInfoPtr node = addNode();
    ASSERT_NE(node->curProfileSetting(), nullptr);
    EXPECT_EQ(node->curProfileSetting()->profileName, c.expected);
}

// "Gone" matches no file and ends at AVC. "MP3" is found although it is third. With no stored name
// and no AVC file, Matroska is left as the first.
INSTANTIATE_TEST_SUITE_P(Cases, StartProfile,
                         ::testing::Values(StartCase{"", true, "MPEG-4 AVC"}, StartCase{"Gone", true, "MPEG-4 AVC"},
                                           StartCase{"MP3", true, "MP3"}, StartCase{"", false, "Matroska"}));

TEST_F(ProfileChoice, ThePickerShowsTheSelectedNameOnTheSkinsComboFace)
{
    // Without a loaded face the pixel count below would say nothing about the skin, so the test
    // stops here.
    ASSERT_FALSE(picker().skinFace().isNull());
    EXPECT_EQ(picker().text(), "MPEG-4 AVC");
    // The title is drawn in the skin's light text colour on the left half.
    QApplication::processEvents();
    const QImage picture = picker().grab().toImage();
    int light = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width() / 2; ++x)
            light += QColor(picture.pixel(x, y)).lightness() > 180;
    // Lightness runs from 0 to 255. More than 20 pixels above 180 are asked for, so a few stray
    // bright ones are not taken for a title.
    EXPECT_GT(light, 20);
    save(picker().window(), "basic-main-profile.png");
}

// DefaultValue is an index, counted from 0, into ListValue. For AVC, "s" has index 1 and gives
// 1280x720, "r" has 1 and gives 25, "b" has 0 and gives 1000000, and "ac" has 1 and gives 2
// channels.
TEST_F(ProfileChoice, TheFirstStartsEmptyStoredNameGivesNewFilesMpeg4Avc)
{
    // The shipped settings file stores no name.
    EXPECT_EQ(picker().getSelProfileName(), "MPEG-4 AVC");
    const NodeInfoPtr node = addNode();
    ASSERT_NE(node->curProfileSetting(), nullptr);
    const ProfileSettingInfo &s = *node->curProfileSetting();
    EXPECT_EQ(s.profileName, "MPEG-4 AVC");
    EXPECT_EQ(s.format, "mp4");
    EXPECT_EQ(s.extName, "mp4");
    EXPECT_EQ(s.type, 0);
    EXPECT_EQ(s.videoResolution, "1280x720");
    EXPECT_EQ(s.videoFrameRate, 25.0);
    EXPECT_EQ(s.videoEncoder, "libx264");
    EXPECT_EQ(s.videoBitrate, 1000000);
    EXPECT_EQ(s.audioSampleRate, 44100);
    EXPECT_EQ(s.audioChannels, 2);
    EXPECT_EQ(s.audioEncoder, "aac");
    EXPECT_EQ(s.audioBitrate, 128000);
}

// ---- the defaults of a profile ----

TEST(ProfileDefaults, ANegativeDefaultLeavesTheFieldAtZeroOrWithoutText)
{
    VRXProfileDataInfo profile;
    profile.DisplayName = "MP3";
    profile.type = 1;
    profile.Device = 7;
    // The parts are the labels, the values, the default's index and the value type. An index of -1
    // means that there is no default.
    profile.subs.push_back({"ab", {"128 kbps", "128000", -1, "int"}});
    profile.subs.push_back({"acodec", {"MP3", "libmp3lame", -1, "string"}});
    // Index 0 is a real choice and must not be treated like -1.
    profile.subs.push_back({"ar", {"44100 Hz", "44100", 0, "int"}});
    const auto s = profilefields::defaultSettings(profile);
    EXPECT_EQ(s->audioBitrate, 0);
    // A text field without a default stays a null string, which is stricter than empty; a number
    // field becomes 0.
    EXPECT_TRUE(s->audioEncoder.isNull());
    EXPECT_EQ(s->audioSampleRate, 44100);
    EXPECT_EQ(s->device, 7);
    EXPECT_EQ(s->type, 1);
}

// The index has to be checked against the values, not the labels.
TEST(ProfileDefaults, AMalformedProfileNeverReadsPastItsValues)
{
    VRXProfileDataInfo profile;
    profile.DisplayName = "Broken";
    // Three labels but one value: index 2 fits the labels and lies past the values, so the bit
    // rate stays 0.
    profile.subs.push_back({"b", {"1 Mbps,2 Mbps,3 Mbps", "1000000", 2, "int"}});
    // Index 5 lies past both lists, and the text stays empty.
    profile.subs.push_back({"s", {"a,b", "640x360,1280x720", 5, "string"}});
    const auto s = profilefields::defaultSettings(profile);
    EXPECT_EQ(s->videoBitrate, 0);
    EXPECT_TRUE(s->videoResolution.isEmpty());
}

// Reading stops at the first character that cannot belong to the number, so "44100 Hz" gives
// 44100. Text that does not start with a number gives 0.
TEST(ProfileDefaults, TextsBecomeNumbersByTheirLeadingDecimalNumber)
{
    EXPECT_EQ(profilefields::leadingInt("128000"), 128000);
    EXPECT_EQ(profilefields::leadingInt("44100 Hz"), 44100);
    EXPECT_EQ(profilefields::leadingInt("kbps"), 0);
    EXPECT_EQ(profilefields::leadingInt(""), 0);
    // The number does not fit a 32-bit int. The result is 0, neither a wrapped value nor the
    // largest int.
    EXPECT_EQ(profilefields::leadingInt("99999999999"), 0);
    EXPECT_EQ(profilefields::leadingDouble("29.97"), 29.97);
    EXPECT_EQ(profilefields::leadingDouble("25 fps"), 25.0);
    EXPECT_EQ(profilefields::leadingDouble("x"), 0.0);
}

// ---- the picker's choice and merge ----

TEST_F(ProfileChoice, PickingTheFilesOwnProfileKeepsItsEditedSettingsAnotherReplacesThem)
{
    const NodeInfoPtr node = addNode();
    // The edit differs from the default of 1000000, so a reset by the next pick would be noticed.
    node->curProfileSetting()->videoBitrate = 2000000;
    pick("MPEG-4 AVC");
    EXPECT_EQ(node->curProfileSetting()->videoBitrate, 2000000);
    pick("Matroska");
    EXPECT_EQ(node->curProfileSetting()->profileName, "Matroska");
    EXPECT_EQ(node->curProfileSetting()->extName, "mkv");
    EXPECT_EQ(node->curProfileSetting()->device, 3);
    // Another profile replaces the settings as a whole: the edited 2000000 is gone and Matroska's
    // default is there.
    EXPECT_EQ(node->curProfileSetting()->videoBitrate, 800000);
    // The pick also becomes the remembered name, not just a setting of this file.
    EXPECT_EQ(UIAction::kProfileName, "Matroska");
}

TEST_F(ProfileChoice, TheTreesDestinationFollowsTheProfilesExtensionAndTheSelectionStays)
{
    const NodeInfoPtr a = addNode(), b = addNode();
    a->setOutputFilename("clip");
    b->setOutputFilename("other");
    // Adding b left row 1 selected, so a has to be selected before the pick.
    select(0);
    pick("Matroska");
    const QAbstractItemModel *rows = w().otlvMain->model();
    // The cell is found by the start of its text, so the test does not depend on the column's
    // position. If no cell fits, the null string makes the comparison fail.
    auto destination = [&](int row) {
        for (int column = 0; column < rows->columnCount(); ++column) {
            const QString text = rows->index(row, column).data().toString();
            if (text.startsWith(row == 0 ? "clip." : "other."))
                return text;
        }
        return QString();
    };
    EXPECT_EQ(destination(0), "clip.mkv");
    EXPECT_EQ(w().otlvMain->selectedRow(), 0);
    // Turning merge on copies the profile of the selected row 0 to the other file, whose
    // destination therefore changes to mkv as well.
    setMerge(true);
    EXPECT_EQ(destination(1), "other.mkv");
    // The selection must survive the refresh of the tree, or the next pick would act on another
    // file.
    EXPECT_EQ(w().otlvMain->selectedRow(), 0);
}

TEST_F(ProfileChoice, WithMergeOnAPickGivesEveryFileItsOwnCopy)
{
    const NodeInfoPtr a = addNode(), b = addNode(), c = addNode();
    // The middle row is selected, so the pick has to reach files both before and after it.
    select(1);
    setMerge(true);
    pick("Matroska");
    for (const NodeInfoPtr &node : {a, b, c})
        EXPECT_EQ(node->curProfileSetting()->profileName, "Matroska");
    // The pointers must differ. With one shared object, a later change to one file would alter the
    // others.
    EXPECT_NE(a->curProfileSetting(), b->curProfileSetting());
    EXPECT_NE(c->curProfileSetting(), b->curProfileSetting());
    // Merge off: the dialog changes the selected file alone.
    setMerge(false);
    select(2);
    // With the box off this must not spread anything. The change made to c afterwards leaves a at
    // Matroska's 64000.
    controller_->setMergeAll();
    c->curProfileSetting()->audioBitrate = 1;
    EXPECT_EQ(a->curProfileSetting()->audioBitrate, 64000);
}

// The copy goes from the selected file to the others at the moment the box is turned on, without a
// pick. Turning it off does not bring the old settings back.
TEST_F(ProfileChoice, TheMergeBoxCopiesAtOnceAndTurningItOffChangesNothing)
{
    const NodeInfoPtr a = addNode(), b = addNode();
    pick("MP3");  // b
    ASSERT_EQ(a->curProfileSetting()->profileName, "MPEG-4 AVC");
    setMerge(true);
    EXPECT_EQ(a->curProfileSetting()->profileName, "MP3");
    setMerge(false);
    EXPECT_EQ(a->curProfileSetting()->profileName, "MP3");
    select(0);
    pick("Matroska");
    // With merge off again the pick changes a alone, and b keeps its MP3 settings.
    EXPECT_EQ(b->curProfileSetting()->profileName, "MP3");
}

TEST_F(ProfileChoice, TheMergeBoxIsACheckableButtonNamedForAssistiveTechnology)
{
    VRXButton *box = w().cbMergefile;
    EXPECT_TRUE(box->isCheckable());
    EXPECT_EQ(box->objectName(), "winKstMain.cbMergefile");
    EXPECT_EQ(box->accessibleDescription(), "winKstMain.cbMergefile");
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), "Merge into one file");
    // A push button that says it toggles and whether it is on.
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_TRUE(a->state().checkable);
    EXPECT_FALSE(a->state().checked);
    // The skin draws it as a check box: an empty box, then a checked one.
    const QImage off = box->grab().toImage();
    save(w().window, "basic-main-merge-off.png");
    box->click();
    EXPECT_TRUE(a->state().checked);
    EXPECT_NE(box->grab().toImage(), off);
    save(w().window, "basic-main-merge-on.png");
}

// ---- the dialog ----

TEST_F(ProfileChoice, TheSettingsButtonOpensTheNamedRegisteredApplicationModalDialog)
{
    addNode();
    // The checks sit in a callback. Without this flag they would count as passed if the callback
    // never ran.
    bool ran = false;
    showDialog([&](const SettingWindow &d) {
        ran = true;
        EXPECT_EQ(d.winSet->objectName(), "winKstSetting");
        EXPECT_EQ(d.winSet->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(d.cmbAudioBitrate->objectName(), "winKstSet.cmbAudioBitrate");
        EXPECT_EQ(d.cmbAudioBitrate->accessibleDescription(), "winKstSet.cmbAudioBitrate");
        EXPECT_EQ(d.labVideoFrameRate->objectName(), "winKstSet.labVideoFrameRate");
        EXPECT_EQ(d.btOK->objectName(), "winKstSet.btOK");
        EXPECT_EQ(d.winSetBackground->objectName(), "winKstSet.winSetBackground");
        // The lists are compared in order: the window first, then the audio combos, then the video
        // ones. Labels, buttons and the background have object names but are not registered.
        const QStringList registered = {"winKstSetting",
                                        "winKstSet.cmbAudioEncoder",
                                        "winKstSet.cmbAudioChannels",
                                        "winKstSet.cmbAudioBitrate",
                                        "winKstSet.cmbAudioSampleRate",
                                        "winKstSet.cmbVideoResolution",
                                        "winKstSet.cmbVideoEncoder",
                                        "winKstSet.cmbVideoFrameRate",
                                        "winKstSet.cmbVideoBitrate"};
        EXPECT_EQ(testsupport::RegisteredNames("winKstSetting"), registered);
        for (const QString &name : registered)
            EXPECT_NE(UIComponentDB::getInstance().getComponent("winKstSetting", name), nullptr)
                << name.toStdString();
        // The entries of a combo are kept in a table with the combo's own name, and the table
        // holds the labels, not the stored values.
        EXPECT_EQ(UIInfoDB::getInstance().labelsOfTable("winKstSet.cmbVideoResolution"),
                  QStringList({"640 x 360", "1280 x 720"}));
        // The file stores 1280x720; the dialog finds that value's place in the list and shows the
        // label at the same place.
        EXPECT_EQ(shown(d.cmbVideoResolution), "1280 x 720");
        EXPECT_EQ(shown(d.cmbAudioChannels), "Stereo");
        // The form of the default skin lays it out.
        EXPECT_EQ(d.winSet->contentView()->size(), QSize(420, 360));
        EXPECT_EQ(d.cmbAudioBitrate->geometry(), QRect(170, 282, 220, 22));
        save(d.winSet, "basic-setting-dialog.png");
        d.btCancel->click();
    });
    EXPECT_TRUE(ran);
}

// OK turns each selected index into the value at that place. Here 0 gives 640x360, 2 gives 29.97,
// and 1 gives 192000.
TEST_F(ProfileChoice, OkWritesTheChosenValuesWithMergeToEveryFile)
{
    const NodeInfoPtr a = addNode(), b = addNode();
    showDialog([&](const SettingWindow &d) {
        d.cmbVideoResolution->selectItemAtIndex(0);
        d.cmbVideoFrameRate->selectItemAtIndex(2);
        d.cmbAudioBitrate->selectItemAtIndex(1);
        d.btOK->click();
    });
    const ProfileSettingInfo &s = *b->curProfileSetting();
    EXPECT_EQ(s.videoResolution, "640x360");
    EXPECT_EQ(s.videoFrameRate, 29.97);
    EXPECT_EQ(s.audioBitrate, 192000);
    // Merge is still off, so the first OK changed b, the file added last, and left a alone.
    EXPECT_EQ(a->curProfileSetting()->videoResolution, "1280x720");
    setMerge(true);
    // Merge was turned on while b was selected, so a already holds b's values when it is selected
    // here.
    select(0);
    showDialog([&](const SettingWindow &d) {
        EXPECT_EQ(shown(d.cmbVideoResolution), "640 x 360");  // merged from b
        d.cmbAudioChannels->selectItemAtIndex(0);
        d.btOK->click();
    });
    EXPECT_EQ(a->curProfileSetting()->audioChannels, 1);
    EXPECT_EQ(b->curProfileSetting()->audioChannels, 1);
    // OK with merge on also writes to a separate settings object for each file.
    EXPECT_NE(a->curProfileSetting(), b->curProfileSetting());
}

TEST_F(ProfileChoice, ASoundOnlyProfileShowsNoVideoAndOkKeepsTheVideoFields)
{
    const NodeInfoPtr node = addNode();
    pick("MP3");
    // These values could not come from a profile list. If OK wrote the video fields of a
    // sound-only profile, they would be lost.
    node->curProfileSetting()->videoResolution = "kept";
    node->curProfileSetting()->videoBitrate = 5;
    showDialog([&](const SettingWindow &d) {
        for (VRXCombobox *box : {d.cmbVideoResolution, d.cmbVideoEncoder, d.cmbVideoFrameRate, d.cmbVideoBitrate}) {
            EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
            EXPECT_EQ(shown(box), "");
        }
        EXPECT_TRUE(d.cmbAudioBitrate->isEnabled());
        // No default bit rate: no entry selected.
        EXPECT_EQ(d.cmbAudioBitrate->indexOfSelectedItem(), -1);
        // The profile's default index 1 picks 48000, which the dialog shows by its label.
        EXPECT_EQ(shown(d.cmbAudioSampleRate), "48000 Hz");
        d.cmbAudioBitrate->selectItemAtIndex(1);
        d.btOK->click();
    });
    const ProfileSettingInfo &s = *node->curProfileSetting();
    EXPECT_EQ(s.videoResolution, "kept");
    EXPECT_EQ(s.videoBitrate, 5);
    EXPECT_EQ(s.audioBitrate, 320000);
    EXPECT_EQ(s.audioSampleRate, 48000);
    EXPECT_EQ(s.audioEncoder, "libmp3lame");
}

// Type 2 has no sound entries, yet its video combos must be filled, enabled and read back like
// those of a full profile.
TEST_F(ProfileChoice, APictureOnlyProfileShowsItsVideoAndOkReadsItBack)
{
    const NodeInfoPtr node = addNode();
    pick("Pictures");
    EXPECT_EQ(node->curProfileSetting()->type, 2);
    showDialog([&](const SettingWindow &d) {
        EXPECT_TRUE(d.cmbVideoResolution->isEnabled());
        EXPECT_EQ(shown(d.cmbVideoResolution), "640 x 360");
        d.cmbVideoResolution->selectItemAtIndex(1);
        d.cmbVideoBitrate->selectItemAtIndex(1);
        d.btOK->click();
    });
    EXPECT_EQ(node->curProfileSetting()->videoResolution, "1280x720");
    EXPECT_EQ(node->curProfileSetting()->videoBitrate, 2000000);
}

// Default changes only what the combos show. The file's settings are written by OK alone, so
// Cancel after Default leaves them as they were.
TEST_F(ProfileChoice, DefaultThenCancelLeavesTheFileUnchangedDefaultThenOkStoresTheDefaults)
{
    const NodeInfoPtr node = addNode();
    ProfileSettingInfo &s = *node->curProfileSetting();
    // Both values differ from the profile's defaults, so the effect of the Default button can be
    // seen.
    s.videoResolution = "640x360";
    s.audioChannels = 1;
    showDialog([&](const SettingWindow &d) {
        EXPECT_EQ(shown(d.cmbVideoResolution), "640 x 360");
        d.btDefault->click();
        EXPECT_EQ(shown(d.cmbVideoResolution), "1280 x 720");
        EXPECT_EQ(shown(d.cmbAudioChannels), "Stereo");
        d.btCancel->click();
    });
    EXPECT_EQ(s.videoResolution, "640x360");
    EXPECT_EQ(s.audioChannels, 1);
    showDialog([&](const SettingWindow &d) {
        d.btDefault->click();
        d.btOK->click();
    });
    // The settings are fetched from the node again, so the check holds whether OK edits the object
    // or replaces it.
    EXPECT_EQ(node->curProfileSetting()->videoResolution, "1280x720");
    EXPECT_EQ(node->curProfileSetting()->audioChannels, 2);
}

// Closing the window must end the modal run just as a button does, or showDialog would not return.
// The Mono chosen before is dropped and the file keeps its 2 channels.
TEST_F(ProfileChoice, TheCloseBoxEndsTheRunAndStoresNothing)
{
    const NodeInfoPtr node = addNode();
    showDialog([&](const SettingWindow &d) {
        d.cmbAudioChannels->selectItemAtIndex(0);
        d.winSet->close();
    });
    EXPECT_EQ(node->curProfileSetting()->audioChannels, 2);
}

struct RateCase {
    // The profile picked for the file, whose list of rates is searched.
    const char *profile;
    // The rate placed in the settings before the dialog opens.
    double rate;
    int index;  // the entry selected; -1 none
};

class FrameRate : public ProfileChoice, public ::testing::WithParamInterface<RateCase> {};

// The stored number is matched as text. 29.97 finds the entry "29.97" of AVC but not the "29.970"
// of Pictures, although both mean the same rate.
TEST_P(FrameRate, AStoredRateSelectsTheEntryWrittenTheSameWay)
{
    const RateCase c = GetParam();
    const NodeInfoPtr node = addNode();
    pick(c.profile);
    node->curProfileSetting()->videoFrameRate = c.rate;
    // -2 is neither an index nor the -1 for no entry, so a callback that did not run fails in
    // every case.
    int selected = -2;
    showDialog([&](const SettingWindow &d) {
        selected = d.cmbVideoFrameRate->indexOfSelectedItem();
        d.btOK->click();
    });
    EXPECT_EQ(selected, c.index);
    // OK without an entry writes 0.
    EXPECT_EQ(node->curProfileSetting()->videoFrameRate, c.index < 0 ? 0.0 : c.rate);
}

// 23.976 is close to AVC's "23.97" but not equal to it, so it selects nothing; there is no search
// for the nearest rate.
INSTANTIATE_TEST_SUITE_P(Cases, FrameRate,
                         ::testing::Values(RateCase{"MPEG-4 AVC", 29.97, 2}, RateCase{"MPEG-4 AVC", 25, 1},
                                           RateCase{"MPEG-4 AVC", 23.976, -1}, RateCase{"Pictures", 29.97, -1},
                                           RateCase{"Pictures", 25, 1}));

// OK takes what the combo holds, and a combo without a selected entry gives an empty text. The
// unknown "opus" is therefore lost, unlike the video fields of a sound-only profile, which OK
// leaves alone.
TEST_F(ProfileChoice, AValueNotInTheListSelectsNoEntry)
{
    const NodeInfoPtr node = addNode();
    node->curProfileSetting()->audioEncoder = "opus";
    showDialog([&](const SettingWindow &d) {
        EXPECT_EQ(d.cmbAudioEncoder->indexOfSelectedItem(), -1);
        d.btOK->click();
    });
    EXPECT_EQ(node->curProfileSetting()->audioEncoder, "");
}

// The dialog still opens for a file without settings, but OK must cope with the null pointer and
// not create an object in its place.
TEST_F(ProfileChoice, AFileWithoutSettingsGetsNoneFromOk)
{
    const NodeInfoPtr node = addNode();
    node->setCurProfileSetting(nullptr);
    showDialog([&](const SettingWindow &d) { d.btOK->click(); });
    EXPECT_EQ(node->curProfileSetting(), nullptr);
}

TEST_F(ProfileChoice, WithoutFilesTheSettingsButtonMakesNoDialog)
{
    QStringList alerts;
    // The answerer stands in for a user, so the alert does not wait for a click; it notes the
    // message and returns 0.
    AlertPanel::setAnswerer([&](const AlertPanel::Alert &a) {
        alerts << a.messageText;
        return 0;
    });
    w().btOpenSetting->click();
    // The answerer refers to the local list, so it is taken out before the test ends.
    AlertPanel::setAnswerer({});
    EXPECT_EQ(alerts, QStringList({"Please add files !"}));
    // The dialog's controller is made only when it is needed. With no files the button stops at
    // the alert, and the pointer stays null.
    EXPECT_EQ(controller_->settingFormController(), nullptr);
}

TEST_F(ProfileChoice, ASkinChangeSkinsTheDialogAgainAtItsNextShowing)
{
    addNode();
    // The dialog must have been shown once so that its controller exists when the skin changes.
    showDialog([](const SettingWindow &d) { d.btCancel->click(); });
    SettingFormController *dialog = controller_->settingFormController();
    // The combo is moved out of place on purpose. Only a new layout from the skin can bring back
    // the geometry checked below.
    dialog->fields().cmbAudioBitrate->setGeometry(0, 0, 10, 10);
    notifications::NotificationCenter::defaultCenter().postNotificationImmediately(
        notifications::Notification("skinDidChange", nullptr));
    // The notification marks the dialog's skin as out of date; the mark is cleared once the next
    // showing has applied the skin.
    EXPECT_TRUE(dialog->skinIsChange());
    showDialog([](const SettingWindow &d) {
        EXPECT_EQ(d.cmbAudioBitrate->geometry(), QRect(170, 282, 220, 22));
        d.btCancel->click();
    });
    EXPECT_FALSE(dialog->skinIsChange());
}

}  // namespace
