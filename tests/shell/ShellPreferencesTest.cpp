// The preferences sheet: its names, modal to the main window, the folder
// buttons and their chooser, OK writing the settings file (the input folder
// for the run only, an empty output folder as the default one, the update
// check), Cancel changing nothing.
#include "ShellFixture.h"

#include "VRXCheckBox.h"
#include "VRXTextButton.h"
#include "VRXTextField.h"
#include "VRXWindow.h"

#include <QFileInfo>

namespace {

// Drives the preferences sheet through its own widgets and checks what reaches UIAction's static
// settings and the XML settings file. SetUp swaps the folder chooser for a lambda that records its
// start folder and parent sheet and answers from chosen_, so a test sets that answer before it
// clicks a folder button. Tests call start(), set the statics they compare, and only then open the
// sheet, because its fields are checked against those values. Edits are followed by a click on OK
// or Cancel, and storedOutputPath then tells a stored value from one held only in memory.
class ShellPreferencesTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Calling done is what makes a choice; returning without it is how a cancelled chooser
        // looks to the sheet.
        perfencontroller::setFolderChooser([this](const QString &folder, QWidget *sheet, auto done) {
            chooserStarts_ << folder;
            chooserParents_ << sheet;
            if (!chosen_.isNull())
                done(chosen_);
        });
    }
    void TearDown() override
    {
        // The installed lambda captures this fixture, so it has to be replaced before the fixture
        // is destroyed, or a later call would use a dead object.
        perfencontroller::setFolderChooser({});
        ShellFixture::TearDown();
    }

    perfencontroller &openPreferences(MainController &c)
    {
        c.openPreferences();
        return *c.perfController();
    }

    QString storedOutputPath() const
    {
        const QDomElement user = UIAction::readConfigXml().documentElement().firstChildElement("user");
        return UIAction::getNodeValue(user, "outputpath");
    }

    QStringList chooserStarts_;
    QList<QWidget *> chooserParents_;
    // Null, the initial state, means cancelled; an empty but non-null string would be passed on as
    // a choice.
    QString chosen_;
};

