// The main window's file tree and buttons: adds through the converter's
// probe (the real engine, with ffdec beside this test), removals, clearing,
// the drawer, the remembered folder, the alerts before a conversion and the
// player buttons per state.
#include "AlertPanel.h"
#include "KstMainWindow.h"
#include "MainFormController.h"
#include "OutlineViewController.h"
#include "MainFormFixture.h"
#include "TestSupport.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::Fixture;

class MainFormFiles : public MainWindowFixture {
protected:
    void SetUp() override
    {
        AlertPanel::setAnswerer([this](const AlertPanel::Alert &a) {
            alerts << a.messageText;
            return 0;
        });
        MainWindowFixture::SetUp();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        AlertPanel::setAnswerer({});
    }

    // A copy of a media fixture, or a text file for "text", in the home.
    QUrl file(const QString &name, const std::string &fixture)
    {
        const QString path = home_.filePath("media/" + name);
        QDir().mkpath(home_.filePath("media"));
        if (fixture == "text") {
            QFile text(path);
            EXPECT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("not a media file\n");
        } else {
            EXPECT_TRUE(QFile::copy(QString::fromStdString(Fixture(fixture)), path));
        }
        return QUrl::fromLocalFile(path);
    }

    QStringList alerts;
};

TEST_F(MainFormFiles, StartsWithTheEditControlsDisabled)
{
    EXPECT_EQ(MainFormController::isPlaying, 3);
    for (QWidget *control : {static_cast<QWidget *>(w().sldBrightness), static_cast<QWidget *>(w().stpCropTop),
                             static_cast<QWidget *>(w().txfldCropLeft), static_cast<QWidget *>(w().cmbZoom),
                             static_cast<QWidget *>(w().rbtSpecialEffect), static_cast<QWidget *>(w().btStartTimeOK)})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(w().btMainPlay->isEnabled());
    EXPECT_FALSE(w().btMainPhoto->isEnabled());
    EXPECT_FALSE(w().btTrimLeft->isVisible());
    EXPECT_EQ(w().txfldTrimStart->text(), "00:00:00");
}

TEST_F(MainFormFiles, AlertsBeforeAConversion)
{
    controller_->startConvert();
    controller_->showSettingWindowModal();
    EXPECT_EQ(alerts, QStringList({"Please add files !", "Please add files !"}));
    alerts.clear();
    controller_->addFiles({file("a.mp4", "halves.mp4")});
    ASSERT_EQ(w().otlvMain->numberOfRows(), 1);
    OutlineViewController::rootNode()->getChildNode()[0]->setIsSelected(false);
    controller_->startConvert();
    EXPECT_EQ(alerts, QStringList({"Please select files !"}));
    alerts.clear();
    OutlineViewController::rootNode()->getChildNode()[0]->setIsSelected(true);
    controller_->startConvert();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(MainFormController::isPlaying, 2);
}

