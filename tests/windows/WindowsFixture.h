// Shared by the window tests: a Qt application per test case and a record
// of the "VRXMouseDownInWindow" notifications delivered.
#pragma once

#include "NotificationCenter.h"
#include "TestApplication.h"
#include "TestSupport.h"
#include "UIAction.h"
#include "WindowEventFilter.h"

#include <QApplication>
#include <QColor>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// Colours the tests paint with, told apart in the windows' pictures.
inline const QColor kRed(220, 30, 30), kBlue(40, 60, 230);

class WindowsTest : public ::testing::Test {
protected:
    WindowsTest()
    {
        UIAction::unSendMainFormEvent = false;
        notifications::NotificationCenter::defaultCenter().addObserver(
            &observer_, kMouseDownInWindow, [this](const notifications::Notification &n) { posted_.push_back(n); });
    }
    ~WindowsTest() override { UIAction::unSendMainFormEvent = false; }

    // Delivers what is queued and answers the notifications seen so far.
    const std::vector<notifications::Notification> &posted()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return posted_;
    }
    // The event copied into a posted notification, or null.
    static const QEvent *eventOf(const notifications::Notification &n)
    {
        return n.object().value<VRXEventCopy>().get();
    }

    TestApplication<QApplication> app_;
    QObject observer_;
    std::vector<notifications::Notification> posted_;
};
