// The combo boxes over a UIInfoDB table named by their component name:
// labels in table order, -1 without a selection, every change told to the
// delegate with the box as the notification's object, a list that picks.
#include "ControlsFixture.h"
#include "VRXCustomComponent.h"

#include "NotificationCenter.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFontMetrics>

#include <algorithm>

namespace {

using notifications::Notification;

// Builds a new table whose rows stand in the order of the labels. Each row also gets a value
// counted from 1, because ++value runs before the row is made: {"MP4", "AVI"} gives the values 1
// and 2. An empty list gives a table without rows.
InfoTablePtr formats(const QStringList &labels)
{
    auto table = std::make_shared<InfoTable>();
    int value = 0;
    for (const QString &label : labels)
        table->addInfo(std::make_shared<ComboboxItemInfo>(label, ++value));
    return table;
}

// Records the sender and the name of each notification in order of arrival, so a test can check
// how many changes were told as well as by whom. The pointers are kept for comparison and are not
// followed.
struct VirtualDelegate : VRXVirtualComboBoxDelegate {
    void virtualComboBoxSelectionDidChange(const Notification &n) override
    {
        objects << n.objectPointer();
        names << n.name();
    }
    QList<QObject *> objects;
    QStringList names;
};

// Counterpart of VirtualDelegate for VRXCombobox, which tells its changes through a different
// interface. The sender is enough here, since the length of the list gives the number of calls.
struct PlainDelegate : VRXComboboxDelegate {
    void comboBoxSelectionDidChange(const Notification &n) override { objects << n.objectPointer(); }
    QList<QObject *> objects;
};

using ComboBoxTest = ControlsTest;

TEST_F(ComboBoxTest, VirtualBoxListsTheTableOfItsName)
{
    UIInfoDB::getInstance().addTable("formatBox", formats({"MP4", "AVI", "MOV"}));
    VRXVirtualComboBox box(host());
    // The name is the key under which the box looks up its table, so it has to be set before
    // reloadData().
    box.setName("formatBox");
    EXPECT_EQ(box.numberOfItems(), 0) << "nothing before reloadData";
    box.reloadData();
    ASSERT_EQ(box.numberOfItems(), 3);
    EXPECT_EQ(box.itemLabelAtIndex(0), "MP4");
    EXPECT_EQ(box.itemLabelAtIndex(2), "MOV");
    // Index 3 is one past the last of three rows and must give an empty label.
    EXPECT_EQ(box.itemLabelAtIndex(3), QString());
    EXPECT_EQ(box.indexOfSelectedItem(), -1);

    VirtualDelegate delegate;
    box.setDelegate(&delegate);
    // A change is told in two ways, to the delegate and through the notification center. The
    // counter follows the second way, so both can be held to the same two changes.
    int posted = 0;
    QObject observer;
    notifications::NotificationCenter::defaultCenter().addObserver(
        &observer, kVirtualComboBoxSelectionDidChange, [&](const Notification &) { ++posted; },
        QVariant::fromValue<QObject *>(&box));
    box.selectItemAtIndex(1);
    EXPECT_EQ(box.indexOfSelectedItem(), 1);
    EXPECT_EQ(box.stringValue(), "AVI");
    // The three calls move the selection from -1 to 1, from 1 to 1 and from 1 to -1. The middle
    // one changes nothing and is not told. Index 7 lies past the three rows and clears the
    // selection, which counts as a change.
    box.selectItemAtIndex(1);
    box.selectItemAtIndex(7);
    EXPECT_EQ(box.indexOfSelectedItem(), -1);
    EXPECT_EQ(delegate.objects, QList<QObject *>({&box, &box})) << "only changes are told";
    EXPECT_EQ(delegate.names.value(0), kVirtualComboBoxSelectionDidChange);
    EXPECT_EQ(posted, 2);
}

TEST_F(ComboBoxTest, VirtualBoxFollowsItsTableOnReload)
{
    UIInfoDB::getInstance().addTable("qualityBox", formats({"Low", "Medium", "High"}));
    VRXVirtualComboBox box(host());
    box.setName("qualityBox");
    box.reloadData();
    // Selects the last of three rows, so that the shorter table put in below leaves index 2
    // without a row.
    box.selectItemAtIndex(2);
    // Adding a table under a name already in use replaces the earlier one. The box notices this at
    // its next reloadData() and not before.
    UIInfoDB::getInstance().addTable("qualityBox", formats({"Draft", "Final"}));
    EXPECT_EQ(box.numberOfItems(), 3) << "the labels are a copy until the next reload";
    box.reloadData();
    EXPECT_EQ(box.numberOfItems(), 2);
    EXPECT_EQ(box.indexOfSelectedItem(), -1) << "a selection past the new end is dropped";
    // With no table under its name, a reload has to empty the box instead of keeping the old
    // labels.
    UIInfoDB::getInstance().removeTable("qualityBox");
    box.reloadData();
    EXPECT_EQ(box.numberOfItems(), 0);
}

TEST_F(ComboBoxTest, VirtualBoxPicksFromItsListAndSteps)
{
    UIInfoDB::getInstance().addTable("rateBox", formats({"22050", "44100", "48000"}));
    VRXVirtualComboBox box(host());
    box.setName("rateBox");
    box.setGeometry(10, 10, 120, 24);
    box.setEveryItemHeight(20);
    box.show();
    box.reloadData();
    VirtualDelegate delegate;
    box.setDelegate(&delegate);
    QTest::mouseClick(&box, Qt::LeftButton);
    ASSERT_TRUE(box.isPopUpVisible());
    VRXComboList *list = box.popUpList();
    // The height asked for is a lower limit: the list takes the larger of 20 and the height its
    // font needs to be read.
    EXPECT_EQ(list->rowHeight(), std::max(20, VRXComboList::readableRowHeight(box.font())));
    // Two pixels are added to the rows. The click positions below start their count at 1, so one
    // of the two lies above the first row. With rows of 20 the list is 62 high.
    EXPECT_EQ(list->height(), 3 * list->rowHeight() + 2);
    // y is 1 + 20 + 10 = 31, the middle of the second row when rows are 20 high. It still falls in
    // that row for any height from 20 to 30, so a somewhat larger font does not break the test.
    QTest::mouseMove(list, QPoint(30, 1 + 20 + 10));
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(30, 1 + 20 + 10));
    EXPECT_FALSE(box.isPopUpVisible());
    EXPECT_EQ(box.indexOfSelectedItem(), 1);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.indexOfSelectedItem(), 2);
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.indexOfSelectedItem(), 2) << "stays at the last item";
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.indexOfSelectedItem(), 1);
    // The three changes are the pick of row 1, the step down to 2 and the step back up to 1. The
    // Down key at the last item changed nothing and so adds no call.
    EXPECT_EQ(delegate.objects.size(), 3);
}

