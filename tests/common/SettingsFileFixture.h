#pragma once
// The settings file as an application sees it: a private home, data and
// settings folder, and a bundle holding the shipped "Config.xml"
// (CUTDESK_CONFIG_XML). For the tests of each application's settings.
#include "SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class SettingsFileFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_DATA_HOME", home_.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
        QCoreApplication::setOrganizationName("CutDeskTest");
        QCoreApplication::setApplicationName("Settings");
        QDir().mkpath(home_.filePath("bundle"));
        ASSERT_TRUE(QFile::copy(CUTDESK_CONFIG_XML, home_.filePath("bundle/Config.xml")));
        SettingsFile::setResourceFolder(home_.filePath("bundle"));
    }

    void writeUserCopy(const QByteArray &text)
    {
        QFile file(SettingsFile::configPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray userCopy()
    {
        QFile file(SettingsFile::configPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QByteArray bundleCopy()
    {
        QFile file(CUTDESK_CONFIG_XML);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir home_;
};
