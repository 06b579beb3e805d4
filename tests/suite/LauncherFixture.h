// The launcher as its tests see it: a private home with its settings, data,
// caches and runtime folders; a suite laid out in a temporary folder
// ("CutDeskSuite.app" with its resources and the launcher's skin), where
// stub applications (cutdesk_stub_app) stand in for the editions; and the
// records those stubs keep. A Qt application per test case.
#pragma once

#include "AppDelegate.h"
#include "SettingsFile.h"
#include "StubAppRecords.h"
#include "TestApplication.h"
#include "TestSupport.h"
#include "UIAction.h"
#include "VRXCustomComponent.h"
#include "VRXImageSlideView.h"
#include "VRXWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

class LauncherFixture : public ::testing::Test {
protected:
    // The launcher's user default naming the edition it opens at start.
    static inline const QString kAutoOpenKey = QStringLiteral("Auto Open");

    // Runs the application until something ends the run; false when nothing
    // did within the bound, which only guards against a hang.
    static bool runEndsByItself(int hangMs = 30000)
    {
        QTimer failsafe;
        failsafe.setSingleShot(true);
        bool ended = true;
        QObject::connect(&failsafe, &QTimer::timeout, [&ended] {
            ended = false;
            QCoreApplication::exit(1);
        });
        failsafe.start(hangMs);
        const int status = QCoreApplication::exec();
        return ended && status == 0;
    }

    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        const QString home = root_.filePath("home");
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
        qputenv("XDG_CACHE_HOME", (home + "/cache").toUtf8());
        QCoreApplication::setOrganizationName("CutDeskTest");
        QCoreApplication::setApplicationName("Launcher");

        launcherFolder_ = root_.filePath("CutDeskSuite.app");
        launcher_ = launcherFolder_ + "/CutDeskSuite";
        resources_ = launcherFolder_ + "/Resources";
        ASSERT_TRUE(QDir().mkpath(resources_));
        ASSERT_TRUE(QFile::copy(CUTDESK_STUB_APP, launcher_));
        ASSERT_TRUE(QFile::copy(CUTDESK_CONFIG_XML, resources_ + "/Config.xml"));
        ASSERT_TRUE(QFile::copy(CUTDESK_DEFAULTS_INI, resources_ + "/Defaults.ini"));
        ASSERT_TRUE(QFile::link(CUTDESK_SUITE_SKIN, resources_ + "/skin"));
        SettingsFile::setResourceFolder(resources_);

        records_ = root_.filePath("records");
        ASSERT_TRUE(QDir().mkpath(records_));
        qputenv("CUTDESK_STUB_RECORD_DIR", records_.toUtf8());
        qputenv("CUTDESK_STUB_SECONDS", "5");
    }

    void TearDown() override
    {
        for (const QString &stub : stubs_)
            testsupport::EndStubs(records_, stub);
        // What the case left queued (deferred deletions, the stop of Qt's
        // animation timer) runs before its application ends: the animation
        // timer outlives the application, and the next case's would inherit
        // a timer still marked running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // A stub standing in for an edition at Suite/<type>/<bundle>/<name>.
    QString addEdition(const QString &type, const QString &bundle)
    {
        const QString folder = launcherFolder_ + "/Suite/" + type + "/" + bundle;
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = folder + "/" + bundle.chopped(4);
        EXPECT_TRUE(QFile::copy(CUTDESK_STUB_APP, path));
        stubs_ << path;
        return path;
    }

    std::unique_ptr<AppDelegate> makeLauncher() { return std::make_unique<AppDelegate>(launcher_); }

    QList<testsupport::StubEvent> events(const QString &stub, const QString &name) const
    {
        return testsupport::StubEventsNamed(records_, stub, name);
    }

    // The launcher's settings as they are on disk now.
    QString storedAutoOpen() const
    {
        QSettings onDisk(QSettings().fileName(), QSettings::IniFormat);
        return onDisk.value(kAutoOpenKey).toString();
    }

    TestApplication<QApplication> app_;
    QTemporaryDir root_;
    QString launcherFolder_, launcher_, resources_, records_;
    QStringList stubs_;
};
