// Opening projects in the Pro editor, through its main controller and the
// real engine (offscreen): the time from the open command to the rebuilt
// editor (lists, rows, engine project), which includes the load's fixed
// 0.1 s pause before the rebuild.
//
// The media, made once with the ffmpeg tool in the work folder: eight
// 1920x1080 30 fps clips of 10 s with stereo sound, four 4000x3000 photos
// and three 2-minute music files. The cases, one after the other in each
// run (so they alternate), each opened by a fresh editor:
//   media15        the 15 files in the lists and on the rows, never opened
//   media15-again  the same project as the editor saved it after opening
//   clips500       500 clips of two of the clips, never opened
//   clips2000      2000 clips over the 15 files (1000 on the main row, 500
//                  on the overlay row, 500 pieces of music), never opened
//   clips2000-again the same as the editor saved it
//   ROW-N          one long row, never opened: N clips (1024, 2000, 10000,
//                  100000) on ROW alone, "main" (clips of 5 s), "overlay"
//                  (clips of 5 s), "caption" (captions of 5 s) or "sound"
//                  (10 s pieces of the music), with the files in the lists;
//                  the rows of 100 000 are those of 10 000 copied ten times
//                  by long_rows.py (the archive writer takes long over them)
// Prints one line per run and case (with the alerts' first lines), then the
// medians.
//
// Usage: project_open_bench [--runs N] [--work DIR] [--media DIR]
//                           [--cases a,b,...]
// (default 5 runs, a fresh folder under /tmp, the media in its "media"; the
// default cases are the first five, --cases rows names the long rows).
// Run it from the build's output folder, which holds "ffdec" beside it;
// bench/project/open-side-by-side.py runs it on 8 and on 2 processors, and
// against an earlier build, in alternation.
#include "AlertPanel.h"
#include "CutDeskInfo.h"
#include "ImageInfo.h"
#include "MainController.h"
#include "SettingsFile.h"
#include "SuiteContract.h"
#include "TextInfo.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <sched.h>

