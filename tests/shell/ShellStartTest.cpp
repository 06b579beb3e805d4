// The editor's start: component names and their registration, menu titles,
// the back item by the launch arguments, the controls hidden at start, the
// tool tips, the sliders, the deferred timeline set-up, the thumbnail folder
// and the engine's notification names per start.
#include "ShellFixture.h"

#include "TableItemView.h"
#include "TableView.h"
#include "EngineNotificationNames.h"
#include "FormRegistry.h"
#include "MainWindowNames.h"
#include "PictureChecks.h"
#include "StdFolders.h"
#include "TestSupport.h"
#include "ThumbnailCache.h"
#include "UIComponentInfo.h"
#include "VRXBox.h"
#include "VRXButton.h"
#include "VRXCheckBox.h"
#include "VRXCustomComponent.h"
#include "VRXCustomSlider.h"
#include "VRXPlainWidgets.h"
#include "VRXScrollView.h"
#include "VRXWindow.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QPixmap>

namespace {

using ShellStartTest = ShellFixture;

// Walks two lists that overlap: the name table, which says what each outlet must be called, and
// the window's own outlet list, which also catches outlets the table does not mention.
TEST_F(ShellStartTest, NamesEveryComponentInOrderForSkinAndAssistiveTechnology)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    // Pins the table's length, since the loop below would say nothing about an entry that had been
    // dropped.
    EXPECT_EQ(std::size(mainwindownames::kComponentNames), 113u);
    for (const auto &[name, outlet] : mainwindownames::kComponentNames) {
        SCOPED_TRACE(outlet);
        QObject *object = w.outlet(QString::fromLatin1(outlet));
        // The object is used on the next line, so a missing outlet ends the whole test here, with
        // the trace naming it.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->objectName(), QString::fromLatin1(name));
        // An outlet may be an object that is no widget; the cast then gives null and only the
        // object name is checked.
        if (auto *widget = qobject_cast<QWidget *>(object)) {
            EXPECT_EQ(widget->accessibleDescription(), QString::fromLatin1(name));
        }
    }
    // Every outlet bears a name, and a widget describes itself by it.
    for (const QString &outlet : MainWindow::outletNames()) {
        QObject *object = w.outlet(outlet);
        ASSERT_NE(object, nullptr) << outlet.toStdString();
        EXPECT_FALSE(object->objectName().isEmpty()) << outlet.toStdString();
        if (auto *widget = qobject_cast<QWidget *>(object)) {
            EXPECT_EQ(widget->accessibleDescription(), object->objectName()) << outlet.toStdString();
        }
    }
    EXPECT_EQ(w.contextTextField->objectName(), "winMain.contextTextField");
    EXPECT_EQ(w.listMenu->objectName(), "winMain.listMenu");
}

TEST_F(ShellStartTest, RegistersTheFormsComponentsInOrderAndLeavesTheOthersOut)
{
    MainController &c = start();
    // The registry keeps each component under the name it bore when it was
    // registered: the names of the registered outlets, in order.
    QMap<QString, QString> nameOf;
    // The registry is keyed by name while the lists of registered and unregistered outlets hold
    // outlet names, so the two tables are first joined into one map from outlet to name.
    for (const auto &[name, outlet] : mainwindownames::kComponentNames)
        nameOf[QString::fromLatin1(outlet)] = QString::fromLatin1(name);
    for (const auto &[name, outlet] : mainwindownames::kOtherRegisteredNames)
        nameOf[QString::fromLatin1(outlet)] = QString::fromLatin1(name);
    QStringList expected;
    for (const char *outlet : mainwindownames::kRegisteredOutlets) {
        // Must come before the lookup: operator[] on this map would insert an empty name for an
        // unknown outlet and the mistake would show only as a puzzling list difference.
        ASSERT_TRUE(nameOf.contains(QString::fromLatin1(outlet))) << outlet;
        expected << nameOf[QString::fromLatin1(outlet)];
    }
    expected << "winMain";  // the window itself, registered by the set-up
    // Comparing whole lists checks the order as well, and fails on a component registered in
    // excess or twice.
    EXPECT_EQ(testsupport::RegisteredNames("winMain"), expected);
    for (const auto &[name, outlet] : mainwindownames::kOtherRegisteredNames)
        EXPECT_EQ(UIAction::getComponentFromForm("winMain", QString::fromLatin1(name)),
                  c.outlets().outlet(QString::fromLatin1(outlet)));

    // These outlets do bear names, as the assertion makes sure, so a null answer means that the
    // component was left out of the registry and not that an empty name was asked for.
    for (const char *outlet : mainwindownames::kUnregisteredOutlets) {
        SCOPED_TRACE(outlet);
        ASSERT_TRUE(nameOf.contains(QString::fromLatin1(outlet)));
        EXPECT_EQ(UIAction::getComponentFromForm("winMain", nameOf[QString::fromLatin1(outlet)]), nullptr);
    }
    // Spelled out here instead of taken from the tables, so a changed table entry fails even when
    // the set-up follows it. Both prefixes, "winMain" and "windMain", are keys as they stand.
    for (const char *name : {"winMain", "windMain_playButton", "windMain_zoomIn", "windMain_cropBox",
                             "winMain.contextTextField", "winMain.winMainhelpMenu"})
        EXPECT_NE(UIAction::getComponentFromForm("winMain", name), nullptr) << name;
}

