// The category browser: title buttons and lists laid out one under the other,
// opening and closing categories, selecting by title and index, one selection
// over all its lists, and the scroll areas that pass a wheel turn on.
#include "ButtonView.h"
#include "GridFixture.h"
#include "TScrollView.h"
#include "VRXTemplateView.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace gridtest;

namespace {

struct Browser {
    Browser(const Entries &entries, const VRXTemplateCategories &categories, QRect frame = QRect(0, 0, 300, 200))
    {
        window.setGeometry(100, 100, 800, 600);
        info = std::make_shared<VRXViewListInfo>();
        info->initInfo(writeDescriptor(dir.path(), entries));
        view = new VRXTemplateView(frame, &window);
        view->setViewListInfo(info);
        view->setDict(categories);
        view->setViewID("TemplateBrowser");
        view->setDelegate(&owner);
        window.show();
        view->initBackView();
    }
    ButtonView *button(int i) const { return view->buttonViewData().at(i); }
    std::vector<int> buttonYs() const
    {
        std::vector<int> ys;
        for (ButtonView *b : view->buttonViewData())
            ys.push_back(b->y());
        return ys;
    }

    testsupport::TempDir dir;
    RecordingOwner owner;  // outlives the browser
    QWidget window;
    VRXTemplateView *view = nullptr;
    std::shared_ptr<VRXViewListInfo> info;
};

// Lists exactly as high as their rows: cells 50 x 50 without gaps, six to a row.
Entries exactHeights()
{
    return {{"fameImageRect", "{{0, 0}, {50, 50}}"}, {"isViewDataHeigth", "1"}};
}

VRXTemplateCategories threeCategories()
{
    return {{"Basic", records(7)}, {"Slide", records(1, 8)}, {"Empty", {}}};
}

}  // namespace

TEST(TemplateBrowser, ButtonsWithoutADescriptorRectangle)
{
    Browser b(cellRect10(), {{"Basic", records(3)}});
    ASSERT_EQ(b.view->buttonViewData().size(), 1);
    EXPECT_EQ(b.button(0)->geometry(), QRect(0, 0, 300, 30));
    EXPECT_EQ(b.button(0)->title(), "Basic");
    EXPECT_TRUE(b.button(0)->selected());
    EXPECT_EQ(b.view->selectType(), "Basic");
    EXPECT_EQ(b.view->imageRect(), QRectF(10, 10, 90, 80));
    VRXViewList *list = b.view->listOf("Basic");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->viewID(), "TemplateBrowser");
    EXPECT_EQ(list->title(), "Basic");
    EXPECT_EQ(b.view->scrollContentView(), list);
}

// Three open categories whose lists are 100, 50 and 0 high, buttons 30 high
// from y 0: buttons at 0, 130 and 210, the browser 240 high; all closed, it
// is its creation frame again.
TEST(TemplateBrowser, AccordionLayout)
{
    Browser b(exactHeights(), threeCategories());
    std::vector<int> heights;
    for (const char *title : {"Basic", "Slide", "Empty"})
        heights.push_back(b.view->listOf(title)->height());
    EXPECT_EQ(heights, (std::vector<int>{100, 50, 0}));
    EXPECT_EQ(b.buttonYs(), (std::vector<int>{0, 130, 210}));
    EXPECT_EQ(b.view->geometry(), QRect(0, 0, 300, 240));
    EXPECT_EQ(b.view->scrollViewOf("Basic")->geometry(), QRect(0, 30, 300, 100));
    EXPECT_TRUE(b.view->scrollViewOf("Slide")->isVisibleTo(b.view));

    for (int i = 0; i < 3; ++i)
        click(b.button(i), {10, 10});
    EXPECT_EQ(b.buttonYs(), (std::vector<int>{0, 30, 60}));
    EXPECT_EQ(b.view->geometry(), QRect(0, 0, 300, 200));
    EXPECT_FALSE(b.view->scrollViewOf("Basic")->isVisibleTo(b.view));
    EXPECT_FALSE(b.view->listOf("Basic")->isVisibleTo(b.view));

    // A click on a closed title opens it, and it stays selected (the other
    // titles keep their flags).
    click(b.button(1), {10, 10});
    EXPECT_TRUE(b.button(1)->expand());
    EXPECT_TRUE(b.button(1)->selected());
    EXPECT_EQ(b.buttonYs(), (std::vector<int>{0, 30, 110}));
    EXPECT_EQ(b.view->scrollContentView(), b.view->listOf("Slide"));
}

