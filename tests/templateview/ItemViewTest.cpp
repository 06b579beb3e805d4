// The grid cells by their pixels and children: the selection and hover
// fills, the frame image of each state, the buttons and when they show, the
// title's field, the action button's notification, the picture on demand
// and what assistive technology is told.
#include "GridFixture.h"
#include "NotificationCenter.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>

#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// A cell 90 x 80 whose white picture covers it.
Entries pictureCell(const char *showPath, const char *radius = "6")
{
    return {{"fameImageRect", "{{10, 10}, {90, 80}}"},
            {"imageItemViewFrame", "{{0, 0}, {90, 80}}"},
            {"isShowPath", showPath},
            {"itemViewRadius", radius}};
}

QImage white()
{
    QImage image(90, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

void expectNear(QColor actual, QColor expected, const char *what)
{
    EXPECT_NEAR(actual.red(), expected.red(), 2) << what;
    EXPECT_NEAR(actual.green(), expected.green(), 2) << what;
    EXPECT_NEAR(actual.blue(), expected.blue(), 2) << what;
}

}  // namespace

// The fill is the same rounded outline twice, filled by the winding rule:
// blue (0.1, 0.1, 0.9) at alpha 0.6 on the selected cell, 0.4 under the
// pointer, none with isShowPath 0; the rounded corners stay clear.
TEST(ItemView, SelectionAndHoverFills)
{
    // White under blue: 255 (1 - a) + 255 c a.
    const QColor selected(117, 117, 240), hovered(163, 163, 245), plain(255, 255, 255);
    struct Case {
        const char *showPath;
        bool select;
        bool hover;
        QColor centre;
    } cases[] = {
        {"1", true, false, selected}, {"1", false, true, hovered}, {"1", true, true, selected},
        {"1", false, false, plain},   {"0", true, false, plain},   {"0", false, true, plain},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.showPath) + (c.select ? " selected" : "") + (c.hover ? " hover" : ""));
        Grid g(pictureCell(c.showPath));
        g.list->initItemView(records(1));
        ImageItemView *cell = g.cell(0);
        cell->setImageNormal(white());
        g.putInState(cell, c.select, c.hover);
        const QImage shot = cell->grab().toImage();
        expectNear(shot.pixelColor(45, 40), c.centre, "centre");
        expectNear(shot.pixelColor(0, 0), plain, "rounded corner");
    }
    // Square corners with radius 0.
    Grid g(pictureCell("1", "0"));
    g.list->initItemView(records(1));
    g.cell(0)->setImageNormal(white());
    g.list->setSeleteView(g.cell(0));
    expectNear(g.cell(0)->grab().toImage().pixelColor(0, 0), selected, "square corner");
}

// The frame image of the state, with no fall-back to another state's.
TEST(ItemView, FrameImageOfTheState)
{
    struct Case {
        bool hightImage;
        bool select;
        bool hover;
        QColor corner;
    } cases[] = {
        {false, false, false, Qt::red},
        {false, true, false, QColor()},  // selected without its image: none
        {true, true, false, Qt::green},
        {false, false, true, QColor()},  // no move image
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.hightImage) + std::to_string(c.select) + std::to_string(c.hover));
        Grid g({});
        Entries entries = {{"fameImageRect", "{{10, 10}, {90, 80}}"},
                           {"isShowPath", "0"},
                           {"frameImage", writeImage(g.dir.path(), "red.png", {90, 80}, Qt::red)}};
        if (c.hightImage)
            entries.append(qMakePair(QStringLiteral("frameHightImage"),
                                     writeImage(g.dir.path(), "green.png", {90, 80}, Qt::green)));
        ASSERT_TRUE(g.info->initInfo(writeDescriptor(g.dir.path(), entries)));
        g.list->initItemView(records(1));
        ImageItemView *cell = g.cell(0);
        g.putInState(cell, c.select, c.hover);
        const QColor corner = cell->grab().toImage().pixelColor(3, 3);
        if (c.corner.isValid()) {
            EXPECT_EQ(corner, c.corner);
        } else {
            EXPECT_NE(corner, QColor(Qt::red));
        }
    }
}

