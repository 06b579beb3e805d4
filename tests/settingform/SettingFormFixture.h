// A Qt application, settings of this process pointing at a temporary output
// folder, and the dialog's controller with a delegate that counts closings.
#pragma once

#include "SaveInfo.h"
#include "SettingFormAction.h"
#include "SettingFormController.h"
#include "TestApplication.h"
#include "TestSupport.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "VRXWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

// Gives each test a fresh dialog controller on top of shared UIAction state that is reset first,
// so that no profile name or folder set by an earlier test leaks in. The constructor sets those
// statics, loads the skin, and only then builds the controller and attaches the delegate. Tests
// show the dialog, change it through pick and box, and read the outcome from the controller, the
// statics and the delegate.
class CountingDelegate : public SettingFormControllerDelegate {
public:
    explicit CountingDelegate(SettingFormController *controller) : controller_(controller) {}
    bool answersSettingWindowClose() const override { return true; }
    void settingWindowClose(QObject *) override
    {
        ++closings;
        // Sampled during the call, so a test sees the flag as the delegate saw it.
        doneWhenTold = controller_->isDone();
    }
    int closings = 0;
    bool doneWhenTold = false;

private:
    SettingFormController *controller_;
};

class SettingFormFixture : public ::testing::Test {
protected:
    SettingFormFixture()
    {
        UIAction::setResourceFolder(QString());
        UIAction::kDefOutputPath = QString::fromStdString(temp.File("Movies"));
        UIAction::kProfileName = QStringLiteral("MPEG-4 AVC");
        UIAction::unSendMainFormEvent = false;
        UIAction::loadSkinXml();
        controller = std::make_unique<SettingFormController>();
        delegate = std::make_unique<CountingDelegate>(controller.get());
        controller->setDelegate(delegate.get());
    }

    // Picks a profile through the picker's menu item of that name.
    void pick(const QString &name)
    {
        QAction *item = controller->profileButton()->profileMenu()->findChild<QAction *>(name);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(item) << name.toStdString();
        item->trigger();
        ASSERT_EQ(controller->profileButton()->getSelProfileName(), name);
    }

    static VRXVirtualComboBox *box(const char *name) { return SettingFormAction::comboBox(name); }

    // Declared first, so it outlives the controller: widgets need a living QApplication.
    TestApplication<QApplication> app;
    testsupport::TempDir temp;
    std::unique_ptr<SettingFormController> controller;
    std::unique_ptr<CountingDelegate> delegate;
};
