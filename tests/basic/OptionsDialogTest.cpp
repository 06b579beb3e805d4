// The Basic editor's options dialog over a skin folder of two styles
// (offscreen): names and registrations, the lists, a new skin posting
// "skinDidChange" once and the same skin nothing, Default followed by
// Cancel or OK, a typed folder kept as typed, the browse sheet, the close
// box and the Options menu command.
#include "KstMainWindow.h"
#include "MainFormController.h"
#include "MainFormFixture.h"
#include "NotificationCenter.h"
#include "OptionFormController.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "UISkinAction.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QFileDialog>
#include <QSaveFile>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the options dialog as a user would, inside its real modal run, and checks what it stores
// and posts. The fixture writes two small skin files with this function, loads them, sets known
// photo settings and counts the "skinDidChange" posts. Each test then passes its clicks and checks
// to show, which runs them while the dialog is open and returns once it has closed. Stored values
// are static members of UIAction and UISkinAction, so they carry over from one showing to the
// next.
void writeStyle(const QString &path, const QString &key, const QString &images)
{
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<skin key=\"%1\" imagePath=\"%2\">\n"
                              " <form name=\"winOption\" imgName=\"winOption.png\">\n"
                              "  <component name=\"winOption\" componentRect=\"0, 0, 400, 250\"/>\n"
                              " </form>\n"
                              "</skin>\n")
                   .arg(key, images)
                   .toUtf8());
    ASSERT_TRUE(file.commit());
}

// The same controller serves all showings within a test, which lets a test follow state from one
// showing to the next.
class OptionsDialog : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        const QString skin = home_.filePath("skin");
        QDir().mkpath(skin);
        writeStyle(skin + "/default.xml", "default", "classical");
        writeStyle(skin + "/night.xml", "night", "nightImages");
        UISkinAction::skinStyle = "default";
        // Comes after both files are written, as the styles are read from this folder.
        UISkinAction::loadSkinXml(skin);
        UIAction::photoOutputPath = home_.filePath("photos");
        UIAction::photoOutputFormat = "bmp";
        notifications::NotificationCenter::defaultCenter().addObserver(
            &observer_, "skinDidChange", [this](const auto &) { ++skinChanges_; });
    }
    void TearDown() override
    {
        // The notification centre outlives the fixture and its callback captures this, so the
        // observer must go before the fixture is destroyed.
        notifications::NotificationCenter::defaultCenter().removeObserver(&observer_);
        UIInfoDB::getInstance().addTable(kAppXMLSkinInfo, nullptr);
        UISkinAction::skinStyle = "default";
    }

    // Shows the dialog and hands it to `whileShown` inside its modal run;
    // the dialog must be closed by then.
    void show(const std::function<void(const OptionWindow &)> &whileShown)
    {
        // Queued before the modal call, which blocks; the zero timer fires once the dialog's own
        // event loop runs. Capturing by reference holds because show does not return before then.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(controller_.isRunningModal());
            whileShown(controller_.fields());
            // A step that forgets to close the dialog, or an ASSERT that leaves the steps early,
            // would otherwise block the test forever; this records the failure and cancels.
            if (controller_.fields().winOption->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                controller_.optionCancel();
            }
        });
        controller_.showWindowModal();
        EXPECT_FALSE(controller_.isRunningModal());
        EXPECT_FALSE(controller_.fields().winOption->isVisible());
    }

    QObject observer_;
    int skinChanges_ = 0;
    OptionFormController controller_;
};

