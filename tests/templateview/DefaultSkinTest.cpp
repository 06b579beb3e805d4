// The default skin's list descriptors as the build generates them, and
// screenshots of the transition template list and of the category browser
// in that skin (saved in the test's temporary folder).
#include "ButtonView.h"
#include "GridFixture.h"
#include "VRXTemplateView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>

#include <cstdio>

#include <gtest/gtest.h>

using namespace gridtest;

namespace {

const QString kForm = QStringLiteral(CUTDESK_FORM_SKIN);

std::shared_ptr<VRXViewListInfo> descriptor(const char *name)
{
    auto info = std::make_shared<VRXViewListInfo>();
    EXPECT_TRUE(info->initInfo(kForm + "/" + name)) << name;
    return info;
}

// A template's thumbnail: two colours and a wipe edge between them.
QImage thumbnail(int seed)
{
    static const QColor colours[] = {QColor(0x3B, 0x8E, 0xEA), QColor(0xE8, 0x8B, 0x3A), QColor(0x5C, 0xB8, 0x5C),
                                     QColor(0xB0, 0x5C, 0xC8), QColor(0xD8, 0x4A, 0x4A), QColor(0x3A, 0xB0, 0xB0)};
    QImage image(156, 104, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 156, 104);
    back.setColorAt(0, colours[seed % 6].darker(160));
    back.setColorAt(1, colours[seed % 6].darker(260));
    painter.fillRect(image.rect(), back);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours[(seed + 2) % 6]);
    const double cut = 30 + (seed * 23) % 90;
    painter.drawPolygon(QPolygonF({{cut, 0}, {156, 0}, {156, 104}, {cut - 40, 104}}));
    return image;
}

void save(QWidget &widget, const char *name)
{
    const QImage shot = widget.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QString::fromStdString(::testing::TempDir()) + name;
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

// A window with a scroll area the size of the window, in the skin's colour,
// and an owner that hands the cells their thumbnails.
struct Stage {
    explicit Stage(QSize size) : area(&window)
    {
        window.setGeometry(QRect(QPoint(100, 100), size));
        area.setGeometry(QRect(QPoint(0, 0), size));
        area.setFrameShape(QFrame::NoFrame);
        QPalette palette = area.viewport()->palette();
        palette.setColor(QPalette::Window, QColor(0x1D, 0x1E, 0x21));
        area.viewport()->setPalette(palette);
        owner.picture = [](const QVariant &record) { return thumbnail(record.toString().mid(1).toInt()); };
    }
    RecordingOwner owner;  // outlives the views
    QWidget window;
    QScrollArea area;
};

const char *const kTransitions[] = {"Fade",       "Dissolve",  "Wipe Left", "Wipe Up",    "Slide",
                                    "Push Right", "Iris Open", "Zoom",      "Clock Wipe", "Checkerboard"};

}  // namespace

// The four descriptors: the transition and caption templates are dragged
// out and never deleted; the other three are not dragged; the clip's effect
// list deletes with its delete button and moves with its move buttons.
TEST(DefaultSkin, ListDescriptors)
{
    struct Case {
        const char *file;
        int isCanDrag;
        int notDelete;
        bool buttons;
    } cases[] = {
        {"TemplateView.plist", 1, 1, false},
        {"EffectTemplateView.plist", 0, 1, false},
        {"text2TemplateView.plist", 0, 1, false},
        {"EffectViewList.plist", 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const auto info = descriptor(c.file);
        EXPECT_EQ(info->isCanDrag, c.isCanDrag);
        EXPECT_EQ(info->notDelete, c.notDelete);
        EXPECT_GT(VRXViewListInfo::rectOf(info->fameImageRect).width(), 0);
        EXPECT_GT(VRXViewListInfo::rectOf(info->imageItemViewFrame).width(), 0);
        EXPECT_FALSE(info->frameImage.isNull());
        EXPECT_FALSE(info->frameMoveImage.isNull());
        EXPECT_FALSE(info->frameHightImage.isNull());
        EXPECT_TRUE(info->templateBackColor.isValid());
        for (const QImage *image : {&info->deleteButtonImage, &info->deleteButtonHightImage, &info->preButtonImage,
                                    &info->preButtonHightImage, &info->nextButtonImage, &info->nextButtonHightImage})
            EXPECT_EQ(image->isNull(), !c.buttons);
        EXPECT_EQ(VRXViewListInfo::rectOf(info->deleteButtonFrame).isEmpty(), !c.buttons);
    }
    const auto templates = descriptor("TemplateView.plist");
    EXPECT_FALSE(templates->buttonViewImage.isNull());
    EXPECT_FALSE(templates->buttonViewMoveImage.isNull());
    EXPECT_FALSE(templates->buttonViewHightImage.isNull());
}

// The transition template list as the editor shows it: the document view of
// a scroll area, one cell selected and one under the pointer.
TEST(DefaultSkin, TransitionListScreenshot)
{
    Stage stage(QSize(440, 250));
    RecordingOwner &owner = stage.owner;
    auto info = descriptor("TemplateView.plist");
    auto *list = new VRXViewList(QRect(0, 0, 440, 250));
    list->setViewID("TransitionTableView");
    list->setViewListInfo(info);
    list->setBackViewColor(info->templateBackColor);
    list->setDelegate(&owner);
    list->setMainDelegate(&owner);
    list->setAnimatesFrames(false);
    stage.area.setWidget(list);
    stage.window.show();
    list->initItemView(records(10));
    for (int i = 0; i < list->count(); ++i)
        list->imageArray().at(i)->setTitle(kTransitions[i]);
    EXPECT_EQ(list->size(), QSize(425, 278)) << "four columns; three rows need a scroll bar";
    list->setSeleteViewByIndex(1);
    enter(list->imageArray().at(6));
    save(stage.area, "templateview-transitions.png");
    list->setDelegate(nullptr);
    list->setMainDelegate(nullptr);
}

// The browser with three categories, the first two open.
TEST(DefaultSkin, BrowserScreenshot)
{
    Stage stage(QSize(320, 420));
    auto *browser = new VRXTemplateView(QRect(0, 0, 304, 300));
    // The browser's lists as high as their rows.
    auto info = descriptor("TemplateView.plist");
    info->isViewDataHeigth = 1;
    browser->setViewListInfo(info);
    browser->setDict({{"Basic", {"r1", "r2"}}, {"Wipes", {"r3", "r4", "r9"}}, {"Slides", {"r5", "r6", "r8"}}});
    browser->setViewID("TemplateBrowser");
    browser->setDelegate(&stage.owner);
    stage.area.setWidget(browser);
    stage.window.show();
    browser->initBackView();
    for (const char *title : {"Basic", "Wipes", "Slides"}) {
        VRXViewList *list = browser->listOf(title);
        for (ImageItemView *cell : list->imageArray())
            cell->setTitle(kTransitions[cell->nodeInfo().toString().mid(1).toInt() - 1]);
    }
    click(browser->buttonViewData().at(2), {10, 10});  // close "Slides"
    browser->setSelectView("Wipes", 1);
    enter(browser->buttonViewData().at(0));
    EXPECT_EQ(browser->buttonViewData().at(2)->y(), 30 + 98 + 30 + 98);
    EXPECT_EQ(browser->height(), 300) << "its creation height: the content is shorter";
    ASSERT_NE(browser->selectedImageItemView(), nullptr);
    EXPECT_EQ(browser->selectedImageItemView()->title(), "Wipe Up");
    save(stage.area, "templateview-browser.png");
}