TEST_F(ShellStartTest, TitlesTheProductMenuItemsWithTheProductName)
{
    MainController &c = start();
    EXPECT_EQ(UIAction::kProductName, "CutDesk");
    EXPECT_EQ(c.outlets().aboutMenuItem->text(), "About CutDesk");
    EXPECT_EQ(c.outlets().hideMenuItem->text(), "Hide CutDesk");
    EXPECT_EQ(c.outlets().quitMenuItem->text(), "Quit CutDesk");
}

// The item shows for exactly four arguments with "Suite" second, in that case of letters. Three
// arguments, five arguments and "suite" each leave it hidden.
TEST_F(ShellStartTest, OffersTheBackItemOnlyWithTheLaunchersArguments)
{
    struct Case {
        std::vector<const char *> argv;
        bool back;
    };
    const Case cases[] = {
        {{"CutDesk", "Suite", "/suite/CutDeskSuite", "/suite/user.plist"}, true},
        {{"CutDesk"}, false},
        {{"CutDesk", "Suite", "/suite/CutDeskSuite"}, false},
        {{"CutDesk", "suite", "/suite/CutDeskSuite", "/suite/user.plist"}, false},
        {{"CutDesk", "Suite", "/suite/CutDeskSuite", "/suite/user.plist", "more"}, false},
    };
    for (const Case &k : cases) {
        // The vector has no null entry after its last argument, unlike the argv of main, so the
        // count passed here is the only bound.
        const SuiteLaunchArguments arguments = SuiteContract::readArguments(int(k.argv.size()), k.argv.data());
        // The editor is started in every pass, because the arguments take effect at the start; the
        // reference is taken anew with it.
        MainController &c = start(arguments);
        EXPECT_EQ(c.outlets().backMenuItem->isVisible(), k.back) << k.argv.size() << " " << k.argv.back();
    }
}

TEST_F(ShellStartTest, HidesTheTwentyControlsOfTheEditModeAndShowsTheToolTips)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    const QList<QWidget *> hidden = ShellFixture::editModeControls(w);
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_EQ(hidden.size(), 20);
    for (QWidget *widget : hidden)
        EXPECT_TRUE(widget->isHidden()) << widget->objectName().toStdString();
    // The casts give the braced list one element type. isHidden asks about the widget's own state,
    // whereas isVisible would also depend on its parents being shown.
    for (QWidget *widget : {static_cast<QWidget *>(w.scrollView), static_cast<QWidget *>(w.playButton),
                            static_cast<QWidget *>(w.videosButton)})
        EXPECT_FALSE(widget->isHidden()) << widget->objectName().toStdString();
    // The crop panel is hidden by the skin, until a clip's crop is asked for.
    EXPECT_TRUE(w.cropBox->isHidden());
    EXPECT_TRUE(w.backView1->isHidden());
    EXPECT_TRUE(w.videoTransitionScrollView->isHidden());
    EXPECT_EQ(w.backView1->parentWidget(), w.window->contentView());
    // Qt keeps child widgets in stacking order, so the last child lies on top: once shown, this
    // view covers its siblings in the content view.
    EXPECT_EQ(w.window->contentView()->children().last(), w.backView1);

    const std::pair<VRXButton *, const char *> tips[] = {
        {w.previewButton, "Switch into Preview Mode"}, {w.editModeButton, "Switch into Edit Mode"},
        {w.videoTransitionButton, "Switch to Storyboard View"}, {w.timeAxisButton, "Switch to Timeline View"},
        {w.deleteItemViewButton, "Remove Selected Clip from Timeline"}, {w.transitionButton, "Add Transitions"},
        {w.cutButton1, "Split"}, {w.settingCropButton, "Crop"}, {w.settingEffectButton, "Add Effects"},
        {w.settingsButton, "General"}, {w.undoButton, "Undo"}, {w.recoverButton, "Redo"},
    };
    // The empty text matters for the last check: with no title to speak, the accessible name has
    // to come from the tool tip.
    for (const auto &[button, tip] : tips) {
        EXPECT_EQ(button->toolTip(), tip);
        EXPECT_TRUE(button->text().isEmpty());
        // A button without a title speaks its tool tip.
        EXPECT_EQ(vrxComponent(button)->currentAccessibleName(), tip);
    }
    EXPECT_TRUE(w.timeAxisButton->isChecked());
    EXPECT_FALSE(w.stopButton->isEnabled());
    EXPECT_EQ(w.timeLabel->text(), "00:00:00|00:00:00");
    // The size is asserted first because at() needs an index in range; the two entries below then
    // pin the order, which the size alone would not.
    ASSERT_EQ(c.textButtonData().size(), 9);
    EXPECT_EQ(c.textButtonData().at(1), w.textLeftButton2);
    EXPECT_EQ(c.textButtonData().at(3), w.textCenterButton1);
}