TEST_F(OptionsDialog, NamesRegistrationsAndLists)
{
    show([&](const OptionWindow &w) {
        const struct {
            QObject *control;
            const char *name;
            bool registered;
        } table[] = {
            {w.winOption, "winOption", true},
            {w.background, "winOption.Background", false},
            {w.cmbSkin, "winOption.cmbSkin", true},
            {w.cmbLanguage, "winOption.cmbLanguage", true},
            {w.cmbPhotoFormat, "winOption.cmbPhotoFormat", true},
            {w.txfldphotoPath, "winOption.txfldphotoPath", true},
            {w.btOpenFile, "winOption.btOpenFile", false},
            {w.tabView, "winOption.tabView", false},
            {w.btOK, "winOption.btOK", false},
            {w.btCancel, "winOption.btCancel", false},
            {w.btDefault, "winOption.btDefault", false},
            {w.labSkin, "winOption.labSkin", false},
            {w.labLanguage, "winOption.labLanguage", false},
            {w.labPhotoFormat, "winOption.labPhotoFormat", false},
            {w.labPhotoPath, "winOption.labPhotoPath", false},
        };
        for (const auto &row : table) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(row.control->objectName(), row.name);
            if (auto *widget = qobject_cast<QWidget *>(row.control)) {
                EXPECT_EQ(widget->accessibleDescription(), row.name);
            }
            // Works in both directions: a registered row must find this very control, and an
            // unregistered row must not.
            EXPECT_EQ(UIComponentDB::getInstance().getComponent("winOption", row.name) == row.control,
                      row.registered);
        }
        // The order matters to other tests, which select by index: 1 is "night" here, and 2 is
        // "png" in the format list below.
        EXPECT_EQ(UIInfoDB::getInstance().labelsOfTable("winOption.cmbSkin"), QStringList({"default", "night"}));
        EXPECT_EQ(UIInfoDB::getInstance().labelsOfTable("winOption.cmbPhotoFormat"),
                  QStringList({"jpg", "bmp", "png"}));
        EXPECT_EQ(UIInfoDB::getInstance().labelsOfTable("winOption.cmbLanguage"), QStringList({"English"}));
        // With English as the only entry there is nothing to choose.
        EXPECT_FALSE(w.cmbLanguage->isEnabled());
        // The current values are shown.
        EXPECT_EQ(w.cmbPhotoFormat->currentText(), "bmp");
        EXPECT_EQ(w.cmbSkin->currentText(), "default");
        EXPECT_EQ(w.txfldphotoPath->text(), home_.filePath("photos"));
        EXPECT_EQ(w.winOption->windowModality(), Qt::ApplicationModal);
        controller_.optionCancel();
    });
}

TEST_F(OptionsDialog, LabelsAreWholeAndStandOnTheDialogsDarkGround)
{
    show([&](const OptionWindow &w) {
        for (VRXTextField *label : {w.labSkin, w.labLanguage, w.labPhotoFormat, w.labPhotoPath}) {
            SCOPED_TRACE(label->text().toStdString());
            // The text must leave 8 pixels of the label's width free: a label 100 wide may hold
            // text up to 92 wide.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width() - 8);
        }
        // The tab view behind the labels is as dark as the dialog: no white
        // panel under their dim text.
        QWidget *content = w.winOption->contentView();
        const QImage picture = content->grab().toImage();
        // A point 12 pixels in from the left and 10 up from the bottom edge of the tab view, away
        // from the labels.
        const QPoint inPane = w.tabView->geometry().bottomLeft() + QPoint(12, -10);
        EXPECT_LT(picture.pixelColor(inPane).lightness(), 80);
        // Lightness runs from 0 to 255. With a ground of 79, the lightest the check above allows,
        // the text needs at least 170.
        EXPECT_GT(w.labPhotoFormat->palette().color(QPalette::Text).lightness() -
                      picture.pixelColor(inPane).lightness(),
                  90);
        controller_.optionCancel();
    });
}

// Three showings in a row: OK on the skin in use, OK on another skin, then OK with that skin now
// in use. The post count goes 0, 1, 1.
TEST_F(OptionsDialog, ANewSkinPostsOnceTheSameSkinNothing)
{
    show([&](const OptionWindow &w) {
        w.btOK->click();  // the skin in use
    });
    EXPECT_EQ(skinChanges_, 0);
    EXPECT_FALSE(controller_.skinIsChange());

    show([&](const OptionWindow &w) {
        w.cmbSkin->selectItemAtIndex(1);
        w.btOK->click();
    });
    EXPECT_EQ(skinChanges_, 1);
    EXPECT_EQ(UISkinAction::skinStyle, "night");
    // This is the imagePath written into night.xml, so the style's own data was taken over and not
    // just its key.
    EXPECT_EQ(UISkinAction::skinStylePath, "nightImages");
    // The dialog skins itself again at its next showing.
    EXPECT_TRUE(controller_.skinIsChange());
    show([&](const OptionWindow &w) {
        EXPECT_EQ(w.cmbSkin->currentText(), "night");
        w.btOK->click();
    });
    // The showing itself has used up the flag, and OK on an unchanged skin does not set it again.
    EXPECT_FALSE(controller_.skinIsChange());
    EXPECT_EQ(skinChanges_, 1);
}