namespace {

constexpr int kDefaultRuns = 5;
constexpr int kClips = 8, kPhotos = 4, kMusic = 3;
constexpr float kClipSeconds = 10, kPhotoSeconds = 5, kMusicSeconds = 120;
// The 2000 clips of the long project, over the rows: the engine takes at
// most 1024 items a line.
constexpr int kLongMain = 1000, kLongOverlay = 500, kLongSound = 500;
// The long rows: clips on one row alone (the engine holds 1024 a row).
constexpr int kRowLengths[] = {1024, 2000, 10000, 100000};
// Rows this long are copies of a shorter row, made by long_rows.py.
constexpr int kCopiedRows = 100000, kCopiedFrom = 10000;
constexpr float kCaptionSeconds = 5;
constexpr int kCaptionTemplate = 99000;
// A generous bound on one opening: a run that takes longer has failed.
constexpr qint64 kOpenLimitMs = 30 * 60 * 1000;

bool ffmpeg(const QStringList &arguments)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-hide_banner", "-loglevel", "error", "-y"} + arguments);
    return run.waitForFinished(-1) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

// One file made by ffmpeg, then copied under each of `names`.
bool makeCopies(const QString &folder, const QStringList &names, const QStringList &arguments)
{
    const QString first = folder + "/" + names.front();
    if (!QFileInfo(first).isFile() && !ffmpeg(arguments + QStringList{first + ".part.mkv"}))
        return false;
    if (!QFileInfo(first).isFile() && !QFile::rename(first + ".part.mkv", first))
        return false;
    for (const QString &name : names.mid(1))
        if (!QFileInfo(folder + "/" + name).isFile() && !QFile::copy(first, folder + "/" + name))
            return false;
    return true;
}

struct Media {
    QStringList clips, photos, music;
};

bool makeMedia(const QString &folder, Media &media)
{
    QStringList clips, photos, music;
    for (int i = 1; i <= kClips; ++i)
        clips << QStringLiteral("clip%1.mp4").arg(i);
    for (int i = 1; i <= kPhotos; ++i)
        photos << QStringLiteral("photo%1.jpg").arg(i);
    for (int i = 1; i <= kMusic; ++i)
        music << QStringLiteral("music%1.m4a").arg(i);
    const QString seconds = QString::number(kClipSeconds);
    const bool made =
        makeCopies(folder, clips,
                   {"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=" + seconds, "-f", "lavfi", "-i",
                    "sine=frequency=440:sample_rate=48000:duration=" + seconds, "-ac", "2", "-c:v", "libx264",
                    "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "30", "-c:a", "aac", "-b:a", "128k", "-f",
                    "mp4"}) &&
        makeCopies(folder, photos,
                   {"-f", "lavfi", "-i", "testsrc2=size=4000x3000:rate=1:duration=1", "-frames:v", "1", "-q:v", "3",
                    "-f", "image2", "-c:v", "mjpeg"}) &&
        makeCopies(folder, music,
                   {"-f", "lavfi", "-i",
                    "sine=frequency=330:sample_rate=44100:duration=" + QString::number(kMusicSeconds), "-ac", "2",
                    "-c:a", "aac", "-b:a", "160k", "-f", "ipod"});
    for (const QString &name : clips)
        media.clips << folder + "/" + name;
    for (const QString &name : photos)
        media.photos << folder + "/" + name;
    for (const QString &name : music)
        media.music << folder + "/" + name;
    return made;
}

std::shared_ptr<VideoInfo> entry(const QString &path)
{
    auto clip = std::make_shared<VideoInfo>();
    clip->videoPath = path;
    clip->videoName = QFileInfo(path).fileName();
    return clip;
}

std::shared_ptr<VRXtimeAxisDataInfo> record(const QString &path, int type, float start, float length)
{
    auto r = std::make_shared<VRXtimeAxisDataInfo>();
    r->type = type;
    std::shared_ptr<VideoInfo> clip = entry(path);
    if (type == VRXtimeAxisDataInfo::kPicture) {
        clip->fileInfo->frameWidth = 4000;
        clip->fileInfo->frameHeight = 3000;
    }
    r->idTag = clip;
    r->nameStr = clip->videoName;
    r->videoLen = length;
    r->currStartTime = start;
    r->currTimeLen = r->endTime = length;
    return r;
}

// Every file in its list; the main row takes `mainClips` clips over the
// clips (and photos when `withPhotos`) in turn, the overlay row `overlayClips`
// clips and the sound row `soundClips` pieces of the music, one after the
// other; without `soundClips` the music lies whole on the sound row.
std::shared_ptr<CutDeskInfo> project(const Media &media, const QStringList &listedClips, int mainClips,
                                     bool withPhotos, int overlayClips = 0, int soundClips = 0)
{
    auto made = std::make_shared<CutDeskInfo>();
    CutDeskInfo &p = *made;
    for (const QString &path : listedClips)
        p.videoData.push_back(entry(path));
    if (withPhotos) {
        for (const QString &path : media.photos) {
            auto picture = std::make_shared<ImageInfo>();
            picture->path = path;
            picture->nodeInfo = entry(path);
            p.imageData.push_back(picture);
        }
        for (const QString &path : media.music)
            p.audioData.push_back(entry(path));
    }
    QStringList main = listedClips;
    if (withPhotos)
        main += media.photos;
    float at = 0;
    for (int i = 0; i < mainClips; ++i) {
        const QString &path = main[i % main.size()];
        const bool photo = media.photos.contains(path);
        const float length = photo ? kPhotoSeconds : kClipSeconds / 2;
        p.videoAViewsInfo.push_back(
            record(path, photo ? VRXtimeAxisDataInfo::kPicture : VRXtimeAxisDataInfo::kVideo, at, length));
        at += length;
    }
    for (int i = 0; i < overlayClips; ++i) {
        auto r = record(listedClips[i % listedClips.size()], VRXtimeAxisDataInfo::kVideo, i * kClipSeconds / 2,
                        kClipSeconds / 2);
        r->videoInfo()->timeAxisLine = 1;
        p.videoBViewsInfo.push_back(r);
    }
    if (withPhotos && soundClips == 0) {
        for (int i = 0; i < media.music.size(); ++i)
            p.audioViewsInfo.push_back(
                record(media.music[i], VRXtimeAxisDataInfo::kAudio, i * kMusicSeconds, kMusicSeconds));
    }
    for (int i = 0; i < soundClips; ++i)
        p.audioViewsInfo.push_back(record(media.music[i % media.music.size()], VRXtimeAxisDataInfo::kAudio,
                                          i * kClipSeconds, kClipSeconds));
    return made;
}

// The rows of the long-row cases, by name.
enum class Row { Main, Overlay, Caption, Sound };
const std::pair<const char *, Row> kRows[] = {
    {"main", Row::Main}, {"overlay", Row::Overlay}, {"caption", Row::Caption}, {"sound", Row::Sound}};

// Every file in its list and `clips` clips on `row` alone, one after the
// other: the video clips in turn on a video row, captions on the caption
// row, 10 s pieces of the music on the sound row.
std::shared_ptr<CutDeskInfo> longRow(const Media &media, Row row, int clips)
{
    auto made = project(media, media.clips, 0, true, 0, 0);
    CutDeskInfo &p = *made;
    p.audioViewsInfo.clear();
    for (int i = 0; i < clips; ++i) {
        switch (row) {
        case Row::Main:
        case Row::Overlay: {
            auto r = record(media.clips[i % media.clips.size()], VRXtimeAxisDataInfo::kVideo, i * kClipSeconds / 2,
                            kClipSeconds / 2);
            if (row == Row::Overlay) {
                r->videoInfo()->timeAxisLine = 1;
                p.videoBViewsInfo.push_back(r);
            } else {
                p.videoAViewsInfo.push_back(r);
            }
            break;
        }
        case Row::Caption: {
            auto caption = std::make_shared<TextInfo>();
            caption->effectID = kCaptionTemplate;
            caption->context = QStringLiteral("Caption %1").arg(i + 1);
            auto r = std::make_shared<VRXtimeAxisDataInfo>();
            r->type = VRXtimeAxisDataInfo::kText;
            r->idTag = caption;
            r->nameStr = caption->context;
            r->currStartTime = i * kCaptionSeconds;
            r->currTimeLen = r->endTime = kCaptionSeconds;
            caption->timeAxisDataInfo = r;
            p.textViewsInfo.push_back(r);
            break;
        }
        case Row::Sound:
            p.audioViewsInfo.push_back(record(media.music[i % media.music.size()], VRXtimeAxisDataInfo::kAudio,
                                              i * kClipSeconds, kClipSeconds));
            break;
        }
    }
    return made;
}

template <class Check>
bool waitUntil(qint64 limitMs, Check check)
{
    QElapsedTimer clock;
    clock.start();
    while (!check()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Opening {
    double ms = -1;
    int alerts = 0;
    QString alertText;  // the first line of each alert's text
    size_t listed = 0;
    int onRows = 0;  // items on the four rows
};

// Opens `path` in a fresh editor; with `saveAs`, the editor then saves the
// project there (the "-again" cases open that file).
Opening open(const QString &path, const QString &saveAs)
{
    Opening opening;
    AlertPanel::setAnswerer([&](const AlertPanel::Alert &alert) {
        ++opening.alerts;
        opening.alertText += (opening.alertText.isEmpty() ? "" : " / ") +
                             (alert.messageText + " " + alert.informativeText).simplified().left(320);
        std::fprintf(stderr, "alert: %s | %s\n", qPrintable(alert.messageText), qPrintable(alert.informativeText));
        return 0;
    });
    MainController controller{SuiteLaunchArguments{}};
    controller.awakeFromNib();
    if (!waitUntil(10000, [&] { return controller.isTimeAxisReady(); }))
        return opening;
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    // A file refused by the load's check is done when the refusal is shown.
    if (!controller.getCutDeskInfo(path)) {
        opening.ms = opening.alerts > 0 ? double(clock.nsecsElapsed()) / 1e6 : -1;
        return opening;
    }
    if (!waitUntil(kOpenLimitMs, [&] { return controller.projectName() == path && !controller.isAddProject(); }))
        return opening;
    opening.ms = double(clock.nsecsElapsed()) / 1e6;
    opening.listed = controller.videosData().size() + controller.imagesData().size() + controller.audioData().size();
    for (const char *row : {"AxisVideo", "AxisVideoB", "AxisText", "AxisAudio"})
        opening.onRows += int(controller.timeRowData(QLatin1String(row)).size());
    if (!saveAs.isEmpty()) {
        controller.setProjectName(saveAs);
        controller.saveClick();
    }
    return opening;
}

int usableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? -1 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("CutDeskBench"));
    QCoreApplication::setApplicationName(QStringLiteral("CutDesk"));

    int runs = kDefaultRuns;
    QString work, mediaFolder;
    QStringList only;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--runs")
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == "--work")
            work = args[i + 1];
        else if (args[i] == "--media")
            mediaFolder = args[i + 1];
        else if (args[i] == "--cases")
            only = args[i + 1].split(',');
    }
    QTemporaryDir temporary;
    if (work.isEmpty())
        work = temporary.path();
    if (mediaFolder.isEmpty())
        mediaFolder = work + "/media";
    QDir().mkpath(work);
    QDir().mkpath(mediaFolder);
    SettingsFile::setResourceFolder(QStringLiteral(CUTDESK_PRO_RESOURCES));

    Media media;
    if (!makeMedia(mediaFolder, media)) {
        std::fprintf(stderr, "could not make the media with ffmpeg\n");
        return 1;
    }
    const QString media15 = work + "/media15.QXProj", clips500 = work + "/clips500.QXProj",
                  clips2000 = work + "/clips2000.QXProj";
    if (!saveProjectFile(*project(media, media.clips, kClips + kPhotos, true), media15) ||
        !saveProjectFile(*project(media, media.clips.mid(0, 2), 500, false), clips500) ||
        !saveProjectFile(*project(media, media.clips, kLongMain, true, kLongOverlay, kLongSound), clips2000)) {
        std::fprintf(stderr, "could not write the projects\n");
        return 1;
    }
    struct Case {
        QString name, path, saveAs;
    };
    const QString media15Again = work + "/media15-again.QXProj", clips2000Again = work + "/clips2000-again.QXProj";
    std::vector<Case> cases = {{"media15", media15, media15Again},
                               {"media15-again", media15Again, {}},
                               {"clips500", clips500, {}},
                               {"clips2000", clips2000, clips2000Again},
                               {"clips2000-again", clips2000Again, {}}};
    std::vector<Case> rowCases;
    for (const auto &[rowName, row] : kRows)
        for (int clips : kRowLengths) {
            const QString name = QStringLiteral("%1-%2").arg(QLatin1String(rowName)).arg(clips);
            rowCases.push_back({name, work + "/" + name + ".QXProj", {}});
        }
    if (!only.isEmpty()) {
        if (only.contains(QStringLiteral("rows")))
            only += [&] {
                QStringList names;
                for (const Case &c : rowCases)
                    names << c.name;
                return names;
            }();
        cases.insert(cases.end(), rowCases.begin(), rowCases.end());
        cases.erase(std::remove_if(cases.begin(), cases.end(), [&](const Case &c) { return !only.contains(c.name); }),
                    cases.end());
    }
    // The long rows' files, written once into the work folder.
    const auto rowFile = [&](const char *rowName, int clips) {
        return QStringLiteral("%1/%2-%3.QXProj").arg(work, QLatin1String(rowName)).arg(clips);
    };
    for (const auto &[rowName, row] : kRows)
        for (int clips : kRowLengths) {
            const QString file = rowFile(rowName, clips);
            const bool wanted = std::any_of(cases.begin(), cases.end(),
                                            [&](const Case &c) { return c.path == file; });
            if (!wanted || QFileInfo(file).isFile())
                continue;
            bool written = false;
            if (clips == kCopiedRows) {
                const QString from = rowFile(rowName, kCopiedFrom);
                written = (QFileInfo(from).isFile() || saveProjectFile(*longRow(media, row, kCopiedFrom), from)) &&
                          QProcess::execute(QStringLiteral("python3"),
                                            {QStringLiteral(CUTDESK_LONG_ROWS_SCRIPT), from, file,
                                             QString::number(kCopiedRows / kCopiedFrom)}) == 0;
            } else {
                written = saveProjectFile(*longRow(media, row, clips), file);
            }
            if (!written) {
                std::fprintf(stderr, "could not write %s\n", qPrintable(file));
                return 1;
            }
        }

    std::printf("processors usable: %d\n", usableProcessors());
    std::printf("%-4s %-16s %10s %8s %8s %7s  %s\n", "run", "case", "open ms", "listed", "on rows", "alerts",
                "alert texts");
    std::map<QString, std::vector<double>> times;
    for (int run = 1; run <= runs; ++run) {
        for (const Case &c : cases) {
            // An "-again" case needs the file its first open saved.
            if (!QFileInfo(c.path).isFile()) {
                std::printf("%-4d %-16s %10s\n", run, qPrintable(c.name), "no file");
                continue;
            }
            const Opening o = open(c.path, c.saveAs);
            std::printf("%-4d %-16s %10.0f %8zu %8d %7d  %s\n", run, qPrintable(c.name), o.ms, o.listed, o.onRows,
                        o.alerts, qPrintable(o.alertText));
            std::fflush(stdout);
            if (o.ms >= 0)
                times[c.name].push_back(o.ms);
        }
    }
    std::printf("\nmedians of %d runs\n", runs);
    for (const Case &c : cases)
        std::printf("%-16s %10.0f ms\n", qPrintable(c.name), median(times[c.name]));
    return 0;
}