TEST_F(ShellStartTest, SetsTheSlidersRangesAndStartValues)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    struct Case {
        VRXCustomSlider *slider;
        double minimum, maximum, value;
    };
    // The transition slider is the one that does not start at 0: its range is 1 to 10 and it
    // starts at 5. All the numbers are whole, so comparing doubles for equality is exact.
    const Case cases[] = {
        {w.audioVolumeSlider, 0, 100, 0}, {w.volumeSlider, 0, 100, 0},       {w.fadeInSlider, 0, 10, 0},
        {w.fadeOutSlider, 0, 10, 0},      {w.brightnessSlider, -100, 100, 0}, {w.hueSlider, -100, 100, 0},
        {w.saturationSlider, -100, 100, 0}, {w.levelSlider, -100, 100, 0},  {w.transitionSlider, 1, 10, 5},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(k.slider->minValue(), k.minimum) << k.slider->objectName().toStdString();
        EXPECT_EQ(k.slider->maxValue(), k.maximum) << k.slider->objectName().toStdString();
        EXPECT_EQ(k.slider->doubleValue(), k.value) << k.slider->objectName().toStdString();
    }
}

TEST_F(ShellStartTest, StartsSavedWithEmptyListsAndSetsUpTheTimelineAfterTheSetUp)
{
    MainController &c = start();
    EXPECT_TRUE(c.isProjectSaved());
    // isNull is stricter than isEmpty: a name set to "" would fail here.
    EXPECT_TRUE(c.projectName().isNull());
    // The video list is in front.
    EXPECT_EQ(c.selectedButtonIndex(), 1);
    EXPECT_EQ(c.outlets().scrollView->documentView(), static_cast<QWidget *>(c.mediaList(1)));
    EXPECT_EQ(c.selecteListView(), 1);
    EXPECT_TRUE(c.videosData().empty() && c.imagesData().empty() && c.audioData().empty());
    EXPECT_EQ(MainController::kButtonTypes.size(), 6);
    EXPECT_EQ(MainController::kButtonTypes.at(4), "VRXtime_Tranlation_pbtype");
    // A static flag, shared by every controller in the process, so a value left set by an earlier
    // test would show here too.
    EXPECT_FALSE(UIAction::unSendMainFormEvent);
    EXPECT_NE(c.updateChecker(), nullptr);
    // Has to be read before events are processed, as the set-up waits for the event loop; pumping
    // events any earlier in this test could make it true already.
    EXPECT_FALSE(c.isTimeAxisReady());
    // The condition pumps the events itself, so the deferred set-up can run while the test waits;
    // the time limit turns a set-up that never comes into a failure.
    EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        QCoreApplication::processEvents();
        return c.isTimeAxisReady();
    }));
}

TEST_F(ShellStartTest, KeepsThumbnailsInThePrivateTemporaryFolder)
{
    MainController &c = start();
    const QFileInfo folder(c.thumbnailFolder());
    EXPECT_TRUE(folder.isDir());
    EXPECT_EQ(folder.fileName(), "cutDesk");
    // The slash after "tmp" keeps a neighbour out: without it a folder such as "tmp2/cutDesk"
    // would match the prefix as well.
    EXPECT_TRUE(folder.absoluteFilePath().startsWith(temp("tmp") + "/")) << folder.absoluteFilePath().toStdString();
    // absolutePath leaves off the last part, so the permissions checked are those of the folder
    // that holds "cutDesk", not of "cutDesk" itself.
    EXPECT_FALSE(QFileInfo(folder.absolutePath()).permissions() & QFileDevice::ReadOther);
}