// A person's click on the box: the press opens the list, and its release
// (which the open list receives, as it holds the mouse) leaves it open; the
// rows are tall enough to read whatever row height the skin gave; a click
// on a row picks it. A press held and let go on a row picks that row.
TEST_F(ComboBoxTest, VirtualBoxOpensOnAClickWithReadableRows)
{
    UIInfoDB::getInstance().addTable("sizeBox", formats({"640 x 360", "1280 x 720", "1920 x 1080"}));
    VRXVirtualComboBox box(host());
    box.setName("sizeBox");
    box.setGeometry(10, 10, 120, 22);
    box.setEveryItemHeight(1);  // a skin row far too low to read
    box.show();
    box.reloadData();
    // The middle of a box 120 wide and 22 high.
    const QPoint onBox(60, 11);
    QTest::mousePress(&box, Qt::LeftButton, {}, onBox);
    ASSERT_TRUE(box.isPopUpVisible());
    VRXComboList *list = box.popUpList();
    // The release happens at the same place on the screen as the press but is sent to the list, so
    // the point is taken from the box's coordinates through global ones into the list's. The list
    // has to recognise it as the end of the opening click; otherwise the popup would close as soon
    // as it opened.
    QTest::mouseRelease(list, Qt::LeftButton, {}, list->mapFromGlobal(box.mapToGlobal(onBox)));
    EXPECT_TRUE(box.isPopUpVisible()) << "the opening click's release keeps the list";
    EXPECT_GE(list->rowHeight(), QFontMetrics(box.font()).height());
    EXPECT_EQ(list->height(), 3 * list->rowHeight() + 2);
    // The list must hold the widest label in full, whatever the width of the box.
    EXPECT_GE(list->width(), QFontMetrics(box.font()).horizontalAdvance("1920 x 1080"));
    // Skips the pixel above the rows and two full rows, then goes half a row further. With a row
    // height of 20 that is 1 + 40 + 10 = 51. It is computed from rowHeight() because the font
    // decides the real height here.
    const QPoint thirdRow(30, 1 + 2 * list->rowHeight() + list->rowHeight() / 2);
    QTest::mouseMove(list, thirdRow);
    QTest::mouseClick(list, Qt::LeftButton, {}, thirdRow);
    EXPECT_FALSE(box.isPopUpVisible());
    EXPECT_EQ(box.indexOfSelectedItem(), 2);

    // Pressed on the box, dragged onto the first row and let go there.
    QTest::mousePress(&box, Qt::LeftButton, {}, onBox);
    ASSERT_TRUE(box.isPopUpVisible());
    // The list pointer from the first opening is used again, so the test counts on the box hiding
    // its list and showing the same one again, not making a new one each time.
    const QPoint firstRow(30, 1 + list->rowHeight() / 2);
    QTest::mouseMove(list, firstRow);
    QTest::mouseRelease(list, Qt::LeftButton, {}, firstRow);
    EXPECT_FALSE(box.isPopUpVisible());
    EXPECT_EQ(box.indexOfSelectedItem(), 0);

    // A click outside the open list (not the opening one) closes it.
    box.popUp();
    ASSERT_TRUE(box.isPopUpVisible());
    // This opening came from popUp() and not from a press, so there is no opening click whose
    // release should be let through. The point lies above and to the left of the list and hits no
    // row.
    QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(box.isPopUpVisible());
}

