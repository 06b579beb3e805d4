// The Basic editor's properties table in the real main window (offscreen),
// with files put straight into the tree's job model: the rows before and
// after a refresh, an empty tree, the output name typed into the table,
// texts that change nothing, a full refresh after another file is chosen,
// the radio group outside its rows and the cells that take an edit.
#include "ComboboxItemInfo.h"
#include "KstMainWindow.h"
#include "MainFormController.h"
#include "MainFormFixture.h"
#include "NodeInfo.h"
#include "OutlineViewController.h"
#include "PropertiesTableViewController.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "VRXCustomComponent.h"

#include <QAccessible>
#include <QHeaderView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets its own controller and window, and starts with the outline table registered as
// null, so the tree has no root until addNode makes one. The model under test is the one the
// window's table view really uses, so edits and refreshes take the same path as in the
// application.
class PropertiesTable : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        // The registry is shared by the whole process, so the entry is emptied before the
        // controller is made; rows left by an earlier test could otherwise appear in the new
        // window.
        UIInfoDB::getInstance().addTable(OutlineViewController::kTableName, nullptr);
        controller_ = std::make_unique<MainFormController>();
        controller_->awakeFromNib();
        model_ = dynamic_cast<PropertiesTableViewController *>(w().tblvProperties->model());
        // A failed fatal assertion in SetUp skips the test body, so no test dereferences a null
        // model_.
        ASSERT_NE(model_, nullptr);
    }
    void TearDown() override
    {
        // The controller goes while the table's entry still stands, and the entry is emptied after
        // it.
        controller_.reset();
        UIInfoDB::getInstance().addTable(OutlineViewController::kTableName, nullptr);
    }
    const KstMainWindow &w() { return controller_->form(); }

    // A file node with its records, appended to the tree's root.
    std::shared_ptr<NodeInfo> addNode(const std::string &source, const QString &output, int angle, int flipX,
                                      int flipY)
    {
        UIInfoDB &db = UIInfoDB::getInstance();
        InfoTablePtr table = db.getTable(OutlineViewController::kTableName);
        // After SetUp the entry is null, so the first call builds the table with a bare root node
        // as its first entry. Later calls find that table and append to the same root.
        if (!table) {
            table = std::make_shared<InfoTable>();
            auto root = std::make_shared<NodeInfo>();
            table->addInfo(root);
            db.addTable(OutlineViewController::kTableName, table);
        }
        auto node = std::make_shared<NodeInfo>();
        node->setType(1);
        node->displayInfo().setSource(source);
        node->setOutputFilename(output);
        auto profile = std::make_shared<ProfileSettingInfo>();
        // The rows join the stored name and this extension: "holiday" is shown as "holiday.mp4".
        // The stored name itself carries no extension.
        profile->extName = QStringLiteral("mp4");
        node->setCurProfileSetting(profile);
        // Trim, effect and crop settings are all attached before the node joins the tree, so
        // whoever reads the row finds none of them null.
        node->setTrimSettingInfo(std::make_shared<TrimSettingInfo>());
        auto effect = std::make_shared<EffectSettingInfo>();
        effect->setRotateAngle(angle);
        effect->setRotateFlipX(flipX);
        effect->setRotateFlipY(flipY);
        node->setEffectSettingInfo(effect);
        node->setCropSettingInfo(std::make_shared<CropSettingInfo>());
        OutlineViewController::rootNode()->addChildNode(node);
        // The view has to pick up the new child before a test can select its row by number.
        w().otlvMain->reloadData();
        return node;
    }

    // Finds the row by its label in column 0 and gives the text in column 1. An unknown label adds
    // a non-fatal failure, so the test fails even where the empty text returned happens to be the
    // one expected.
    QString value(const char *label) const
    {
        for (int row = 0; row < model_->rowCount(); ++row)
            if (model_->index(row, 0).data().toString() == QLatin1String(label))
                return model_->index(row, 1).data().toString();
        ADD_FAILURE() << "no row " << label;
        return {};
    }

    std::unique_ptr<MainFormController> controller_;
    // Borrowed from the window's table view and not deleted here; use it only while controller_
    // lives.
    PropertiesTableViewController *model_ = nullptr;
};

