#pragma once
// A Basic editor main window's surroundings for a test: a private home with
// the settings file, a private temporary folder, an empty form "winKstMain"
// in the registry, no launcher path and a QApplication.
#include "MainFormController.h"
#include "SettingsFileFixture.h"
#include "TestApplication.h"
#include "UIRegistries.h"

#include <QApplication>
#include <QDir>

class MainFormFixture : public SettingsFileFixture {
protected:
    void SetUp() override
    {
        SettingsFileFixture::SetUp();
        qputenv("TMPDIR", home_.filePath("tmp").toUtf8());
        QDir().mkpath(home_.filePath("tmp"));
        clearForm();
        MainFormController::mainAppPath = QString();
        MainFormController::inputPath = QString();
    }
    static void clearForm() { UIComponentDB::getInstance().addTable(MainFormController::kFormName, nullptr); }

    TestApplication<QApplication> app_;
};