// Which buttons show: delete and moves on the selected cell and under the
// pointer; the action button on the selected cell, and under the pointer
// only with the list's show-button flag.
TEST(ItemView, ButtonsOfEachState)
{
    const Entries entries = {{"fameImageRect", "{{10, 10}, {90, 80}}"},
                             {"buttonFrame", "{{2, 60}, {16, 16}}"},
                             {"buttonToolTip", "Apply"},
                             {"deleteButtonFrame", "{{70, 2}, {16, 16}}"},
                             {"preButtonFrame", "{{2, 2}, {16, 16}}"},
                             {"nextButtonFrame", "{{20, 2}, {16, 16}}"}};
    struct Case {
        bool select;
        bool hover;
        bool showButton;
        bool action;
        bool others;
    } cases[] = {
        {false, false, false, false, false}, {true, false, false, true, true}, {false, true, false, false, true},
        {false, true, true, true, true},     {true, true, false, false, true}, {true, true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.select) + std::to_string(c.hover) + std::to_string(c.showButton));
        Grid g(entries);
        g.list->setIsShowButton(c.showButton);
        g.list->initItemView(records(1));
        ImageItemView *cell = g.cell(0);
        g.putInState(cell, c.select, c.hover);
        EXPECT_EQ(cell->findChild<QAbstractButton *>("button")->isVisibleTo(cell), c.action);
        for (const char *name : {"deleteButton", "preButton", "nextButton"})
            EXPECT_EQ(cell->findChild<QAbstractButton *>(name)->isVisibleTo(cell), c.others) << name;
        if (c.hover) {
            leave(cell);
            EXPECT_FALSE(cell->isMoveClick());
        }
    }
    Grid g(entries);
    g.list->initItemView(records(1));
    ImageItemView *cell = g.cell(0);
    const std::pair<const char *, const char *> tips[] = {
        {"button", "Apply"}, {"deleteButton", "Delete file"}, {"preButton", "Move up"}, {"nextButton", "Move down"}};
    for (const auto &[name, tip] : tips) {
        auto *button = cell->findChild<QAbstractButton *>(name);
        EXPECT_EQ(button->toolTip(), tip);
        EXPECT_EQ(button->accessibleName(), tip);
        EXPECT_EQ(button->accessibleDescription(), name);
    }
}

TEST(ItemView, ZeroWidthButtonFrameMakesNoButton)
{
    Grid g({{"fameImageRect", "{{10, 10}, {90, 80}}"},
            {"buttonFrame", "{{2, 60}, {0, 16}}"},
            {"deleteButtonFrame", "{{2, 60}, {16, 0}}"}});
    g.list->setIsShowButton(true);
    g.list->initItemView(records(1));
    g.list->setSeleteView(g.cell(0));
    enter(g.cell(0));
    EXPECT_TRUE(g.cell(0)->findChildren<QAbstractButton *>().isEmpty());
}