// Nothing refreshes the table before the first loop, so these are the texts the model starts with.
// That is why the flips read "No" here and "NO" after the refresh at the end.
TEST_F(PropertiesTable, SixteenRowsInOrderWithTheirFirstTextsUntilARefresh)
{
    const char *const expected[][2] = {
        {"Source File", "None"},   {"Output File", "None"},     {"Start Time", "00:00:00"},
        {"End Time", "00:00:00"},  {"Brightness", "0"},         {"Contrast", "0"},
        {"Saturation", "0"},       {"Special Effect", "No Effect"}, {"CropTop", "0"},
        {"CropBottom", "0"},       {"CropLeft", "0"},           {"CropRight", "0"},
        {"Zoom", "Original"},      {"Vertical flip", "No"},     {"Horizonal flip", "No"},
        {"Rotate Angle", "0"},
    };
    // Fatal, because the loop below indexes expected by row and relies on there being exactly 16.
    ASSERT_EQ(model_->rowCount(), 16);
    ASSERT_EQ(model_->columnCount(), 2);
    EXPECT_EQ(model_->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "name");
    EXPECT_EQ(model_->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "value");
    for (int row = 0; row < 16; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(model_->index(row, 0).data().toString(), expected[row][0]);
        EXPECT_EQ(model_->index(row, 1).data().toString(), expected[row][1]);
        // Assistive technology hears both cells by the row's label.
        EXPECT_EQ(model_->index(row, 1).data(Qt::AccessibleTextRole).toString(), expected[row][0]);
        EXPECT_EQ(model_->headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString(), expected[row][0]);
    }
    // Entry 1 belongs to row 1, Output File, so the array has to keep the order of the rows.
    EXPECT_EQ(PropertiesTableViewController::filePropertiesArray.at(1), "winKstMain.txtfldOutputPath");

    // After a refresh the flips read as upper-case words.
    controller_->refreshPropertiesTable();
    EXPECT_EQ(value("Vertical flip"), "NO");
    EXPECT_EQ(value("Horizonal flip"), "NO");
}

TEST_F(PropertiesTable, AnEmptyTreeShowsNoFileAndNoRotation)
{
    // With no file, the source, output and rotation rows have no node to read and fall back to
    // empty texts and "0". The start time comes from the form's field, so it still shows what was
    // typed.
    w().txfldTrimStart->setText("00:00:05");
    controller_->refreshPropertiesTable();
    EXPECT_EQ(value("Source File"), "");
    EXPECT_EQ(value("Output File"), "");
    EXPECT_EQ(value("Rotate Angle"), "0");
    EXPECT_EQ(value("Start Time"), "00:00:05");
    // Nothing to rename: the typed name changes nothing.
    EXPECT_FALSE(model_->setData(model_->index(1, 1), "clip.avi", Qt::EditRole));
    EXPECT_EQ(value("Output File"), "");
}

TEST_F(PropertiesTable, TheOutputNameTypedInTheTableRenamesTheSelectedFile)
{
    auto node = addNode("holiday.mov", "holiday", 0, 0, 0);
    // The refresh describes the selected file, so the selection has to come first.
    w().otlvMain->selectRow(0);
    controller_->refreshPropertiesTable();
    EXPECT_EQ(value("Output File"), "holiday.mp4");

    // The cases run in order on one node, each starting from the name the one before it left: the
    // empty text expects "clip" because "clip.avi" was typed just before. Only the last extension
    // is cut, so "my.trip.mkv" is stored as "my.trip" and shown as "my.trip.mp4".
    struct Case {
        const char *typed;
        bool stored;
        const char *name, *row;
    } cases[] = {
        {"clip.avi", true, "clip", "clip.mp4"},
        {"", false, "clip", "clip.mp4"},          // an empty text leaves the name
        {"my.trip.mkv", true, "my.trip", "my.trip.mp4"},
        {"noext", true, "noext", "noext.mp4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // No refresh follows, so setData itself has to bring both the table's row and the tree's
        // column up to date. Its result tells whether a name was stored.
        EXPECT_EQ(model_->setData(model_->index(1, 1), QString::fromLatin1(c.typed), Qt::EditRole), c.stored);
        EXPECT_EQ(node->outputFilename(), c.name);
        EXPECT_EQ(value("Output File"), c.row);
        // The tree's output-name column follows.
        EXPECT_EQ(w().otlvMain->model()->index(0, 4).data().toString(), c.row);
        // The selection must survive the edit, since the next case renames whichever file is
        // selected.
        EXPECT_EQ(w().otlvMain->selectedRow(), 0);
    }
}

TEST_F(PropertiesTable, OnlyTheOutputValueTakesAnEdit)
{
    addNode("a.mov", "a", 90, 1, 0);
    w().otlvMain->selectRow(0);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 2; ++column) {
            SCOPED_TRACE(testing::Message() << row << "," << column);
            // Column 0 of the same row is just a label, so one cell of the 32 is editable and the
            // other 31 must refuse.
            const bool editable = row == 1 && column == 1;
            EXPECT_EQ(bool(model_->flags(model_->index(row, column)) & Qt::ItemIsEditable), editable);
            if (!editable) {
                // The refusal is checked twice, by the flag and by a direct setData call, because
                // a caller can reach setData without asking for the flags.
                const QString before = model_->index(row, column).data().toString();
                EXPECT_FALSE(model_->setData(model_->index(row, column), "x.avi", Qt::EditRole));
                EXPECT_EQ(model_->index(row, column).data().toString(), before);
            }
        }
}

