#pragma once
// The main window with its timeline wired, over the fake engine: clips the
// fake engine probes, list payloads and drops of them on the timeline's rows.
// Shared by the timeline tests.
#include "ShellFakeClips.h"
#include "ShellFixture.h"

#include "FakeEngine.h"
#include "ImageItemView.h"
#include "TableItemView.h"
#include "TestSupport.h"
#include "VideoInfo.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeParentView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>

class TimelineFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        fakeengine::FakeEngine::Instance().Reset();
    }

    void TearDown() override
    {
        fakeengine::FakeEngine::Instance().SetHook({});
        ShellFixture::TearDown();
    }

    // The set-up and the timeline's wiring 0.5 s later. The fake engine
    // then counts the items on the timeline's rows as its own, as the engine
    // holds what the rows show.
    MainController &startWithTimeline()
    {
        MainController &c = start();
        fakeengine::FakeEngine &engine = fakeengine::FakeEngine::Instance();
        engine.SetHook([&c, &engine](const fakeengine::Call &call) {
            if (call.name != "CutEngine_GetTimelineItemCount" || call.Int(0) != 0)
                return;
            qsizetype items = 0;
            for (const char *row : {"AxisVideo", "AxisVideoB", "AxisText", "AxisAudio"})
                items += c.timeRowData(QString::fromLatin1(row)).size();
            engine.QueueResult(call.name, items);
        });
        waitForTimeAxis(c);
        return c;
    }

    // A clip of `seconds` the fake engine probes (or not), in the list of
    // `kind` (1 video, 2 audio).
    std::shared_ptr<VideoInfo> clip(const QString &name, double seconds, bool probes = true)
    {
        const QString path = temp(name);
        if (probes) {
            writeFakeClip(path, seconds);
        } else {
            QFile out(path);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("data");
        }
        auto entry = std::make_shared<VideoInfo>();
        entry->videoPath = path;
        entry->videoName = name;
        entry->videoTime = seconds;
        return entry;
    }

    // The payload a drag of `entry` out of the list of `kind` carries.
    static void payload(MainController &c, int kind, const keyedarchive::ArchivablePtr &entry, QMimeData &data)
    {
        c.setSelectedButtonIndex(kind);
        TableItemView cell;
        cell.setNodeInfo(entry);
        c.initTableViewPB(&data, &cell);
    }

    // The payload a drag of a template (4 transition, 5 caption) carries.
    static void templatePayload(MainController &c, int kind, const QVariant &templateRecord, QMimeData &data)
    {
        c.setSelectedButtonIndex(kind);
        ImageItemView cell;
        cell.setNodeInfo(templateRecord);
        c.initVRXViewListPB(&data, &cell);
    }

    // Drags `data` over the row and lets it go at x (row points from the left).
    static bool drop(VRXtimeAxisView *row, const QMimeData &data, int x)
    {
        const QPoint at(x, row->height() / 2);
        const auto actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &enter);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &move);
        QDropEvent letGo(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &letGo);
        row->setDragend();  // the next drop need not wait for this one's end
        return letGo.isAccepted();
    }

    // Drops a clip of `seconds` out of the video list on the main row at x.
    bool placeClip(MainController &c, const QString &name, double seconds, int x, bool probes = true)
    {
        QMimeData data;
        payload(c, 1, clip(name, seconds, probes), data);
        return drop(c.timeParentView()->getVideoTimeView(), data, x);
    }

    static std::vector<fakeengine::Call> additions()
    {
        return fakeengine::FakeEngine::Instance().Calls("CutEngine_AddVideo");
    }
};
