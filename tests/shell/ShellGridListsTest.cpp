// The Pro editor's grid lists as the editor shows them at the window's
// default size, with the skin and the template catalogues its bundle ships,
// each filled past its visible area: every cell whole inside its list and,
// scrolled to, whole inside the visible area (never under a scroll bar, never
// behind a bar that is not shown), no two cells on one another, and inside
// each cell its picture, its labels, its buttons and its slots, the labels
// clear of the picture and of one another. A template's picture keeps the
// thumbnails' 4 : 3. A picture of each list is saved as grid-<view id>.png.
#include "TimelineFixture.h"

#include "DescriptorValues.h"
#include "EffectView.h"
#include "ImageItemView.h"
#include "ItemDefaultInfo.h"
#include "ItemTextField.h"
#include "MainFormAction.h"
#include "MediaImportRules.h"
#include "TableItemView.h"
#include "TableView.h"
#include "TransitionItemView.h"
#include "TransitionListView.h"
#include "VRXScrollView.h"
#include "VRXViewList.h"
#include "VRXViewListInfo.h"
#include "VideoInfo.h"

#include <QAbstractButton>
#include <QMap>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Points of a cell's frame left around what it holds.
constexpr int kFrameMargin = 2;
// The shipped thumbnails' proportions (96 x 72).
constexpr double kThumbnailAspect = 96.0 / 72.0;
constexpr double kAspectTolerance = 0.05;
// Entries put in the media lists and clips on the main row: more than their
// visible areas hold.
constexpr int kMediaEntries = 10;
constexpr int kStoryboardClips = 15;
constexpr double kMediaSeconds = 3;
// Effects on the clip whose effect list is shown: few enough for one screen,
// and more.
constexpr int kFewEffects = 3;
constexpr int kManyEffects = 9;

// What a cell shows, in its own coordinates: pictures it draws (slots in a
// storyboard cell), labels, and controls that may lie over the picture (its
// buttons, its number badge, a check box).
struct CellParts {
    QList<QRectF> pictures;
    QList<QRectF> labels;
    QList<QRectF> controls;
    bool thumbnail = false;  // a template's picture: in the thumbnails' proportions
};

void addPositive(QList<QRectF> &to, const QRectF &r)
{
    if (r.width() > 0 && r.height() > 0)
        to.append(r);
}

