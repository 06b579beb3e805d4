// Opening large projects: projects of 250, 1000 and 2000 clips (each clip on
// the main row with its thumbnail, an effect and a crop, and an entry in the
// video list) saved by the project's own writer, then opened; and an
// archive holding one list of 100 000 references to one string. Prints the
// file size and the best of a few savings and openings for each.
//
// Usage: project_bench [work folder]  (default: a fresh folder under /tmp)
#include "ProjectFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClipCounts[] = {250, 1000, 2000};
constexpr int kRuns = 3;  // savings and openings per file, the best is printed
constexpr int kSharedReferences = 100000;  // references to one string

// One list of values, the shape of the array-of-references case.
struct SharedStrings : keyedarchive::Archivable {
    static inline const QString kClassName = QStringLiteral("SharedStrings");
    QString className() const override { return kClassName; }
    keyedarchive::Value list;
    void encodeWithCoder(keyedarchive::Encoder &coder) const override { coder.encodeValue("list", list); }
    void initWithCoder(keyedarchive::Decoder &coder) override { list = coder.decodeValue("list"); }
};

// The best time of a few runs of step, -1 when a run fails.
template <class Step>
double bestMilliseconds(Step step)
{
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = Clock::now();
        if (!step()) {
            std::printf("  failed\n");
            return -1;
        }
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return best;
}

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);

    std::printf("%-34s %12s %12s %12s\n", "file", "bytes", "save ms", "open ms");
    for (int clips : kClipCounts) {
        const QString path = QStringLiteral("%1/clips%2.QXProj").arg(folder).arg(clips);
        const auto project = makeProjectOfClips(clips);
        const double saveMs = bestMilliseconds([&] { return saveProjectFile(*project, path); });
        if (saveMs < 0)
            return 1;
        const double ms = bestMilliseconds([&] {
            auto project = openProjectFile(path);
            return project && int(project->videoAViewsInfo.size()) == clips;
        });
        std::printf("%-34s %12lld %12.1f %12.1f\n", qPrintable(QStringLiteral("project of %1 clips").arg(clips)),
                    static_cast<long long>(QFileInfo(path).size()), saveMs, ms);
    }

    keyedarchive::registerClass<SharedStrings>();
    SharedStrings shared;
    auto &list = shared.list.v.emplace<keyedarchive::ValueArray>();
    list.assign(kSharedReferences, keyedarchive::Value{QStringLiteral("one string, many references")});
    const QByteArray data = keyedarchive::archivedDataWithRootObject(&shared);
    const double ms = bestMilliseconds([&] {
        auto read = keyedarchive::unarchiveObjectOfClass<SharedStrings>(data);
        auto *array = read ? std::get_if<keyedarchive::ValueArray>(&read->list.v) : nullptr;
        return array && int(array->size()) == kSharedReferences;
    });
    std::printf("%-34s %12lld %12s %12.1f\n", "100000 references to one string",
                static_cast<long long>(data.size()), "", ms);
    return 0;
}