// Assistive technology hears the open list and its rows by their labels,
// each where it is drawn, and a "Press" on a row picks it.
TEST_F(ComboBoxTest, TheOpenListAndItsRowsAreHeardAndPressable)
{
    UIInfoDB::getInstance().addTable("channelBox", formats({"Mono", "Stereo"}));
    VRXVirtualComboBox box(host());
    box.setName("channelBox");
    box.setGeometry(10, 10, 120, 22);
    box.show();
    box.reloadData();
    box.popUp();
    VRXComboList *list = box.popUpList();
    ASSERT_TRUE(list && list->isVisible());
    // Qt keeps one accessible interface for each object, so the pointers compared below stand for
    // the same list whichever way it is reached.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(face, nullptr);
    // Heard as the box's last child while it is open (popups are no
    // children of the application).
    QAccessibleInterface *boxFace = QAccessible::queryAccessibleInterface(&box);
    ASSERT_GE(boxFace->childCount(), 1);
    EXPECT_EQ(boxFace->child(boxFace->childCount() - 1), face);
    // indexOfChild() and child() must undo each other, and parent() must lead back to the box. A
    // screen reader walks the tree in both directions and would lose its place if they disagreed.
    EXPECT_EQ(boxFace->indexOfChild(face), boxFace->childCount() - 1);
    EXPECT_EQ(face->parent(), boxFace);
    EXPECT_EQ(face->role(), QAccessible::List);
    EXPECT_EQ(face->text(QAccessible::Description), "comboList");
    ASSERT_EQ(face->childCount(), 2);
    // Rows are no widgets of their own, so the list supplies their interfaces. Reaching a row by
    // index or by screen position has to give the same pointer, which the comparison with
    // childAt() below relies on.
    QAccessibleInterface *stereo = face->child(1);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->role(), QAccessible::ListItem);
    EXPECT_EQ(stereo->text(QAccessible::Name), "Stereo");
    // Accessible rectangles are in screen coordinates while rowRect() is in those of the list, so
    // the corner is mapped and the size is kept.
    EXPECT_EQ(stereo->rect(), QRect(list->mapToGlobal(list->rowRect(1).topLeft()), list->rowRect(1).size()));
    EXPECT_EQ(face->indexOfChild(stereo), 1);
    EXPECT_EQ(face->childAt(stereo->rect().center().x(), stereo->rect().center().y()), stereo);
    ASSERT_NE(stereo->actionInterface(), nullptr);
    // Pressing a row through its interface must have the full effect of a mouse pick: the list
    // closes and index 1 becomes the selection.
    stereo->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(box.isPopUpVisible());
    EXPECT_EQ(box.indexOfSelectedItem(), 1);
    EXPECT_EQ(boxFace->childCount(), 0) << "closed, the list is no child";
}

