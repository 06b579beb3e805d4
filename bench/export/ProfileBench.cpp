// Speed of every shipped profile that writes pictures: one 1920x1080 30 fps
// clip with sound on the timeline, exported with each profile's container,
// encoders, default bit rates and sound settings at 1920x1080 30 fps. The
// profiles take turns (one export of each per run), and the benchmark prints
// each export's seconds and times real time, then per profile the median and
// the per-run figures, with the machine's load average before and after.
//
// Usage: profile_bench PROFILE-FOLDER [--runs N] [--seconds S] [--work DIR]
//   (defaults: 5 runs of a 10 s clip in a fresh folder under /tmp, removed
//   after). PROFILE-FOLDER: e.g. build/out/Resources/profile.
#include <QGuiApplication>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ExportRun.h"
#include "ProfileFileReader.h"
#include "cutengine/ConvertOpts.h"
#include "cutengine/CutEngine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920, kHeight = 1080, kRate = 30;
constexpr int64_t kSecond = 1000000;

// The profile's default value of `key`, or its first one, or "".
std::string DefaultValue(const VRXProfileDataInfo& profile, const char* key) {
  const VRXProfileSub* sub = profile.sub(QString::fromLatin1(key));
  if (sub == nullptr) return {};
  const QStringList values = sub->values();
  const int index = sub->DefaultValue >= 0 && sub->DefaultValue < values.size() ? sub->DefaultValue : 0;
  return values.value(index).trimmed().toStdString();
}

int Number(const std::string& text) { return std::atoi(text.c_str()); }

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct ProfileRun {
  profilefile::ProfilePtr profile;
  std::vector<double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: profile_bench PROFILE-FOLDER [--runs N] [--seconds S] [--work DIR]\n");
    return 2;
  }
  const QString profileFolder = QString::fromLocal8Bit(argv[1]);
  int runs = 5, seconds = 10;
  std::string folder;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--seconds") seconds = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--work") folder = argv[i + 1];
  }
  const bool ownFolder = folder.empty();
  if (ownFolder) {
    char pattern[] = "/tmp/profile-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 1;
    folder = pattern;
  }
  std::filesystem::create_directories(folder);

  std::vector<ProfileRun> profiles;
  for (const profilefile::ProfilePtr& p : profilefile::readProfileFolder(profileFolder))
    if (p->hasVideo()) profiles.push_back({p, {}});
  if (profiles.empty()) {
    std::fprintf(stderr, "no profile with pictures in %s\n", argv[1]);
    return 1;
  }

  const std::string clip = folder + "/clip-1080p30.mp4";
  const std::string length = std::to_string(seconds);
  if (!std::filesystem::exists(clip) &&
      !exportrun::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                           "testsrc2=size=1920x1080:rate=30:duration=" + length, "-f", "lavfi", "-i",
                           "sine=frequency=440:sample_rate=48000:duration=" + length, "-c:v", "libx264", "-preset",
                           "veryfast", "-b:v", "8M", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", clip})) {
    std::fprintf(stderr, "cannot make %s with the ffmpeg tool\n", clip.c_str());
    return 1;
  }
  DECODER_INFO info{};
  if (CutEngine_GetMediaInfo(clip.c_str(), "", &info) != 0 ||
      CutEngine_AddVideo(clip.c_str(), &info, 0, 0, seconds * kSecond, 0, 0) <= 0) {
    std::fprintf(stderr, "cannot build the timeline\n");
    return 1;
  }

  std::printf("load average before: %s (%ld cores online)\n", LoadAverage().c_str(), sysconf(_SC_NPROCESSORS_ONLN));
  for (int run = 1; run <= runs; ++run) {
    for (ProfileRun& entry : profiles) {
      const VRXProfileDataInfo& p = *entry.profile;
      const std::string out = folder + "/out." + p.ExtName.toStdString();
      std::filesystem::remove(out);
      ConvertOpts options = exportrun::Options(out, p.Format.toUtf8().constData(),
                                               DefaultValue(p, "vcodec").c_str(), DefaultValue(p, "acodec").c_str(),
                                               kWidth, kHeight);
      EncoderSettings& s = options.settings;
      s.frameTimeDen = kRate;
      s.videoBitRate = Number(DefaultValue(p, "b"));
      if (p.hasAudio()) {
        s.audioBitRate = Number(DefaultValue(p, "ab"));
        s.sampleRate = Number(DefaultValue(p, "ar"));
        s.channels = Number(DefaultValue(p, "ac"));
      } else {
        s.noAudio = 1;
      }
      const auto start = Clock::now();
      const int end = exportrun::ExportAndWait(options);
      const double took = std::chrono::duration<double>(Clock::now() - start).count();
      const bool ok = end >= 0 && std::filesystem::exists(out);
      std::printf("run %d  %-22s %-12s %6.2f s  %5.2fx real time%s\n", run, p.DisplayName.toUtf8().constData(),
                  DefaultValue(p, "vcodec").c_str(), took, seconds / took, ok ? "" : "  (FAILED)");
      std::fflush(stdout);
      if (ok) entry.seconds.push_back(took);
    }
  }
  std::printf("load average after: %s\n\n", LoadAverage().c_str());
  std::printf("%-22s %-12s %8s %9s  per run (x real time)\n", "profile", "encoder", "median s", "x realtime");
  for (const ProfileRun& entry : profiles) {
    const double median = Median(entry.seconds);
    std::printf("%-22s %-12s %8.2f %9.2fx ", entry.profile->DisplayName.toUtf8().constData(),
                DefaultValue(*entry.profile, "vcodec").c_str(), median, median > 0 ? seconds / median : 0.0);
    for (double s : entry.seconds) std::printf(" %.2f", seconds / s);
    std::printf("\n");
  }
  CutEngineDestory();
  if (ownFolder) std::filesystem::remove_all(folder);
  return 0;
}