TEST(TemplateBrowser, SelectByTitleAndIndex)
{
    Browser b(exactHeights(), {{"Basic", records(3)}, {"Slide", records(2, 4)}, {"Empty", {}}});
    b.view->setSelectView("Slide", 7);
    EXPECT_EQ(b.view->selectType(), "Slide");
    EXPECT_EQ(b.view->selectedImageItemViewIndex(), 0) << "out of range: the first";
    b.view->setSelectView("Basic", -2);
    EXPECT_EQ(b.view->selectedImageItemViewIndex(), 0);
    b.view->setSelectView("Basic", 2);
    ASSERT_NE(b.view->selectedImageItemView(), nullptr);
    EXPECT_EQ(b.view->selectedImageItemView()->nodeInfo().toString(), "r3");

    // A category without templates selects nothing.
    b.view->setSelectView("Empty", 0);
    EXPECT_TRUE(b.button(2)->selected());
    EXPECT_EQ(b.view->scrollContentView(), b.view->listOf("Empty"));
    EXPECT_EQ(b.view->selectedImageItemView(), nullptr);
    EXPECT_EQ(b.view->selectedImageItemViewIndex(), -1);
    // An unknown title keeps the current category.
    b.view->setSelectView("Nowhere", 0);
    EXPECT_EQ(b.view->scrollContentView(), b.view->listOf("Empty"));
}

// A cell selected in one list deselects every other list's cell and title.
TEST(TemplateBrowser, OneSelectionOverAllLists)
{
    Browser b(exactHeights(), threeCategories());
    VRXViewList *basic = b.view->listOf("Basic");
    VRXViewList *slide = b.view->listOf("Slide");
    click(basic->imageArray().at(2), {10, 10});
    EXPECT_EQ(basic->getSeleteViewIndex(), 2);
    click(slide->imageArray().at(0), {10, 10});
    EXPECT_EQ(slide->getSeleteViewIndex(), 0);
    EXPECT_EQ(basic->getSeleteView(), nullptr);
    EXPECT_FALSE(b.button(0)->selected());
    EXPECT_EQ(b.owner.reports.back(), "click r8") << "the browser's delegate gets the lists' reports";

    // The browser's own click report does the same.
    basic->reloadSelectView(1);
    b.view->itemViewClick(slide, slide->imageArray().at(0));
    EXPECT_EQ(basic->getSeleteView(), nullptr);
    EXPECT_TRUE(slide->imageArray().at(0)->selected());
}

// A button rectangle of no size never divides: one column.
TEST(TemplateBrowser, ZeroButtonRectangle)
{
    Browser b({{"fameImageRect", "{{10, 10}, {90, 80}}"}, {"buttonViewFrame", "{{0, 0}, {0, 0}}"}},
              {{"A", records(2)}, {"B", records(2)}});
    ASSERT_EQ(b.view->buttonViewData().size(), 2);
    EXPECT_EQ(b.button(1)->size(), QSize(0, 0));
    EXPECT_EQ(b.button(1)->y(), b.view->listOf("A")->height()) << "under the open first list";
    EXPECT_EQ(b.view->listOf("B")->count(), 2);
}

// A wheel turn scrolls the category's area, then goes to its parent's parent.
TEST(TemplateBrowser, WheelScrollsThenGoesUp)
{
    struct Counter : QWidget {
        int wheels = 0;
        void wheelEvent(QWheelEvent *event) override
        {
            ++wheels;
            event->accept();
        }
    } outer;
    outer.setGeometry(100, 100, 300, 300);
    auto *middle = new QWidget(&outer);
    middle->setGeometry(0, 0, 300, 300);
    auto *scroll = new TScrollView(QRect(0, 0, 200, 100), middle);
    auto *content = new QWidget;
    content->resize(180, 1000);
    scroll->setWidget(content);
    outer.show();
    const QPointF at(50, 50);
    QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroll->viewport(), &wheel);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    EXPECT_EQ(outer.wheels, 1);
}

TEST(TemplateBrowser, AccessibleTitleButtons)
{
    Browser b(exactHeights(), threeCategories());
    QAccessibleInterface *title = QAccessible::queryAccessibleInterface(b.button(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->role(), QAccessible::PushButton);
    EXPECT_EQ(title->text(QAccessible::Name), "Basic");
    EXPECT_TRUE(title->state().expanded);
    title->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(b.button(0)->expand());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(b.view)->text(QAccessible::Name), "TemplateBrowser");
}
