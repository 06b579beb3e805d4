// The export settings dialog as the main controller holds it: made by the
// set-up with the controller as delegate, its export target written into the
// project, a target handed in before the first showing kept, and the
// controller's answer to each way the dialog closes.
#include "ShellFixture.h"

#include "CutDeskInfo.h"
#include "SaveInfo.h"
#include "VRXWindow.h"

#include <QSignalSpy>

#include <functional>

namespace {

using ShellExportSettingsTest = ShellFixture;

// Writes the controller's project to `path` and reads it back.
std::shared_ptr<CutDeskInfo> saveAndReopen(MainController &c, const QString &path)
{
    c.setProjectName(path);
    if (!c.saveCutDeskInfo())
        return nullptr;
    return openProjectFile(path);
}

TEST_F(ShellExportSettingsTest, TheSetUpMakesTheDialogWithoutATargetUntilItsFirstShowing)
{
    MainController &c = start();
    SettingFormController *dialog = c.settingFormController();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->saveInfo(), nullptr);
    EXPECT_EQ(dialog->window(), nullptr);

    // Saved now, the project holds no export target.
    const std::shared_ptr<CutDeskInfo> project = saveAndReopen(c, temp("plain.QXProj"));
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(project->saveInfo.empty());
}

TEST_F(ShellExportSettingsTest, ATargetHandedInBeforeTheFirstShowingSurvivesItAndIsSaved)
{
    MainController &c = start();
    UIAction::kDefOutputPath = temp("out");
    SettingFormController *dialog = c.settingFormController();
    auto target = std::make_shared<SaveInfo>();
    target->fileName = "Kept";
    target->outputPath = temp("exports");
    target->splitTime = 20;
    dialog->setSaveInfo(target);

    dialog->showWindowModal();
    ASSERT_NE(dialog->window(), nullptr);
    EXPECT_EQ(dialog->saveInfo(), target);
    dialog->settingCancel();

    const std::shared_ptr<CutDeskInfo> project = saveAndReopen(c, temp("kept.QXProj"));
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->saveInfo.size(), 1u);
    EXPECT_EQ(project->saveInfo[0]->fileName, "Kept");
    EXPECT_EQ(project->saveInfo[0]->outputPath, temp("exports"));
    EXPECT_EQ(project->saveInfo[0]->splitTime, 20);
}

TEST_F(ShellExportSettingsTest, TheFirstShowingMakesATargetInTheDefaultOutputFolderThatTheProjectHolds)
{
    MainController &c = start();
    UIAction::kDefOutputPath = temp("out");
    SettingFormController *dialog = c.settingFormController();
    dialog->showWindowModal();
    ASSERT_NE(dialog->saveInfo(), nullptr);
    dialog->settingOk();

    const std::shared_ptr<CutDeskInfo> project = saveAndReopen(c, temp("fresh.QXProj"));
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->saveInfo.size(), 1u);
    EXPECT_EQ(project->saveInfo[0]->outputPath, dialog->saveInfo()->outputPath);
    EXPECT_EQ(project->saveInfo[0]->fileName, dialog->saveInfo()->fileName);
    ASSERT_NE(project->saveInfo[0]->profileInfo, nullptr);
}

TEST_F(ShellExportSettingsTest, OnlyOkAsksForTheExportAndTheOtherClosingsGiveTheMainWindowBack)
{
    struct Case {
        const char *what;
        std::function<void(SettingFormController &)> close;
        bool exports;
    };
    const Case cases[] = {
        {"OK", [](SettingFormController &d) { d.settingOk(); }, true},
        {"Cancel", [](SettingFormController &d) { d.settingCancel(); }, false},
        {"close button", [](SettingFormController &d) { d.window()->close(); }, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        MainController &c = start();
        UIAction::kDefOutputPath = temp("out");
        c.applicationDidFinishLaunching();
        SettingFormController *dialog = c.settingFormController();
        QSignalSpy exports(&c, &MainController::exportRequested);
        dialog->showWindowModal();
        EXPECT_TRUE(UIAction::unSendMainFormEvent);
        k.close(*dialog);
        EXPECT_FALSE(UIAction::unSendMainFormEvent);
        EXPECT_EQ(dialog->isDone(), k.exports);
        // The export starts on a later turn, never inside the dialog's close.
        EXPECT_EQ(exports.count(), 0);
        EXPECT_EQ(exports.wait(1000), k.exports);
        if (!k.exports) {
            EXPECT_EQ(QApplication::activeWindow(), c.outlets().window);
        }
    }
}

}  // namespace
