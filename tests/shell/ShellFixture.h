// The Pro editor's shell as its tests see it: a private home with its
// settings folders, a resource folder with the bundle's settings file, the
// editor's skin and output profiles, alerts and the save panel answered by the test, and a
// MainController built for each test. A Qt application per test case.
#pragma once

#include "AlertPanel.h"
#include "MainController.h"
#include "SettingsFile.h"
#include "TestSupport.h"
#include "TestApplication.h"
#include "UIAction.h"
#include "VRXBox.h"
#include "VRXButton.h"
#include "VRXCheckBox.h"
#include "VRXScrollView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        const QString home = root_.filePath("home");
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
        qputenv("XDG_CACHE_HOME", (home + "/cache").toUtf8());
        qputenv("TMPDIR", root_.filePath("tmp").toUtf8());
        ASSERT_TRUE(QDir().mkpath(root_.filePath("tmp")));
        QCoreApplication::setOrganizationName("CutDeskTest");
        QCoreApplication::setApplicationName("CutDesk");

        resources_ = root_.filePath("Resources");
        ASSERT_TRUE(QDir().mkpath(resources_));
        ASSERT_TRUE(QFile::copy(CUTDESK_CONFIG_XML, resources_ + "/Config.xml"));
        ASSERT_TRUE(QFile::copy(CUTDESK_DEFAULTS_INI, resources_ + "/Defaults.ini"));
        ASSERT_TRUE(QFile::link(CUTDESK_PRO_SKIN, resources_ + "/skin"));
        ASSERT_TRUE(QFile::link(CUTDESK_PRO_PROFILES, resources_ + "/profile"));
        for (const char *image : {"music.png", "VideoBgImage2.png", "a1.png", "a2.png", "a3.png"})
            ASSERT_TRUE(QFile::link(QStringLiteral(CUTDESK_PRO_APP_IMAGES "/") + image, resources_ + "/" + image));
        SettingsFile::setResourceFolder(resources_);

        AlertPanel::setAnswerer([this](const AlertPanel::Alert &alert) {
            alerts_.push_back(alert);
            if (answers_.empty())
                return -1;
            const QString answer = answers_.front();
            answers_.erase(answers_.begin());
            return int(alert.buttons.isEmpty() ? 0 : alert.buttons.indexOf(answer));
        });
        MainController::setSavePanelAnswerer([this](const QString &startFolder) {
            panelStarts_ << startFolder;
            return panelAnswer_;
        });
    }

    void TearDown() override
    {
        controller_.reset();
        AlertPanel::setAnswerer({});
        MainController::setSavePanelAnswerer({});
    }

    MainController &start(const SuiteLaunchArguments &arguments = {})
    {
        controller_ = std::make_unique<MainController>(arguments);
        controller_->awakeFromNib();
        return *controller_;
    }

    // The set-up and the timeline's wiring 0.5 s later.
    MainController &startWithTimeline()
    {
        MainController &c = start();
        waitForTimeAxis(c);
        return c;
    }

    static void waitForTimeAxis(MainController &c)
    {
        EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
            QCoreApplication::processEvents();
            return c.isTimeAxisReady();
        }));
    }

    // The twenty controls the set-up hides (the edit mode's), in its order.
    static QList<QWidget *> editModeControls(const MainWindow &w)
    {
        return {w.templateScrollView, w.videoBox,    w.textBox,        w.transitionBox,     w.audioBox,
                w.videoABox,          w.effectBox,   w.pauseButton,    w.undoButton,        w.recoverButton,
                w.settingCropButton,  w.settingEffectButton, w.deleteItemViewButton, w.cutButton1, w.transitionButton,
                w.settingsButton,     w.saveButton,  w.previewButton,  w.editModeButton,    w.audioCheckView2};
    }

    // The buttons to press in the next alerts, by their texts.
    void answerAlerts(const QStringList &answers) { answers_ = {answers.begin(), answers.end()}; }
    QString temp(const QString &name) const { return root_.filePath(name); }

    TestApplication<QApplication> app_;
    QTemporaryDir root_;
    QString resources_;
    std::unique_ptr<MainController> controller_;
    std::vector<AlertPanel::Alert> alerts_;
    std::vector<QString> answers_;
    QStringList panelStarts_;
    QString panelAnswer_;  // null: the panel is cancelled
};