// The dialog's fields are only a draft: Default changes them at once, but the stored folder and
// format follow on OK alone. Starting from "photos" and "bmp", Default then Cancel leaves both,
// while Default then OK stores the default folder and "jpg".
TEST_F(OptionsDialog, DefaultThenCancelOrOkAndATypedFolder)
{
    const QString typed = home_.filePath("no/such/folder");
    const struct {
        const char *name;
        std::function<void(const OptionWindow &)> steps;
        QString folder, format;
    } cases[] = {
        {"Default then Cancel",
         [](const OptionWindow &w) {
             w.btDefault->click();
             w.btCancel->click();
         },
         home_.filePath("photos"), "bmp"},
        {"Default then close box",
         [](const OptionWindow &w) {
             w.btDefault->click();
             // The close box has to count as Cancel, not as OK.
             w.winOption->close();
         },
         home_.filePath("photos"), "bmp"},
        {"Default then OK",
         [](const OptionWindow &w) {
             w.btDefault->click();
             EXPECT_EQ(w.cmbPhotoFormat->currentText(), "jpg");
             w.btOK->click();
         },
         UIActionShared::defaultPhotoOutputPath(), "jpg"},
        {"a typed folder and png",
         [&](const OptionWindow &w) {
             w.txfldphotoPath->setText(typed);
             w.cmbPhotoFormat->selectItemAtIndex(2);
             w.btOK->click();
         },
         typed, "png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, since a case that ends with OK has stored new values.
        UIAction::photoOutputPath = home_.filePath("photos");
        UIAction::photoOutputFormat = "bmp";
        show(c.steps);
        EXPECT_EQ(UIAction::photoOutputPath, c.folder);
        EXPECT_EQ(UIAction::photoOutputFormat, c.format);
        // The skin in use is already "default", so pressing Default and OK posts nothing either.
        EXPECT_EQ(skinChanges_, 0);
    }
    // Nothing of the user's was created.
    EXPECT_FALSE(QDir(typed).exists());
}

TEST_F(OptionsDialog, BrowseIsAWindowModalFolderChooserThatFillsTheFieldOnly)
{
    const QString start = home_.filePath("photos");
    const QString chosen = home_.filePath("chosen");
    // Both folders must exist for the chooser to open in one and select the other.
    QDir().mkpath(start);
    QDir().mkpath(chosen);
    show([&](const OptionWindow &w) {
        w.btOpenFile->click();
        QFileDialog *chooser = controller_.folderChooser();
        // On null this leaves only the steps, not the test; show then closes the dialog.
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->parentWidget(), w.winOption);
        EXPECT_EQ(chooser->windowModality(), Qt::WindowModal);
        EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
        EXPECT_EQ(QDir(chooser->directory()).absolutePath(), start);
        chooser->selectFile(chosen);
        // accept is protected in QFileDialog but public in QDialog; being virtual, the call still
        // runs the file dialog's own version.
        static_cast<QDialog *>(chooser)->accept();
        EXPECT_EQ(w.txfldphotoPath->text(), chosen);
        EXPECT_EQ(UIAction::photoOutputPath, start);  // nothing stored yet
        // A cancelled choice changes nothing.
        controller_.setPhotoPathDidEnd(home_.filePath("other"), 0);
        EXPECT_EQ(w.txfldphotoPath->text(), chosen);
        w.btOK->click();
    });
    EXPECT_EQ(UIAction::photoOutputPath, chosen);
}

TEST_F(OptionsDialog, TheOptionsMenuOpensTheDialog)
{
    MainFormController main;
    main.awakeFromNib();
    // The dialog's controller is created on first use, not at start-up.
    EXPECT_EQ(main.optionFormController(), nullptr);
    // Queued first, because the trigger below returns only after the dialog has closed.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(main.optionFormController(), nullptr);
        EXPECT_TRUE(main.optionFormController()->isRunningModal());
        main.optionFormController()->optionCancel();
    });
    main.form().optionMenuItem->trigger();
    // The controller stays after the dialog closes; only its modal run has ended.
    ASSERT_NE(main.optionFormController(), nullptr);
    EXPECT_FALSE(main.optionFormController()->isRunningModal());
}

}  // namespace