TEST_F(PropertiesTable, ChoosingAnotherFileRefreshesEveryRow)
{
    addNode("first.mov", "first", 0, 0, 0);
    addNode("second.avi", "second", 270, 1, 1);
    // The combo box takes its items from the registry table with its own component name, so the
    // table is registered before reloadData. Index 2 is then "4:3".
    auto zoom = std::make_shared<InfoTable>();
    for (const char *label : {"Original", "16:9", "4:3", "Full"})
        zoom->addInfo(std::make_shared<ComboboxItemInfo>(QString::fromLatin1(label), 0));
    UIInfoDB::getInstance().addTable("winKstMain.cmbZoom", zoom);
    w().cmbZoom->reloadData();

    w().otlvMain->selectRow(0);
    // The first refresh fills the rows from the first file, so the second one has old values to
    // replace.
    controller_->refreshPropertiesTable();
    EXPECT_EQ(value("Source File"), "first.mov");
    EXPECT_EQ(value("Rotate Angle"), "0");

    w().otlvMain->selectRow(1);
    // Tops the group up to four cells, so that index 2 exists when it is selected below.
    while (w().rbtSpecialEffect->numberOfCells() < 4)
        w().rbtSpecialEffect->addCell(QStringLiteral("cell"));
    // The range comes before the value because a slider clamps its value to its range: -40 would
    // not survive a range that begins at 0.
    w().sldBrightness->setRange(-100, 100);
    w().sldBrightness->setValue(-40);
    w().sldConstrast->setRange(-100, 100);
    w().sldConstrast->setValue(25);
    w().txfldCropLeft->setText("100");
    w().txfldTrimEnd->setText("00:01:10");
    w().cmbZoom->selectItemAtIndex(2);
    w().rbtSpecialEffect->selectCellAtIndex(2);
    controller_->refreshPropertiesTable();
    EXPECT_EQ(value("Source File"), "second.avi");
    EXPECT_EQ(value("Output File"), "second.mp4");
    // The angle and flips were given only to the node, while brightness, crop, trim, zoom and
    // effect were set only on the form's controls. One refresh has to gather both.
    EXPECT_EQ(value("Rotate Angle"), "270");
    EXPECT_EQ(value("Vertical flip"), "YES");
    EXPECT_EQ(value("Horizonal flip"), "YES");
    EXPECT_EQ(value("Brightness"), "-40");
    EXPECT_EQ(value("Contrast"), "25");
    EXPECT_EQ(value("CropLeft"), "100");
    EXPECT_EQ(value("End Time"), "00:01:10");
    EXPECT_EQ(value("Zoom"), "4:3");
    EXPECT_EQ(value("Special Effect"), "Emboss");
    // The registry outlives this test, so the items are taken out again before another window is
    // built.
    UIInfoDB::getInstance().addTable("winKstMain.cmbZoom", nullptr);
}

TEST_F(PropertiesTable, SpecialEffectByTheRadioRow)
{
    const struct {
        // The order matters: -1 comes straight after 3 and must leave "Old film" standing, and the
        // 2 after it shows that a valid row still takes effect.
        int row;
        const char *text;
    } cases[] = {{0, "No Effect"}, {1, "Gray"}, {3, "Old film"}, {-1, "Old film"}, {2, "Emboss"}};
    VRXRadioGroup *group = w().rbtSpecialEffect;
    while (group->numberOfCells() < 4)
        group->addCell(QStringLiteral("cell"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        group->selectCellAtIndex(c.row);
        // Updates this one row without the controller's full refresh.
        UIAction::refreshPropertiesSpecialEffect();
        EXPECT_EQ(value("Special Effect"), c.text);
    }
}

}  // namespace