TEST_F(ShellPreferencesTest, NamesTheSheetAndRegistersTheWindowOnly)
{
    MainController &c = start();
    const PreferenceWindow &f = openPreferences(c).fields();
    EXPECT_EQ(f.currPrewin->objectName(), "winCurrPrewin");
    // The comparison is exact, so the trailing space is part of the expected name.
    EXPECT_EQ(f.downPathBtn->objectName(), "winCurrPrewin.downPathBtn ");
    EXPECT_EQ(f.outPutPathText->objectName(), "winCurrPrewin.outPutPathText");
    EXPECT_EQ(f.autoCheckBox->objectName(), "winCurrPrewin.autoCheckBox");
    EXPECT_EQ(f.okButton->accessibleDescription(), "winCurrPrewin.okButton");
    EXPECT_EQ(UIAction::getComponentFromForm("winCurrPrewin", "winCurrPrewin"), f.currPrewin);
    EXPECT_EQ(f.currPrewin->windowTitle(), "Preferences") << "the title bar names the sheet";
    EXPECT_EQ(UIAction::getComponentFromForm("winCurrPrewin", "winCurrPrewin.okButton"), nullptr);
    // Modal to the main window only.
    EXPECT_EQ(f.currPrewin->parentWidget(), c.outlets().window);
    EXPECT_EQ(f.currPrewin->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(f.currPrewin->isVisible());
}

TEST_F(ShellPreferencesTest, ShowsTheFoldersAndTheUpdateChoice)
{
    MainController &c = start();
    UIAction::kDefOutputPath = temp("out");
    UIAction::kDefInputPath = temp("in");
    UIAction::isAutoUpdates = true;
    const PreferenceWindow &f = openPreferences(c).fields();
    EXPECT_EQ(f.outPutPathText->text(), temp("out"));
    EXPECT_EQ(f.downPathText->text(), temp("in"));
    EXPECT_TRUE(f.autoCheckBox->isChecked());
}

TEST_F(ShellPreferencesTest, AFolderButtonCreatesTheTypedFolderEvenWhenTheChooserIsCancelled)
{
    MainController &c = start();
    perfencontroller &p = openPreferences(c);
    const PreferenceWindow &f = p.fields();
    // Neither "typed" nor "typed/out" is created by the test, so the click has to make the parent
    // folder as well.
    f.outPutPathText->setText(temp("typed/out"));
    chosen_ = QString();  // cancelled
    f.outPutPathBtn->click();
    EXPECT_TRUE(QFileInfo(temp("typed/out")).isDir());
    EXPECT_EQ(f.outPutPathText->text(), temp("typed/out"));
    EXPECT_EQ(chooserStarts_, QStringList{temp("typed/out")});
    EXPECT_EQ(chooserParents_, QList<QWidget *>{f.currPrewin});

    // With an answer, the typed folder is still created, but the field ends up showing the chosen
    // one.
    chosen_ = temp("chosen");
    f.downPathText->setText(temp("typed/in"));
    f.downPathBtn->click();
    EXPECT_TRUE(QFileInfo(temp("typed/in")).isDir());
    EXPECT_EQ(f.downPathText->text(), temp("chosen"));
}

TEST_F(ShellPreferencesTest, OkWritesTheSettingsAndTheInputFolderLastsForTheRun)
{
    MainController &c = start();
    UIAction::kDefOutputPath = temp("out");
    perfencontroller &p = openPreferences(c);
    p.fields().downPathText->setText(temp("newin"));
    p.fields().autoCheckBox->setChecked(true);
    // With the old file gone, finding one after the click proves that OK wrote it.
    QFile::remove(UIAction::configPath());
    p.fields().okButton->click();
    EXPECT_FALSE(p.fields().currPrewin->isVisible());
    EXPECT_TRUE(QFileInfo::exists(UIAction::configPath()));
    EXPECT_EQ(storedOutputPath(), temp("out"));
    EXPECT_EQ(UIAction::kDefInputPath, temp("newin"));
    EXPECT_TRUE(UIAction::isAutoUpdates);

    // p is used again after this second opening, so the test relies on the controller keeping the
    // same perfencontroller.
    c.openPreferences();
    EXPECT_EQ(p.fields().downPathText->text(), temp("newin"));
    // A restart reads the settings again: the update choice stays, the
    // input folder does not.
    UIAction::isAutoUpdates = false;
    // The statics outlive a controller, so this read stands in for the restart. The flag was just
    // set to false, so true can only come from the file, while kDefInputPath held "newin" until
    // now.
    UIAction::readInfoFromXml(0);
    EXPECT_TRUE(UIAction::isAutoUpdates);
    EXPECT_NE(UIAction::kDefInputPath, temp("newin"));
}

TEST_F(ShellPreferencesTest, AnEmptyOrBlankOutputFolderStoresTheDefaultOne)
{
    for (const char *typed : {"", "   "}) {
        MainController &c = start();
        perfencontroller &p = openPreferences(c);
        p.fields().outPutPathText->setText(typed);
        p.fields().okButton->click();
        // The quotes in the failure message make the blank case distinguishable from the empty
        // one.
        EXPECT_EQ(UIAction::kDefOutputPath, UIAction::defaultOutputPath()) << '"' << typed << '"';
        EXPECT_EQ(storedOutputPath(), UIAction::defaultOutputPath()) << '"' << typed << '"';
    }
}

TEST_F(ShellPreferencesTest, CancelChangesNothing)
{
    MainController &c = start();
    UIAction::kDefOutputPath = temp("out");
    UIAction::kDefInputPath = temp("in");
    perfencontroller &p = openPreferences(c);
    // Both typed paths differ from the values set before opening, so a Cancel that applied either
    // would show below.
    p.fields().outPutPathText->setText(temp("other"));
    p.fields().downPathText->setText(temp("other2"));
    p.fields().cancelButton->click();
    EXPECT_FALSE(p.fields().currPrewin->isVisible());
    EXPECT_EQ(UIAction::kDefOutputPath, temp("out"));
    EXPECT_EQ(UIAction::kDefInputPath, temp("in"));
}

}  // namespace