// A link in the thumbnail folder's place is refused: the cache would be
// written wherever it leads, and its trim at start would delete the files
// there beyond the cache's bounds.
TEST_F(ShellStartTest, AThumbnailFolderThatIsALinkIsNotUsed)
{
    const QString privateTemp = stdfolders::privateTemporaryFolder();
    ASSERT_FALSE(privateTemp.isEmpty());
    const QString pictures = temp("pictures");
    ASSERT_TRUE(QDir().mkpath(pictures));
    // Twenty files above the cache's limit, so that a trim following the link would have something
    // to delete; with fewer, the count at the end could stay the same and prove nothing.
    const int files = thumbnails::kMaxFiles + 20;
    for (int i = 0; i < files; ++i) {
        QFile file(QString("%1/photo%2.jpg").arg(pictures).arg(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("picture");
    }
    // The link must be in place before start(), which picks the folder and trims it. The first
    // argument is the target, the second the link.
    ASSERT_TRUE(QFile::link(pictures, privateTemp + "/cutDesk"));
    MainController &c = start();
    EXPECT_TRUE(c.thumbnailFolder().isEmpty());
    EXPECT_EQ(QDir(pictures).entryList(QDir::Files).size(), files) << "files went from the link's target";
}

TEST_F(ShellStartTest, EngineNotificationNamesDifferBetweenStarts)
{
    // A quarter has an exact binary form, so the six decimals come out as .250000 without
    // rounding.
    const double first = 700000000.25;
    EXPECT_EQ(EngineNotificationNames::format("CutDesk", "MSG_PLAYEND", first), "CutDeskMSG_PLAYEND700000000.250000");
    // One microsecond is the smallest step that six decimals can show: .250000 becomes .250001. A
    // double of this size still resolves it, its steps being about 0.0000001.
    EXPECT_NE(EngineNotificationNames::format("CutDesk", "MSG_PLAYEND", first),
              EngineNotificationNames::format("CutDesk", "MSG_PLAYEND", first + 0.000001));
    // With the same message and the same time, the application's name in front is enough to keep
    // two names apart.
    EXPECT_NE(EngineNotificationNames::format("CutDesk", "MSG_CONVERTEND", first),
              EngineNotificationNames::format("CutDeskLite", "MSG_CONVERTEND", first));
}

}  // namespace

namespace {

// The main window and the preferences sheet as they start, for a look: the
// pictures show the skinned controls where they lie.
TEST_F(ShellStartTest, LeavesScreenshotsOfTheWindowAndThePreferences)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    w.window->show();
    const QImage window = w.window->grab().toImage();
    // Holds at a device pixel ratio of 1; on a scaled display the grabbed picture has more pixels
    // than the widget's size.
    EXPECT_EQ(window.size(), w.window->size());
    for (QWidget *control : std::initializer_list<QWidget *>{w.playButton, w.stopButton, w.videosButton,
                                                             w.imagesButton, w.timeAxisButton, w.zoomInButton,
                                                             w.zoomOutButton, w.timerSlider})
        EXPECT_TRUE(testsupport::ShowsSomethingAt(window, w.window, control)) << control->objectName().toStdString();
    // Saving does not create folders, so the screenshot folder has to exist before the test runs.
    EXPECT_TRUE(window.save(QString(CUTDESK_SCREENSHOT_DIR) + "/shell-main-window.png"));
    // The sheet is opened before its fields are read, and the call has to return while the sheet
    // is still open for the grab below to be reached.
    c.openPreferences();
    const PreferenceWindow &f = c.perfController()->fields();
    const QImage sheet = f.currPrewin->grab().toImage();
    EXPECT_FALSE(sheet.isNull());
    // The explicit list type turns the different control pointers into QWidget pointers, so no
    // casts are needed. Positions are taken relative to the sheet, as the picture shows only the
    // sheet.
    for (QWidget *control : std::initializer_list<QWidget *>{f.okButton, f.cancelButton, f.outPutPathBtn,
                                                             f.downPathBtn, f.outPutPathLab})
        EXPECT_TRUE(testsupport::ShowsSomethingAt(sheet, f.currPrewin, control)) << control->objectName().toStdString();
    EXPECT_TRUE(sheet.save(QString(CUTDESK_SCREENSHOT_DIR) + "/shell-preferences.png"));
}

}  // namespace