TEST_F(MainFormFiles, AddsRemovalsDrawerAndTheRememberedFolder)
{
    // Nothing to remove: nothing happens.
    controller_->removeOneFile();
    EXPECT_EQ(w().otlvMain->numberOfRows(), 0);

    // One clip and a text file: one row, one alert, the last row selected and
    // playing, the folder remembered, the drawer still closed.
    controller_->addFiles({file("a.mp4", "halves.mp4"), file("bad.mp4", "text")});
    EXPECT_EQ(alerts.size(), 1);
    ASSERT_EQ(w().otlvMain->numberOfRows(), 1);
    EXPECT_EQ(w().otlvMain->selectedRow(), 0);
    EXPECT_EQ(MainFormController::inputPath, home_.filePath("media"));
    EXPECT_FALSE(controller_->isDrawerShown());
    EXPECT_TRUE(w().sldBrightness->isEnabled());
    EXPECT_TRUE(w().btTrimLeft->isVisibleTo(w().window));
    // The colour panel's Preview button has no action: it shows disabled
    // with the edit controls enabled, and stays registered.
    EXPECT_FALSE(w().btDisplayEffect->isEnabled());
    EXPECT_EQ(UIAction::getComponentFromForm("winKstMain", "winKstMain.btDisplayEffect"), w().btDisplayEffect);
    // The buttons beside Start and End set those points to the play
    // position, and are heard so.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w().btMoveStartButton)->text(QAccessible::Name),
              "Set the start to the playhead");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w().btMoveEndButton)->text(QAccessible::Name),
              "Set the end to the playhead");

    // Two more: the last one selected, the drawer opens on the right edge.
    controller_->addFiles({file("b.mp3", "tone.mp3"), file("c.mp4", "len05.mp4")});
    ASSERT_EQ(w().otlvMain->numberOfRows(), 3);
    EXPECT_EQ(w().otlvMain->selectedRow(), 2);
    EXPECT_TRUE(controller_->isDrawerShown());
    // Beside the form's right edge: the window widens by the drawer's width.
    EXPECT_EQ(w().tblvDrawer->x(), 900);
    EXPECT_EQ(w().window->contentView()->width(), 900 + KstMainWindow::kDrawerWidth);
    // Play sets the play slider's range to the selected file's length.
    const NodeInfoPtr last = OutlineViewController::rootNode()->getChildNode()[2];
    ASSERT_TRUE(last->trimSettingInfo());
    last->trimSettingInfo()->setTotalTime(42);
    controller_->startPlayInMainWindow();
    EXPECT_EQ(w().playProgressSlider->maximum(), 42);
    EXPECT_EQ(MainFormController::isPlaying, 0);

    // Removing the last row selects the one before it.
    controller_->removeOneFile();
    ASSERT_EQ(w().otlvMain->numberOfRows(), 2);
    EXPECT_EQ(w().otlvMain->selectedRow(), 1);
    // Removing the first row keeps row 0 selected, now the next file.
    w().otlvMain->selectRow(0);
    controller_->removeOneFile();
    ASSERT_EQ(w().otlvMain->numberOfRows(), 1);
    EXPECT_EQ(w().otlvMain->selectedRow(), 0);
    EXPECT_TRUE(OutlineViewController::rootNode()->getChildNode()[0]->getInputFilename().ends_with("b.mp3"));
    // The last one clears all.
    controller_->removeOneFile();
    EXPECT_EQ(w().otlvMain->numberOfRows(), 0);
    EXPECT_EQ(MainFormController::isPlaying, 3);
    EXPECT_FALSE(w().sldBrightness->isEnabled());

    // The drawer button toggles.
    controller_->openTableDrawer();
    EXPECT_FALSE(controller_->isDrawerShown());
    EXPECT_EQ(w().window->contentView()->width(), 900);
    controller_->openTableDrawer();
    EXPECT_TRUE(controller_->isDrawerShown());
    EXPECT_EQ(w().window->contentView()->width(), 900 + KstMainWindow::kDrawerWidth);
    EXPECT_EQ(MainFormController::drawerImageNames(false), QStringList({"right", "right-down", "rigth-move"}));
    EXPECT_EQ(MainFormController::drawerImageNames(true), QStringList({"left", "left-down", "left-move"}));
}

TEST_F(MainFormFiles, TheTreesColumnsShowWholeLengthsAndShareTheRestBetweenTheNames)
{
    controller_->addFiles({file("a holiday clip with a rather long name.mp4", "halves.mp4")});
    w().window->show();
    VRXSampleOutlineView *tree = w().otlvMain;
    tree->resize(460, 200);  // the tree's size in the default skin
    QApplication::processEvents();
    const QHeaderView *header = tree->header();
    const int available = tree->viewport()->width();
    int total = 0;
    for (int i = 0; i < header->count(); ++i)
        total += header->sectionSize(i);
    EXPECT_LE(total, available) << "no sideways scrolling";
    EXPECT_EQ(header->sectionSize(0), OutlineViewController::kCheckColumnWidth);
    for (int i : {2, 3}) {
        const QString title = tree->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(i), header->fontMetrics().horizontalAdvance(title)) << title.toStdString();
    }
    // The two names share the rest alike, a good part of the tree each.
    EXPECT_NEAR(header->sectionSize(1), header->sectionSize(4), 1);
    EXPECT_GE(header->sectionSize(1), available / 4);
    // After a reload the rule still holds.
    tree->reloadData();
    QApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0), OutlineViewController::kCheckColumnWidth);
    EXPECT_NEAR(header->sectionSize(1), header->sectionSize(4), 1);
}

TEST_F(MainFormFiles, PlayerButtonsFollowTheState)
{
    const struct {
        int state;
        bool play, pause, stop, photo, backgroundHidden;
    } cases[] = {
        {0, false, true, true, true, false},
        {1, true, false, true, true, false},
        {2, true, false, false, false, false},
        {3, false, false, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        VRXButton play, pause, stop, photo;
        QWidget background;
        background.show();
        MainFormController::setButtonStatue(c.state, &play, &pause, &stop, &photo, &background);
        EXPECT_EQ(play.isEnabled(), c.play);
        EXPECT_EQ(pause.isEnabled(), c.pause);
        EXPECT_EQ(stop.isEnabled(), c.stop);
        EXPECT_EQ(photo.isEnabled(), c.photo);
        EXPECT_EQ(background.isHidden(), c.backgroundHidden);
    }
    // Another state changes nothing; absent buttons are left out.
    VRXButton play;
    play.setEnabled(false);
    MainFormController::setButtonStatue(7, &play, nullptr, nullptr, nullptr);
    EXPECT_FALSE(play.isEnabled());
    MainFormController::setButtonStatue(1, &play, nullptr, nullptr, nullptr);
    EXPECT_TRUE(play.isEnabled());
}

}  // namespace