CellParts partsOf(const QWidget *cell)
{
    CellParts parts;
    if (const auto *item = qobject_cast<const ImageItemView *>(cell)) {
        const VRXViewListInfo &info = *item->viewListInfo();
        addPositive(parts.pictures, VRXViewListInfo::rectOf(info.imageItemViewFrame));
        addPositive(parts.labels, VRXViewListInfo::rectOf(info.viewTitleFrame));
        addPositive(parts.controls, VRXViewListInfo::rectOf(info.viewNumFrame));
        for (const QAbstractButton *b : item->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            parts.controls.append(b->geometry());
        parts.thumbnail = true;
    } else if (const auto *entry = qobject_cast<const TableItemView *>(cell)) {
        if (entry->textField1() && entry->textField1()->text() != QLatin1String("Add Files"))
            addPositive(parts.pictures, descriptorvalues::rectFromText(entry->defaultInfo()->fameImageRect));
        for (const QWidget *child : entry->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            addPositive(qobject_cast<const ItemTextField *>(child) ? parts.labels : parts.controls, child->geometry());
    } else if (const auto *storyboardCell = qobject_cast<const TransitionItemView *>(cell)) {
        for (const EffectView *slot : {storyboardCell->videoView(), storyboardCell->transitionView()})
            parts.pictures.append(slot->geometry());
    }
    return parts;
}

// What is wrong inside a cell, each in a few words; nothing when all it
// holds lies whole inside it.
QStringList problemsInside(const QWidget *cell)
{
    const CellParts parts = partsOf(cell);
    const QRectF bounds(cell->rect());
    const QRectF inner = bounds.adjusted(kFrameMargin, kFrameMargin, -kFrameMargin, -kFrameMargin);
    QStringList problems;
    for (const QRectF &r : parts.pictures)
        if (!inner.contains(r))
            problems << "a picture runs over the cell's frame";
    for (const QRectF &r : parts.labels)
        if (!bounds.contains(r))
            problems << "a label is cut by the cell";
    for (const QRectF &r : parts.controls)
        if (!bounds.contains(r))
            problems << "a button is cut by the cell";
    const QList<QRectF> apart = parts.pictures + parts.labels;
    for (qsizetype i = 0; i < apart.size(); ++i)
        for (qsizetype j = i + 1; j < apart.size(); ++j)
            if (apart[i].intersects(apart[j]))
                problems << "pictures and labels lie on one another";
    if (parts.thumbnail)
        for (const QRectF &r : parts.pictures)
            if (std::abs(r.width() / r.height() - kThumbnailAspect) > kAspectTolerance)
                problems << "the thumbnail is distorted";
    return problems;
}

// What is wrong with cell i of a list in its scroll area: cut by the list,
// on another cell, or, scrolled into view, cut by the visible area (a scroll
// bar over it) or reachable only by a scroll bar that is not shown.
QStringList problemsInList(QScrollArea *area, const QList<QWidget *> &cells, qsizetype i)
{
    QWidget *cell = cells[i];
    QStringList problems;
    if (!cell->parentWidget()->rect().contains(cell->geometry()))
        problems << "the cell is cut by its list";
    for (qsizetype j = 0; j < cells.size(); ++j)
        if (j != i && cell->geometry().intersects(cells[j]->geometry()))
            problems << "cells lie on one another";
    area->ensureWidgetVisible(cell, 0, 0);
    QCoreApplication::processEvents();
    const QWidget *viewport = area->viewport();
    if (!viewport->rect().contains(QRect(cell->mapTo(viewport, QPoint(0, 0)), cell->size())))
        problems << "the cell is cut by the visible area or a scroll bar";
    for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        if (!bar->isVisible() && bar->value() != 0)
            problems << "the cell lies where only a hidden scroll bar reaches";
        bar->setValue(0);
    }
    return problems;
}

class ShellGridListsTest : public TimelineFixture {
protected:
    void SetUp() override
    {
        TimelineFixture::SetUp();
        ASSERT_TRUE(QFile::link(QStringLiteral(CUTDESK_PRO_APP_IMAGES "/Template"), resources_ + "/Template"));
        MainController::setCatalogueReader([] {
            return TemplateCatalogues{MainFormAction::getEffectTemplate(), MainFormAction::getTransitionTemplate(),
                                      MainFormAction::getTextTemplate()};
        });
    }
    void TearDown() override
    {
        MainController::setCatalogueReader({});
        TimelineFixture::TearDown();
    }

    // A file of a kind (mediaimport::kVideo, kAudio or kPicture) dropped on
    // its list; the fake engine probes the clips and the sounds.
    void importMedia(MainController &c, int kind, const QString &name)
    {
        const QString path = temp(name);
        if (kind == mediaimport::kPicture) {
            QImage image(160, 120, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(path));
        } else {
            writeFakeClip(path, kMediaSeconds);
        }
        if (kind == mediaimport::kAudio) {
            DECODER_INFO sound{};
            sound.m_Duration = int64_t(kMediaSeconds * 1000000);
            sound.m_AudioSteamCnt = 1;
            fakeengine::FakeEngine::Instance().SetMediaInfo(path.toStdString(), sound);
        }
        c.addTableItemViewByPb(QStringList{path}, c.mediaList(kind));
    }

    // A clip with `effects` of the shipped effects, open in the effect panel.
    static void openClipWithEffects(MainController &c, int effects)
    {
        auto clip = std::make_shared<VideoInfo>();
        clip->itemId = 1;
        const auto shipped = MainFormAction::getEffectTemplate();
        for (int i = 0; i < effects && i < int(shipped.size()); ++i) {
            auto effect = std::make_shared<EffectInfo>(*shipped[i]);
            effect->instanceID = i + 1;
            clip->effectData.push_back(effect);
        }
        c.initVideoInfo(clip);
        MainFormAction::settingEffectButtonClick();
    }
};

struct ListCase {
    const char *name;                                 // the list's view id, and what is in it
    std::function<void(MainController &)> show;       // fills it where need be and opens its panel
    VRXScrollView *MainWindow::*area;                 // the scroll view that shows it
    std::function<QList<QWidget *>(MainController &)> cells;
};

template <class List>
QList<QWidget *> cellsOf(const List &array)
{
    QList<QWidget *> cells;
    for (auto *cell : array)
        cells.append(cell);
    return cells;
}

TEST_F(ShellGridListsTest, EveryCellHoldsItsWholePictureAndLabelsAndIsWholeInItsList)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    w.window->show();
    for (int i = 0; i < kMediaEntries; ++i) {
        importMedia(c, mediaimport::kVideo, QStringLiteral("clip%1.mp4").arg(i));
        importMedia(c, mediaimport::kAudio, QStringLiteral("tone%1.wav").arg(i));
        importMedia(c, mediaimport::kPicture, QStringLiteral("still%1.png").arg(i));
    }
    for (int kind : {mediaimport::kVideo, mediaimport::kAudio, mediaimport::kPicture})
        ASSERT_EQ(c.mediaList(kind)->getItemCount(), kMediaEntries) << kind;
    for (int i = 0; i < kStoryboardClips; ++i)
        ASSERT_TRUE(placeClip(c, QStringLiteral("placed%1.mp4").arg(i), 2, 10 + 300 * i));

    const auto templates = [](VRXViewList *list) { return cellsOf(list->imageArray()); };
    const auto media = [&c](int kind) { return cellsOf(c.mediaList(kind)->subViewArray()); };
    const ListCase cases[] = {
        {"TransitionTableView", [](MainController &m) { m.transitionButtonClick(); },
         &MainWindow::transitionScrollView, [&](MainController &m) { return templates(m.transitionTableView()); }},
        {"TextTableView", [](MainController &m) { m.textsButtonClick(); }, &MainWindow::templateScrollView,
         [&](MainController &m) { return templates(m.textTableView()); }},
        {"TextTableView2",
         [](MainController &m) {
             m.outlets().templateScrollView->hide();
             m.outlets().textBox->show();
             m.outlets().textBox->raise();
         },
         &MainWindow::textScrollView2, [&](MainController &m) { return templates(m.textTableView2()); }},
        {"EffectTableView", [this](MainController &m) { openClipWithEffects(m, kFewEffects); },
         &MainWindow::scrollView1, [&](MainController &m) { return templates(m.effectTableView()); }},
        {"EffectViewList", [this](MainController &m) { openClipWithEffects(m, kFewEffects); },
         &MainWindow::scrollView2, [&](MainController &m) { return templates(m.effectViewList()); }},
        {"EffectViewList-many",
         [this](MainController &m) {
             openClipWithEffects(m, kManyEffects);
             m.effectViewList()->reloadSelectView(1);  // its buttons show
         },
         &MainWindow::scrollView2, [&](MainController &m) { return templates(m.effectViewList()); }},
        {"VideoTableView", [](MainController &m) { m.videosButtonClick(); }, &MainWindow::scrollView,
         [&](MainController &) { return media(mediaimport::kVideo); }},
        {"AudioTableView", [](MainController &m) { m.audioButtonClick(); }, &MainWindow::scrollView,
         [&](MainController &) { return media(mediaimport::kAudio); }},
        {"ImageTableView", [](MainController &m) { m.imagesButtonClick(); }, &MainWindow::scrollView,
         [&](MainController &) { return media(mediaimport::kPicture); }},
        {"TransitionListView", [](MainController &m) { m.videoTransitionButtonClick(); },
         &MainWindow::videoTransitionScrollView,
         [](MainController &m) { return cellsOf(m.transitionListView()->imageArray()); }},
    };
    for (const ListCase &k : cases) {
        SCOPED_TRACE(k.name);
        k.show(c);
        QCoreApplication::processEvents();
        VRXScrollView *view = w.*k.area;
        ASSERT_TRUE(view->isVisible());
        auto *area = view->findChild<QScrollArea *>();
        ASSERT_NE(area, nullptr);
        const QList<QWidget *> cells = k.cells(c);
        ASSERT_GE(cells.size(), 2);
        // Cells placed while their list shows slide to their places.
        EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
            QCoreApplication::processEvents();
            return std::none_of(cells.begin(), cells.end(), [](const QWidget *cell) {
                return cell->findChild<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
            });
        }));
        QWidget *list = cells.first()->parentWidget();
        ASSERT_EQ(area->widget(), list) << "the list is the document the scroll view shows";

        const QImage shot = w.window->grab().toImage();
        EXPECT_TRUE(shot.copy(testsupport::PlaceIn(w.window, view).adjusted(-8, -8, 8, 8))
                        .save(QDir(QStringLiteral(CUTDESK_SCREENSHOT_DIR))
                                  .filePath(QStringLiteral("grid-%1.png").arg(QLatin1String(k.name)))));
        // Each problem once, with the cells that have it.
        QMap<QString, QList<qsizetype>> found;
        for (qsizetype i = 0; i < cells.size(); ++i)
            for (const QString &problem : problemsInside(cells[i]) + problemsInList(area, cells, i))
                if (!found[problem].contains(i))
                    found[problem].append(i);
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            ADD_FAILURE() << it.key().toStdString() << ": " << it.value().size() << " of " << cells.size()
                          << " cells, the first " << it.value().first();
    }
}

}  // namespace
