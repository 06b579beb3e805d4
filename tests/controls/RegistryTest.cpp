// The name registries: forms and their controls, information tables and
// combo items. Unknown names give null; every registration adds an entry;
// a destroyed control leaves nothing behind that refers to it.
#include "ControlsFixture.h"
#include "VRXCustomComponent.h"

namespace {

using RegistryTest = ControlsTest;

// The registries are reached through getInstance(), so an entry made by one test may still be
// there for the next in the same run. The tests here therefore use a form or table name of their
// own, and no test may register noSuchForm.
TEST_F(RegistryTest, UnknownFormGivesNull)
{
    EXPECT_EQ(UIComponentDB::getInstance().getTable("noSuchForm"), nullptr);
    EXPECT_EQ(UIComponentDB::getInstance().getComponent("noSuchForm", "button"), nullptr);
}

TEST_F(RegistryTest, UnknownNameInAKnownFormGivesNull)
{
    VRXButton button(host());
    button.setName("play");
    UIComponentDB::getInstance().registerComponent("formKnown", &button);
    EXPECT_EQ(UIComponentDB::getInstance().getComponent("formKnown", "stop"), nullptr);
    EXPECT_EQ(UIComponentDB::getInstance().getComponent("formKnown", "play"), &button);
}

// Registration does not look for duplicates, either of the control or of its name: three calls
// give three entries, though two of them hold the same control.
TEST_F(RegistryTest, RegisteringTwiceAddsTwoEntries)
{
    VRXButton first(host()), second(host());
    first.setName("same");
    second.setName("same");
    auto &db = UIComponentDB::getInstance();
    db.registerComponent("formTwice", &first);
    db.registerComponent("formTwice", &first);
    db.registerComponent("formTwice", &second);
    const InfoTablePtr table = db.getTable("formTwice");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getCount(), 3);
    EXPECT_EQ(db.getComponent("formTwice", "same"), &first) << "the first entry of a name is found";
}

TEST_F(RegistryTest, DestroyedControlLeavesNothingDangling)
{
    auto &db = UIComponentDB::getInstance();
    // On the heap so that it can be destroyed in the middle of the test, while the host and the
    // table live on.
    auto *gone = new VRXButton(host());
    gone->setName("volume");
    VRXCustomSlider kept(host());
    kept.setName("volume");
    // The control to be destroyed is registered first. In the other order the lookup below would
    // find the kept slider without having to pass over anything.
    db.registerComponent("formGone", gone);
    db.registerComponent("formGone", &kept);
    const InfoTablePtr table = db.getTable("formGone");
    ASSERT_EQ(table->getCount(), 2);
    delete gone;
    EXPECT_EQ(db.getComponent("formGone", "volume"), &kept) << "the gone entry is passed over";
    // The same table object, fetched before the delete, has shrunk from 2 to 1. The count is read
    // after a lookup, so this does not settle whether the entry goes at the delete or at the next
    // access.
    EXPECT_EQ(table->getCount(), 1);
    // The kept slider has moved from index 1 to index 0, so an index is not a lasting handle to an
    // entry. Tables hand out the base type, hence the cast.
    const auto info = std::dynamic_pointer_cast<UIComponentInfo>(table->getInfoByIndex(0));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getComponent(), &kept);
    EXPECT_EQ(table->getInfoByIndex(1), nullptr);
}

TEST_F(RegistryTest, EntryHeldOutsideTheTableSeesItsControlGo)
{
    auto *button = new VRXButton(host());
    // This entry is never added to a table, so it must learn of the control's end by itself and
    // not through any clean-up of a table.
    const auto info = UIComponentInfo::initWithName("b", button);
    EXPECT_FALSE(info->isGone());
    delete button;
    EXPECT_TRUE(info->isGone());
    EXPECT_EQ(info->getComponent(), nullptr);
}

TEST_F(RegistryTest, EntryKeepsTheNameItWasRegisteredUnder)
{
    VRXTextButton button(host());
    button.setName("before");
    UIComponentDB::getInstance().registerComponent("formRename", &button);
    // The rename comes after the registration: lookups compare the name stored in the entry, not
    // the control's current one.
    button.setName("after");
    EXPECT_EQ(UIComponentDB::getInstance().getComponent("formRename", "before"), &button);
    EXPECT_EQ(UIComponentDB::getInstance().getComponent("formRename", "after"), nullptr);
}

TEST_F(RegistryTest, NullControlOrFormAddsNothing)
{
    auto &db = UIComponentDB::getInstance();
    db.registerComponent("formNull", nullptr);
    // A refused registration must not leave an empty table behind either, or the form would look
    // known.
    EXPECT_EQ(db.getTable("formNull"), nullptr);
    VRXButton button(host());
    db.registerComponent("", &button);
    EXPECT_EQ(db.getTable(""), nullptr);
}

