// The main window's player over the recording converter layer: the player
// made at start-up, selection, play, pause, stop and the end, snapshots with
// their numbers, the trim handles' burst leading to one seek, the crop
// read-back, the zoom choice and its data source, and the quit on closing
// the window.
#include "AlertPanel.h"
#include "ComboboxController.h"
#include "ComboboxItemInfo.h"
#include "FakeReelshift.h"
#include "KstMainWindow.h"
#include "MainFormController.h"
#include "MainFormFixture.h"
#include "NotificationCenter.h"
#include "OutlineViewController.h"
#include "PlayVideo.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImageReader>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

using fakereelshift::FakeReelshift;

FakeReelshift &fake()
{
    return FakeReelshift::Instance();
}

// Runs the event loop until `done` holds or two seconds have passed.
template <class Done>
bool runUntil(Done done)
{
    QDeadlineTimer deadline(2000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class MainFormPreview : public MainWindowFixture {
protected:
    void SetUp() override
    {
        fake().Reset();
        MainWindowFixture::SetUp();
    }

    // Files the recording layer probes as 10-second clips with a picture.
    void addClips(const QStringList &names)
    {
        QList<QUrl> urls;
        for (const QString &name : names) {
            const QString path = home_.filePath("media/" + name);
            fake().SetClip(path.toStdString(), 10000000);
            urls << QUrl::fromLocalFile(path);
        }
        fake().duration = 10000000;
        controller_->addFiles(urls);
    }
    NodeInfoPtr node(int row) { return OutlineViewController::rootNode()->getChildNode().at(row); }
    // Takes a snapshot and waits for its end: whether it was written (none
    // when it was not begun or did not end); the alerts it gave are added to
    // `alerts`.
    std::optional<bool> snapshot(QStringList *alerts = nullptr)
    {
        std::optional<bool> written;
        const QMetaObject::Connection taken = QObject::connect(controller_.get(), &MainFormController::photoTaken,
                                                               [&](bool ok) { written = ok; });
        AlertPanel::setAnswerer([&](const AlertPanel::Alert &a) {
            if (alerts)
                *alerts << a.messageText + ": " + a.informativeText;
            return 0;
        });
        if (controller_->takeFilePhoto())
            runUntil([&] { return written.has_value(); });
        AlertPanel::setAnswerer({});
        QObject::disconnect(taken);
        return written;
    }
    static void post(const QString &name, int seconds)
    {
        notifications::NotificationCenter::defaultCenter().postNotification(name, QVariant(seconds));
    }
};

// The value cell of the properties row with this label, empty without one.
QString propertyRow(const KstMainWindow &form, const QString &label)
{
    QAbstractItemModel *rows = form.tblvProperties->model();
    for (int row = 0; rows != nullptr && row < rows->rowCount(); ++row)
        if (rows->index(row, 0).data().toString() == label)
            return rows->index(row, 1).data().toString();
    return {};
}

TEST_F(MainFormPreview, StartUpMakesThePlayerOverThePlayerViews)
{
    PlayVideoAction *player = MainFormController::videoAction2();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->delegate(), controller_.get());
    EXPECT_EQ(player->playSlider(), w().playProgressSlider);
    EXPECT_EQ(player->videoView(), w().imgvPlayer);
    EXPECT_EQ(player->effectView(), w().imgvCroper);
    EXPECT_EQ(MainFormController::isPlaying, 3);
    EXPECT_TRUE(fake().CallTexts().empty());
}

TEST_F(MainFormPreview, SelectionPlayPauseStopAndTheEnd)
{
    addClips({"a.mp4", "b.mp4"});
    // The add selects the last row, which starts its preview.
    ASSERT_EQ(fake().Count("Reelshift_Render"), 1);
    EXPECT_STREQ(fake().Items()[0].m_FileName, home_.filePath("media/b.mp4").toUtf8().constData());
    EXPECT_EQ(MainFormController::isPlaying, 0);
    EXPECT_TRUE(MainFormController::videoAction2()->isPlaying());

    fake().ClearCalls();
    w().btMainPause->click();
    EXPECT_EQ(MainFormController::isPlaying, 1);
    w().btMainPlay->click();
    EXPECT_EQ(MainFormController::isPlaying, 0);
    EXPECT_EQ(fake().CallNames(), (std::vector<std::string>{"Reelshift_IsEnd", "Reelshift_Pause", "Reelshift_Resume"}));

    // Another row: the preview stops and the new file's starts.
    fake().ClearCalls();
    w().otlvMain->selectRow(0);
    EXPECT_EQ(fake().CallNames(), (std::vector<std::string>{"Reelshift_Abort", "Reelshift_Destory",
                                                            "Reelshift_Render_SetCrop", "Reelshift_Render",
                                                            "Reelshift_SetReadCropDataFunction",
                                                            "Reelshift_GetDuration"}));
    EXPECT_STREQ(fake().Items()[0].m_FileName, home_.filePath("media/a.mp4").toUtf8().constData());

    w().btMainStop->click();
    EXPECT_EQ(MainFormController::isPlaying, 2);
    EXPECT_FALSE(w().imgvPlayerBackground->isVisibleTo(w().window));

    // The layer's end stops as the stop button does.
    w().btMainPlay->click();
    EXPECT_EQ(MainFormController::isPlaying, 0);
    fake().running = 0;
    MainFormController::videoAction2()->getVideoCurrentTime();
    EXPECT_EQ(MainFormController::isPlaying, 2);
    EXPECT_FALSE(MainFormController::videoAction2()->isPlaying());
}

// The preview starts over at its end; while the window is minimised or
// hidden it waits, and it plays on when the window is back. A preview the
// person paused, or stopped meanwhile, stays as it is.
TEST_F(MainFormPreview, ThePreviewWaitsWhileTheWindowIsMinimisedOrHidden)
{
    VRXWindow *window = w().window;
    window->show();
    addClips({"a.mp4"});
    ASSERT_EQ(MainFormController::isPlaying, 0);
    const struct {
        const char *how;
        std::function<void()> away, back;
    } cases[] = {
        {"minimised", [&] { window->showMinimized(); }, [&] { window->showNormal(); }},
        {"hidden", [&] { window->hide(); }, [&] { window->show(); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.how);
        fake().ClearCalls();
        k.away();
        EXPECT_EQ(MainFormController::isPlaying, 1);
        EXPECT_EQ(fake().Count("Reelshift_Pause"), 1);
        k.back();
        EXPECT_EQ(MainFormController::isPlaying, 0);
        EXPECT_EQ(fake().Count("Reelshift_Resume"), 1);

        // Paused by the person: away and back leave it paused.
        w().btMainPause->click();
        fake().ClearCalls();
        k.away();
        k.back();
        EXPECT_EQ(MainFormController::isPlaying, 1);
        EXPECT_EQ(fake().Count("Reelshift_Resume"), 0);
        w().btMainPlay->click();

        // Stopped while away: it stays stopped.
        k.away();
        w().btMainStop->click();
        k.back();
        EXPECT_EQ(MainFormController::isPlaying, 2);
        w().btMainPlay->click();
        ASSERT_EQ(MainFormController::isPlaying, 0);
    }
}

TEST_F(MainFormPreview, RemovingARowStartsOnePreviewOfTheFileNowSelected)
{
    const struct {
        int removed;
        int selectedAfter;
        const char *previewed;
    } cases[] = {{1, 1, "c.mp4"}, {2, 1, "b.mp4"}, {0, 0, "b.mp4"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.removed);
        controller_->clearAll();
        addClips({"a.mp4", "b.mp4", "c.mp4"});
        w().otlvMain->selectRow(c.removed);
        fake().ClearCalls();
        controller_->removeOneFile();
        ASSERT_EQ(w().otlvMain->numberOfRows(), 2);
        EXPECT_EQ(w().otlvMain->selectedRow(), c.selectedAfter);
        EXPECT_EQ(fake().Count("Reelshift_Render"), 1);
        EXPECT_STREQ(fake().Items()[0].m_FileName, home_.filePath(QStringLiteral("media/") + c.previewed).toUtf8().constData());
        EXPECT_EQ(MainFormController::isPlaying, 0);
    }
}

TEST_F(MainFormPreview, Snapshots)
{
    addClips({"a.mp4"});
    fake().SetFrame(fakereelshift::Frame{4, 2, std::vector<unsigned char>(4 * 2 * 4, 0x80)});
    const QString folder = home_.filePath("pictures/deep/snaps");  // made with its parents
    UIAction::photoOutputPath = folder;
    struct Case {
        const char *format;
        int index;
        bool frame;
        bool written;
        const char *file;
        QByteArray type;
        int next;
    } cases[] = {
        {"png", 7, true, true, "00007.png", "png", 8},
        {"jpg", 3, true, true, "00003.jpg", "jpeg", 4},
        {"bmp", 1, true, true, "00001.bmp", "bmp", 2},
        {"tif", 20, true, true, "00020.tif", "bmp", 21},
        {"png", 30, false, false, nullptr, {}, 30},  // no frame keeps the number
        {"png", 7, true, true, "00008.png", "png", 9},  // 00007.png exists: never replaced
    };
    for (const Case &c : cases) {
        fake().SetFrame(c.frame ? std::optional(fakereelshift::Frame{4, 2, std::vector<unsigned char>(32, 0x80)})
                                : std::nullopt);
        UIAction::photoOutputFormat = c.format;
        UIAction::kImageIndex = c.index;
        QSettings().setValue("imageIndex", c.index);
        EXPECT_EQ(snapshot(), std::optional(c.written)) << c.format << c.index;
        EXPECT_EQ(UIAction::kImageIndex, c.next) << c.format << c.index;
        EXPECT_EQ(QSettings().value("imageIndex").toInt(), c.next) << c.format << c.index;
        if (c.file) {
            QImageReader reader(folder + "/" + c.file);
            reader.setDecideFormatFromContent(true);
            EXPECT_EQ(reader.format(), c.type) << c.file;
            EXPECT_EQ(reader.read().size(), QSize(4, 2)) << c.file;
        }
    }
    // A photo "folder" that is a regular file: nothing written, the number kept.
    UIAction::photoOutputPath = home_.filePath("plain");
    QFile plain(UIAction::photoOutputPath);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    UIAction::kImageIndex = 5;
    QStringList alerts;
    EXPECT_EQ(snapshot(&alerts), std::optional(false));
    EXPECT_EQ(UIAction::kImageIndex, 5);
    EXPECT_EQ(alerts.size(), 0) << alerts.join("\n").toStdString();
}

// A snapshot's picture is decoded apart from the window, which goes on
// answering meanwhile (the layer's decoder held here, as on a busy machine);
// a snapshot without a picture ends as failed, and none is written in its
// place.
TEST_F(MainFormPreview, SnapshotsNeverHoldTheWindowAndAFailureWritesNothing)
{
    addClips({"a.mp4"});
    UIAction::photoOutputPath = home_.filePath("snaps");
    UIAction::photoOutputFormat = "png";
    struct Case {
        const char *what;
        bool frame;
        bool written;
        int alerts;
    } cases[] = {
        {"a picture", true, true, 0},
        {"no picture (the decoder gave none)", false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fake().SetFrame(c.frame ? std::optional(fakereelshift::Frame{4, 2, std::vector<unsigned char>(32, 0x80)})
                                : std::nullopt);
        UIAction::kImageIndex = 40;
        fake().HoldDecoding(true);
        std::optional<bool> written;
        const QMetaObject::Connection taken = QObject::connect(controller_.get(), &MainFormController::photoTaken,
                                                               [&](bool ok) { written = ok; });
        QStringList alerts;
        AlertPanel::setAnswerer([&](const AlertPanel::Alert &a) {
            alerts << a.messageText;
            return 0;
        });
        ASSERT_TRUE(controller_->takeFilePhoto());
        // Back at once: the decoding waits on its own thread, and the
        // window's events run.
        EXPECT_TRUE(runUntil([] { return fake().DecodingsWaiting() == 1; }));
        bool answered = false;
        QTimer::singleShot(0, [&] { answered = true; });
        EXPECT_TRUE(runUntil([&] { return answered; }));
        EXPECT_FALSE(written.has_value());
        fake().HoldDecoding(false);
        EXPECT_TRUE(runUntil([&] { return written.has_value(); }));
        EXPECT_EQ(written, std::optional(c.written));
        EXPECT_EQ(UIAction::kImageIndex, c.written ? 41 : 40);
        EXPECT_EQ(QFile::exists(home_.filePath("snaps/00040.png")), c.written);
        EXPECT_EQ(alerts.size(), c.alerts) << alerts.join("\n").toStdString();
        EXPECT_EQ(fake().DecodingWaitsRunOut(), 0) << "the window waited for the decoder";
        AlertPanel::setAnswerer({});
        QObject::disconnect(taken);
        QFile::remove(home_.filePath("snaps/00040.png"));
    }
}

TEST_F(MainFormPreview, TrimBurstLeadsToOneSeekToTheLastTime)
{
    post("StartTimeChange", 4);  // an empty tree ignores trims
    QCoreApplication::processEvents();
    EXPECT_EQ(controller_->lastTrimTime(), 0);

    addClips({"a.mp4"});
    fake().ClearCalls();
    for (int second = 1; second <= 6; ++second)
        post("StartTimeChange", second);
    QCoreApplication::processEvents();
    EXPECT_EQ(node(0)->trimSettingInfo()->startTime(), 6);
    EXPECT_EQ(fake().Count("Reelshift_RenderSeek"), 0);  // not before the handle rests
    ASSERT_TRUE(runUntil([] { return fake().Count("Reelshift_RenderSeek") > 0; }));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    EXPECT_EQ(fake().Count("Reelshift_RenderSeek"), 1);
    EXPECT_EQ(fake().CallTexts().back(), "Reelshift_RenderSeek(6000000)");

    fake().ClearCalls();
    post("EndTimeChange", 9);
    post("EndTimeChange", 8);
    ASSERT_TRUE(runUntil([] { return fake().Count("Reelshift_RenderSeek") > 0; }));
    EXPECT_EQ(node(0)->trimSettingInfo()->endTime(), 8);
    EXPECT_EQ(fake().CallTexts().back(), "Reelshift_RenderSeek(8000000)");
}

TEST_F(MainFormPreview, AMovedTrimHandleShowsInItsPropertiesRowAndTheTreeAtOnce)
{
    addClips({"a.mp4", "b.mp4"});
    w().otlvMain->selectRow(0);
    QSignalSpy treeRows(w().otlvMain->model(), &QAbstractItemModel::dataChanged);
    const struct {
        VRXTrimBotton *handle;
        int seconds;
        const char *row;
        const char *text;
        const char *trimLength;
    } moves[] = {
        {w().btTrimLeft, 4, "Start Time", "00:00:04", "00:00:06"},
        {w().btTrimRight, 7, "End Time", "00:00:07", "00:00:03"},
    };
    for (const auto &m : moves) {
        SCOPED_TRACE(m.row);
        treeRows.clear();
        m.handle->setAccessibleValue(m.seconds);  // a move by the user, as a drag makes
        QCoreApplication::processEvents();
        EXPECT_EQ(propertyRow(w(), m.row), m.text);
        // The tree's row is told its trimmed length changed, so it shows it.
        ASSERT_FALSE(treeRows.isEmpty());
        const QModelIndex first = treeRows.last().at(0).value<QModelIndex>();
        const QModelIndex last = treeRows.last().at(1).value<QModelIndex>();
        EXPECT_EQ(first.row(), 0);
        EXPECT_LE(first.column(), 3);
        EXPECT_GE(last.column(), 3);
        EXPECT_EQ(w().otlvMain->model()->index(0, 3).data().toString(), m.trimLength);
    }
}

TEST_F(MainFormPreview, TypedTrimTimesAndOutputFolderTakeEffectOnReturnOrLeavingTheField)
{
    addClips({"a.mp4"});
    struct Case {
        VRXTextField *field;
        const char *typed;
        const char *shown;
        int start, end;
    } cases[] = {
        {w().txfldTrimStart, "00:00:03", "00:00:03", 3, 10},
        {w().txfldTrimStart, "2", "00:00:02", 2, 10},      // plain seconds
        {w().txfldTrimEnd, "0:08", "00:00:08", 2, 8},       // minutes and seconds
        {w().txfldTrimEnd, "99", "00:00:10", 2, 10},        // past the length: the length
        {w().txfldTrimStart, "12", "00:00:10", 10, 10},     // past the end: the end
        {w().txfldTrimStart, "1:75", "00:00:10", 10, 10},   // no time: unchanged
        {w().txfldTrimStart, "soon", "00:00:10", 10, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        fake().ClearCalls();
        c.field->selectAll();
        QTest::keyClicks(c.field, QString::fromLatin1(c.typed));
        QTest::keyClick(c.field, Qt::Key_Return);
        EXPECT_EQ(c.field->text(), c.shown);
        EXPECT_EQ(node(0)->trimSettingInfo()->startTime(), c.start);
        EXPECT_EQ(node(0)->trimSettingInfo()->endTime(), c.end);
        EXPECT_EQ(w().btTrimLeft->intValue(), c.start);
        EXPECT_EQ(w().btTrimRight->intValue(), c.end);
        EXPECT_EQ(propertyRow(w(), "Start Time"), UIAction::timeFormatBySecond(c.start));
        EXPECT_EQ(propertyRow(w(), "End Time"), UIAction::timeFormatBySecond(c.end));
    }
    // The trimmed length is computed, not typed.
    EXPECT_TRUE(w().txfldTrimEncoding->isReadOnly());

    // A typed output folder is the one a conversion and Open use.
    const QString typed = home_.filePath("typed/out");
    w().txtfldOutputPath->selectAll();
    QTest::keyClicks(w().txtfldOutputPath, typed + "/");
    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w().txtfldOutputPath, &leaving);
    EXPECT_EQ(UIAction::kDefOutputPath, typed);
    EXPECT_EQ(w().txtfldOutputPath->text(), typed);
    // Something that is no folder's full path is refused and the field shows the folder.
    QStringList alerts;
    AlertPanel::setAnswerer([&](const AlertPanel::Alert &a) {
        alerts << a.messageText;
        return 0;
    });
    for (const QString &bad : {QStringLiteral("relative/out"), QStringLiteral("")}) {
        w().txtfldOutputPath->selectAll();
        QTest::keyClicks(w().txtfldOutputPath, bad);
        if (bad.isEmpty())
            QTest::keyClick(w().txtfldOutputPath, Qt::Key_Backspace);
        QTest::keyClick(w().txtfldOutputPath, Qt::Key_Return);
        EXPECT_EQ(UIAction::kDefOutputPath, typed) << bad.toStdString();
        EXPECT_EQ(w().txtfldOutputPath->text(), typed) << bad.toStdString();
    }
    AlertPanel::setAnswerer({});
    EXPECT_EQ(alerts.size(), 2);
}

TEST_F(MainFormPreview, DraggedCropComesBackIntoTheSelectedNode)
{
    addClips({"a.mp4", "b.mp4"});
    reelshift::MediaItem &item = fake().Items()[0];
    item.m_cropX = 10;
    item.m_cropY = 12;
    item.m_cropW = 30;
    item.m_cropH = 20;
    ASSERT_TRUE(fake().FireCropFromThread());
    ASSERT_TRUE(runUntil([this] { return node(1)->cropSettingInfo()->x() == 10; }));
    EXPECT_EQ(node(1)->cropSettingInfo()->h(), 20);
    EXPECT_EQ(node(0)->cropSettingInfo()->x(), 0);
    // The crop panel and the crop rows show the dragged margins.
    EXPECT_EQ(w().txfldCropLeft->text(), "10");
    EXPECT_EQ(w().txfldCropTop->text(), "12");
    EXPECT_EQ(propertyRow(w(), "CropLeft"), "10");
    EXPECT_EQ(propertyRow(w(), "CropTop"), "12");
}

TEST_F(MainFormPreview, ZoomChoiceReachesTheNodeAndThePreview)
{
    auto table = std::make_shared<InfoTable>();
    const QStringList labels = {"Original", "16:9", "4:3", "Full Screen"};
    for (int i = 0; i < labels.size(); ++i)
        table->addInfo(std::make_shared<ComboboxItemInfo>(labels[i], i));
    UIInfoDB::getInstance().addTable("winKstMain.cmbZoom", table);
    w().cmbZoom->reloadData();
    addClips({"a.mp4"});

    struct Case {
        int index;
        int zoom;
    } cases[] = {{2, 2}, {3, 3}, {0, 0}};
    for (const Case &c : cases) {
        w().cmbZoom->selectItemAtIndex(c.index);
        EXPECT_EQ(node(0)->cropSettingInfo()->zoom(), c.zoom) << c.index;
        EXPECT_EQ(MainFormController::videoAction2()->bridge().item(0).m_ViewType, c.zoom) << c.index;
    }

    // The data source answers from the same table, by the combo's name.
    EXPECT_EQ(ComboboxController::numberOfItemsInComboBox(w().cmbZoom), 4);
    EXPECT_EQ(ComboboxController::objectValueForItemAtIndex(w().cmbZoom, 2), "4:3");
    EXPECT_EQ(ComboboxController::objectValueForItemAtIndex(w().cmbZoom, 9), "");
    EXPECT_EQ(ComboboxController::indexOfItemWithStringValue(w().cmbZoom, "4:3"), 2);
    EXPECT_EQ(ComboboxController::indexOfItemWithStringValue(w().cmbZoom, "5:4"), -1);
    QComboBox unnamed;
    EXPECT_EQ(ComboboxController::numberOfItemsInComboBox(&unnamed), 0);
    EXPECT_EQ(ComboboxController::objectValueForItemAtIndex(&unnamed, 0), "");
    UIInfoDB::getInstance().addTable("winKstMain.cmbZoom", nullptr);
}

TEST_F(MainFormPreview, ClosingTheWindowQuitsAndWritesTheSettings)
{
    UIAction::photoOutputFormat = "bmp";
    QFile::remove(SettingsFile::configPath());
    w().window->show();
    bool quitByClose = false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { quitByClose = true; });
    QTimer::singleShot(0, w().window, [this] { w().window->close(); });
    QTimer fallback;  // ends a loop the close did not end
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    fallback.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(quitByClose);
    EXPECT_TRUE(userCopy().contains("<photooutputformat>bmp</photooutputformat>")) << userCopy().toStdString();
}

// The edit panels reach the running preview and the properties table of the
// real window, not only recorders.
TEST_F(MainFormPreview, PanelEditsReachThePreviewAndThePropertiesRows)
{
    addClips({"a.mp4"});  // selected, its preview running
    w().sldBrightness->setValue(50);
    controller_->brightnessChange(w().sldBrightness);
    EXPECT_EQ(node(0)->effectSettingInfo()->brightness(), 50);
    EXPECT_EQ(MainFormController::videoAction2()->bridge().item(0).m_brightness, 50);
    EXPECT_EQ(propertyRow(w(), "Brightness"), "50");
}

}  // namespace