// The title: centred by a left inset when narrower than its area; a long one
// keeps the area's origin, loses the area's x of its width and is cut at the
// tail. Its field is made once.
TEST(ItemView, TitleInsetRule)
{
    const Entries entries = {{"fameImageRect", "{{10, 10}, {90, 80}}"},
                             {"viewTitleFrame", "{{4, 60}, {82, 16}}"},
                             {"viewTitleFontSize", "10"}};
    QFont font = QApplication::font();
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    struct Case {
        QString title;
        bool narrow;
    } cases[] = {{"Fade", true}, {"A rather long name for a transition", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        Grid g(entries);
        g.list->initItemView(records(1));
        ImageItemView *cell = g.cell(0);
        EXPECT_EQ(cell->findChild<QLabel *>("titleField"), nullptr) << "made on the first draw";
        cell->setTitle(c.title);
        (void)cell->grab();
        auto *field = cell->findChild<QLabel *>("titleField");
        ASSERT_NE(field, nullptr);
        const int inset = int((82 - metrics.horizontalAdvance(c.title)) / 2);
        if (c.narrow) {
            ASSERT_GT(inset, 0);
            EXPECT_EQ(field->geometry().x(), inset);
            EXPECT_EQ(field->width(), 82 - inset);
            EXPECT_EQ(field->text(), c.title);
        } else {
            EXPECT_EQ(field->geometry().x(), 4);
            EXPECT_EQ(field->width(), 78);
            EXPECT_TRUE(field->text().endsWith(QChar(0x2026))) << field->text().toStdString();
        }
        EXPECT_EQ(field->y(), 60);
        EXPECT_EQ(field->height(), qRound(metrics.height()));
        cell->setTitle("Other");
        (void)cell->grab();
        EXPECT_EQ(cell->findChildren<QLabel *>().size(), 1);
        EXPECT_NE(field->text(), "Other") << "the field keeps its text";
    }
}

// The action button posts "ImageItemView_buttonClick" once per click through
// the process's one notification centre.
TEST(ItemView, ActionButtonPostsOneNotification)
{
    Grid g({{"fameImageRect", "{{10, 10}, {90, 80}}"}, {"buttonFrame", "{{2, 60}, {16, 16}}"}});
    g.list->initItemView(records(2));
    int posted = 0;
    QObject context;
    notifications::NotificationCenter::defaultCenter().addObserver(
        &context, "ImageItemView_buttonClick", [&](const notifications::Notification &n) {
            ++posted;
            EXPECT_FALSE(n.object().isValid());
            EXPECT_TRUE(n.userInfo().isEmpty());
        });
    auto *button = g.cell(1)->findChild<QAbstractButton *>("button");
    click(button, {8, 8});
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(button->isEnabled());
    button->click();  // a key or the accessibility "Press" takes the same path
    EXPECT_EQ(posted, 2);
    EXPECT_TRUE(g.owner.reports.empty()) << "no report to the list's receivers";
}

// The picture is asked for before each draw, and drawn into its area.
TEST(ItemView, PictureOnDemand)
{
    Grid g({{"fameImageRect", "{{10, 10}, {90, 80}}"},
            {"imageItemViewFrame", "{{10, 10}, {70, 50}}"},
            {"isShowPath", "0"}});
    g.owner.picture = [](const QVariant &record) {
        QImage image(7, 5, QImage::Format_ARGB32);
        image.fill(record.toString() == "r1" ? Qt::magenta : Qt::cyan);
        return image;
    };
    g.list->initItemView(records(2));
    const QImage first = g.cell(0)->grab().toImage();
    EXPECT_EQ(first.pixelColor(40, 30), QColor(Qt::magenta));
    EXPECT_NE(first.pixelColor(5, 5), QColor(Qt::magenta)) << "only the picture area";
    EXPECT_EQ(g.cell(1)->grab().toImage().pixelColor(40, 30), QColor(Qt::cyan));
    EXPECT_FALSE(g.cell(0)->getDragImage().isNull());
}

// A list is a list named by its view id; a cell one of its items, named by
// its title or tool tip, selectable, and "Press" selects it as a click does.
TEST(ItemView, AccessibleNamesAndRoles)
{
    Grid g(cellRect10());
    g.list->initItemView(records(3));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(g.list);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "TransitionTableView");
    EXPECT_EQ(list->text(QAccessible::Description), "TransitionTableView");
    EXPECT_EQ(g.list->objectName(), "TransitionTableView");

    g.cell(0)->setTitle("Fade");
    g.cell(1)->setToolTip("Wipe");
    QAccessibleInterface *first = QAccessible::queryAccessibleInterface(g.cell(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role(), QAccessible::ListItem);
    EXPECT_EQ(first->text(QAccessible::Name), "Fade");
    EXPECT_EQ(first->text(QAccessible::Description), "TransitionTableView");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(g.cell(1))->text(QAccessible::Name), "Wipe");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(g.cell(2))->text(QAccessible::Name), "ImageItemView");

    EXPECT_FALSE(first->state().selected);
    first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(first->state().selected);
    EXPECT_EQ(g.owner.reports, (std::vector<std::string>{"unselect", "click r1"}));
}
