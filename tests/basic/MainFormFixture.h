#pragma once
// A Basic editor main window's surroundings for a test: a private home with
// the settings file, a private temporary folder, an empty form "winKstMain"
// in the registry, no launcher path and a QApplication.
#include "KstMainWindow.h"
#include "MainFormController.h"
#include "OutlineViewController.h"
#include "SettingsFileFixture.h"
#include "TestApplication.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "VRXWindow.h"

#include <QApplication>
#include <QDir>

#include <memory>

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
    // A file node made by hand and appended to the tree's root (its table
    // made at the first use); the tree is not reloaded.
    static NodeInfoPtr appendFileNode()
    {
        InfoTablePtr table = UIInfoDB::getInstance().getTable(OutlineViewController::kTableName);
        if (!table) {
            table = std::make_shared<InfoTable>();
            table->addInfo(std::make_shared<NodeInfo>());
            UIInfoDB::getInstance().addTable(OutlineViewController::kTableName, table);
        }
        const NodeInfoPtr root = OutlineViewController::rootNode();
        auto node = std::make_shared<NodeInfo>();
        node->setType(1);
        node->setParentNode(root);
        root->addChildNode(node);
        return node;
    }

    TestApplication<QApplication> app_;
};

// The same with a started main window controller, its thumbnails in the
// private temporary folder; the tree is cleared before it goes.
class MainWindowFixture : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        controller_ = std::make_unique<MainFormController>();
        controller_->awakeFromNib();
        UIAction::kVideoImagePath = home_.filePath("tmp");
        w().window->resize(900, 640);
    }
    void TearDown() override
    {
        controller_->clearAll();
        controller_.reset();
    }
    const KstMainWindow &w() { return controller_->form(); }

    std::unique_ptr<MainFormController> controller_;
};