TEST_F(ComboBoxTest, VirtualBoxDrawsItsSkinAndStates)
{
    // One colour for each image, so that a single pixel tells which image was drawn.
    const QColor body(30, 30, 200), normal(200, 30, 30), hover(30, 200, 30), down(230, 200, 30);
    VRXVirtualComboBox box(host());
    box.setGeometry(10, 10, 120, 24);
    box.show();
    // The body is 102 wide and the button 18, which together fill the 120 of the box. The button
    // therefore covers x from 102 to 119, and the probes at x = 50 and x = 110 fall well inside
    // one part each.
    box.setBackgroundImage(solid(body, {102, 24}));
    box.setRoundRight(18);
    box.setButtonNormalImage(solid(normal, {18, 24}), solid(hover, {18, 24}), solid(down, {18, 24}));
    EXPECT_EQ(box.buttonWidth(), 18);
    EXPECT_EQ(box.buttonNormalImage().pixelColor(0, 0), normal);
    EXPECT_EQ(box.buttonMoveImage().pixelColor(0, 0), hover);
    EXPECT_EQ(box.buttonDownImage().pixelColor(0, 0), down);
    // Draws the box anew at each call, so a probe shows the state at that moment. Row 12 is
    // halfway down.
    auto at = [&](int x) { return box.grab().toImage().pixelColor(x, 12); };
    EXPECT_EQ(at(50), body);
    EXPECT_EQ(at(110), normal);
    // The event is sent by hand, so the hover state does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&box, &enter);
    EXPECT_EQ(at(110), hover);
    // The box still counts as entered here, so this also checks that an open list takes precedence
    // over hover when the button image is chosen.
    box.popUp();
    EXPECT_EQ(at(110), down);
    box.popUpList()->hide();
}

// Mean grey level of a picture.
double brightness(const QImage &picture)
{
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            sum += qGray(picture.pixel(x, y));
    // The divisor is at least 1, so an empty picture gives 0 instead of a division by zero.
    return sum / std::max(1, picture.width() * picture.height());
}