// Tables of one name are found newest first, the reverse of controls within a form, where the
// first entry wins.
TEST_F(RegistryTest, NewestInfoTableOfANameIsFound)
{
    auto &db = UIInfoDB::getInstance();
    auto older = std::make_shared<InfoTable>();
    older->addInfo(std::make_shared<ComboboxItemInfo>("old", 1));
    auto newer = std::make_shared<InfoTable>();
    newer->addInfo(std::make_shared<ComboboxItemInfo>("new", 2));
    db.addTable("appXMLSkinInfo", older);
    db.addTable("appXMLSkinInfo", newer);
    EXPECT_EQ(db.getTable("appXMLSkinInfo"), newer);
    // One call takes away both tables of the name. Had it removed just the newer one, the older
    // would be found again.
    db.removeTable("appXMLSkinInfo");
    EXPECT_EQ(db.getTable("appXMLSkinInfo"), nullptr);
    EXPECT_EQ(older->getCount(), 1) << "a caller's table outlives its registration";
}

TEST_F(RegistryTest, TableLookupsByKeyIndexAndValue)
{
    InfoTable table;
    // A null entry is dropped and takes no index: four calls give a count of 3, with Low at index
    // 0.
    table.addInfo(nullptr);
    table.addInfo(std::make_shared<ComboboxItemInfo>("Low", 500));
    table.addInfo(std::make_shared<ComboboxItemInfo>("High", 2000));
    table.addInfo(std::make_shared<ComboboxItemInfo>("Also high", 2000));
    EXPECT_EQ(table.getCount(), 3);
    EXPECT_EQ(table.getInfoByKey("High")->valueText(), "2000");
    EXPECT_EQ(table.getInfoByKey("Medium"), nullptr);
    EXPECT_EQ(table.getInfoByIndex(-1), nullptr);
    // The count itself is the first index past the end: 3 entries have indexes 0 to 2.
    EXPECT_EQ(table.getInfoByIndex(3), nullptr);
    EXPECT_EQ(table.getInfoByIndex(0)->getKey(), "Low");
    // Two entries have the value 2000, at indexes 1 and 2, and the lower index is given. The
    // search compares values as text.
    EXPECT_EQ(table.getInfoIndex("2000"), 1);
    EXPECT_EQ(table.getInfoIndex("999"), -1);
    table.removeAll();
    EXPECT_EQ(table.getCount(), 0);
    EXPECT_EQ(table.getInfoIndex("500"), -1);
}

// One way of making an item and what it should hold. The item is built by a function so that each
// row can use a constructor call of its own; type is the type expected afterwards, 0 when no value
// was taken.
struct ItemCase {
    const char *name;
    int type;
    std::function<ComboboxItemInfo()> make;
    QString text;  // value written as text, empty for none
};

TEST_F(RegistryTest, ComboItemsCopyTheirValueByType)
{
    int whole = 7;
    char bytes[] = "mp4";
    double real = 1.5;
    float single = 0.25f;
    QString text = "H.264";
    const ItemCase cases[] = {
        {"int", 1, [&] { return ComboboxItemInfo("i", &whole, 1); }, "7"},
        {"c string", 2, [&] { return ComboboxItemInfo("s", bytes, 2); }, "mp4"},
        {"double", 3, [&] { return ComboboxItemInfo("d", &real, 3); }, "1.5"},
        {"float", 4, [&] { return ComboboxItemInfo("f", &single, 4); }, "0.25"},
        {"text", 5, [&] { return ComboboxItemInfo("t", &text, 5); }, "H.264"},
        {"unknown type", 0, [&] { return ComboboxItemInfo("u", &whole, 9); }, ""},
        {"null value", 0, [&] { return ComboboxItemInfo("n", nullptr, 1); }, ""},
    };
    // The rows read the locals by reference when they are called, so this loop must run before
    // whole and bytes are changed below; otherwise the int row would give 8.
    for (const ItemCase &c : cases) {
        const ComboboxItemInfo item = c.make();
        EXPECT_EQ(item.valueType(), c.type) << c.name;
        EXPECT_EQ(item.valueText(), c.text) << c.name;
        EXPECT_EQ(item.getValue() == nullptr, c.text.isEmpty()) << c.name;
        // No label is given to these constructors, so the key serves as the label.
        EXPECT_EQ(item.getKey(), item.getLabel()) << c.name;
    }
    // The copies do not follow the values they were made from.
    ComboboxItemInfo copiedInt("i", &whole, 1);
    // The value type decides how the pointer is read, here as a zero-terminated string, and the
    // characters themselves must be copied: keeping the pointer would show Mp4 after the change
    // below.
    ComboboxItemInfo copiedBytes("s", bytes, 2);
    whole = 8;
    bytes[0] = 'M';
    EXPECT_EQ(*static_cast<const int *>(copiedInt.getValue()), 7);
    EXPECT_STREQ(static_cast<const char *>(copiedBytes.getValue()), "mp4");
}

TEST_F(RegistryTest, LabelsOfATableInTableOrder)
{
    auto table = std::make_shared<InfoTable>();
    // Each value differs from its label (mp4 for MP4) and the labels are not in alphabetical
    // order, so a list of values or a sorted list would fail.
    for (const char *label : {"MP4", "AVI", "MOV"})
        table->addInfo(std::make_shared<ComboboxItemInfo>(label, QString(label).toLower()));
    UIInfoDB::getInstance().addTable("formatLabels", table);
    EXPECT_EQ(UIInfoDB::getInstance().labelsOfTable("formatLabels"), QStringList({"MP4", "AVI", "MOV"}));
    EXPECT_TRUE(UIInfoDB::getInstance().labelsOfTable("noSuchTable").isEmpty());
}

}  // namespace