// A disabled box reads as off, with or without skin images, and shows no
// hover: its picture differs from the enabled one and is dimmer.
TEST_F(ComboBoxTest, DisabledVirtualBoxIsDrawnDimmedWithoutHover)
{
    UIInfoDB::getInstance().addTable("dimBox", formats({"44100 Hz"}));
    const QColor body(120, 120, 130), normal(200, 200, 210), hover(30, 200, 30);
    // The cases cross skinned with plain and empty with text, because each of these is drawn by
    // different means and dimming has to reach them all. A selected value of -1 leaves the box
    // without text.
    struct Case {
        const char *name;
        bool skinned;
        int selected;
    };
    const Case cases[] = {{"skinned, empty", true, -1}, {"skinned, with text", true, 0},
                          {"plain, empty", false, -1},  {"plain, with text", false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VRXVirtualComboBox box(host());
        box.setName("dimBox");
        box.reloadData();
        box.selectItemAtIndex(c.selected);
        box.setGeometry(10, 10, 120, 22);
        if (c.skinned) {
            box.setBackgroundImage(solid(body, {102, 22}));
            box.setRoundRight(18);
            box.setButtonNormalImage(solid(normal, {18, 22}), solid(hover, {18, 22}), solid(hover, {18, 22}));
        }
        box.show();
        const QImage enabled = box.grab().toImage();
        box.setEnabled(false);
        const QImage disabled = box.grab().toImage();
        EXPECT_NE(enabled, disabled);
        // The margin of 5 grey levels out of 255 asks for a difference that can be seen, not one
        // that rounding could produce.
        EXPECT_LT(brightness(disabled), brightness(enabled) - 5);

        // With x = 110 the pointer is over the button part, where a hover image would show if the
        // disabled state did not come first.
        QEnterEvent enter(QPointF(110, 5), QPointF(110, 5), QPointF(110, 5));
        QApplication::sendEvent(&box, &enter);
        EXPECT_EQ(box.visualState(), VRXVirtualComboBox::State::Disabled);
        EXPECT_EQ(box.grab().toImage(), disabled) << "no hover on a disabled box";
        QTest::mouseClick(&box, Qt::LeftButton);
        EXPECT_FALSE(box.isPopUpVisible()) << "no press on a disabled box";

        box.setEnabled(true);
        EXPECT_NE(box.grab().toImage(), disabled);
    }
}

TEST_F(ComboBoxTest, VirtualBoxTakesTheLookOfAnother)
{
    const QColor body(30, 30, 200), normal(200, 30, 30), hover(30, 200, 30), down(230, 200, 30);
    VRXVirtualComboBox model(host()), plain(host());
    model.setBackgroundImage(solid(body, {102, 22}));
    model.setRoundRight(18);
    model.setButtonNormalImage(solid(normal, {18, 22}), solid(hover, {18, 22}), solid(down, {18, 22}));
    model.setEveryItemHeight(19);
    model.setTextColor(QColor(Qt::yellow));
    QFont font = model.font();
    font.setPointSize(13);
    model.setFont(font);
    model.setGeometry(10, 10, 120, 22);
    // Both boxes have the same size, because whole pictures are compared. Their different
    // positions do not matter, as grab() draws a widget in its own coordinates.
    plain.setGeometry(10, 40, 120, 22);
    model.show();
    plain.show();
    // Makes sure the looks differ beforehand; otherwise the equality after takeLookOf() would
    // prove nothing.
    EXPECT_NE(plain.grab().toImage(), model.grab().toImage());
    plain.takeLookOf(model);
    EXPECT_EQ(plain.grab().toImage(), model.grab().toImage());
    // The row height, the font and the down image leave no trace in the picture of a closed box
    // without text, so they are compared by value.
    EXPECT_EQ(plain.everyItemHeight(), 19);
    EXPECT_EQ(plain.roundRight(), 18);
    EXPECT_EQ(plain.font().pointSize(), 13);
    EXPECT_EQ(plain.buttonDownImage(), model.buttonDownImage());
}

TEST_F(ComboBoxTest, DelegateThatIsGoneIsNotCalled)
{
    UIInfoDB::getInstance().addTable("goneBox", formats({"a", "b"}));
    VRXVirtualComboBox box(host());
    box.setName("goneBox");
    box.reloadData();
    // Being a QObject is what lets the box find out that its delegate was destroyed. The counter
    // lives outside the delegate, since it is read after the delegate has been deleted.
    struct Delegate : QObject, VRXVirtualComboBoxDelegate {
        void virtualComboBoxSelectionDidChange(const Notification &) override { ++*calls; }
        int *calls = nullptr;
    };
    int calls = 0;
    auto *delegate = new Delegate;
    delegate->calls = &calls;
    box.setDelegate(delegate);
    box.selectItemAtIndex(0);
    delete delegate;
    // Moving from 0 to 1 is a real change, so a delegate still held by the box would be called
    // here.
    box.selectItemAtIndex(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(box.delegate(), nullptr);
}

TEST_F(ComboBoxTest, PlainComboBoxListsTheTableOfItsName)
{
    UIInfoDB::getInstance().addTable("profileBox", formats({"MPEG-4 AVC", "WebM", "FLV"}));
    VRXCombobox box(host());
    box.setName("profileBox");
    // Set before the first reload on purpose: a notification sent by that reload would appear as
    // an extra entry in the list checked below.
    PlainDelegate delegate;
    box.setDelegate(&delegate);
    box.reloadData();
    EXPECT_EQ(box.numberOfItems(), 3);
    EXPECT_EQ(box.indexOfSelectedItem(), -1) << "no selection after the first reload";
    box.selectItemAtIndex(2);
    EXPECT_EQ(box.currentText(), "FLV");
    // A negative index is treated like one past the end: the selection becomes -1. As it was 2
    // before, this is the second change told.
    box.selectItemAtIndex(-3);
    EXPECT_EQ(box.indexOfSelectedItem(), -1);
    EXPECT_EQ(delegate.objects, QList<QObject *>({&box, &box}));
    // The third change. The table then shrinks to a single row, so index 1 has no row after the
    // reload, and the loss of the selection makes the fourth.
    box.selectItemAtIndex(1);
    UIInfoDB::getInstance().addTable("profileBox", formats({"Only"}));
    box.reloadData();
    EXPECT_EQ(box.indexOfSelectedItem(), -1);
    EXPECT_EQ(delegate.objects.size(), 4) << "the reload's loss of the selection is told once";
}

}  // namespace
