// Speed of every shipped profile that writes pictures: one 1920x1080 30 fps
// clip with sound on the timeline, exported with each profile's container,
// encoders, default bit rates and sound settings at 1920x1080 30 fps. The
// profiles take turns (one export of each per run), and the benchmark prints
// each export's seconds, times real time and CPU seconds (all processes),
// then per profile the median and the per-run figures, with the machine's
// load average before and after.
//
// With --ffmpeg, each export is followed by the ffmpeg tool converting the
// clip with the same container, encoders, encoder options, bit rates and
// sound settings (the encoder's floor on this machine at this moment), and
// the summary adds its median and the per-run ratios ours / ffmpeg: on a
// busy machine those ratios are the figures to compare.
//
// Usage: profile_bench PROFILE-FOLDER [--runs N] [--seconds S] [--work DIR]
//                      [--only TEXT] [--ffmpeg]
//   (defaults: 5 runs of a 10 s clip in a fresh folder under /tmp, removed
//   after; --only: the profiles whose name contains TEXT). PROFILE-FOLDER:
//   e.g. build/out/Resources/profile.
#include <QGuiApplication>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EncoderTuning.h"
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

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// User and system seconds of the children still running (or not yet
// collected), from /proc. The engine collects its helpers when it likes, so an
// export's decoders may end during the next run.
double RunningChildrenSeconds() {
  const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
  double seconds = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream children(task.path() / "children");
    for (long pid = 0; children >> pid;) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      std::getline(stat, line);
      const size_t end = line.rfind(')');
      if (end == std::string::npos) continue;
      std::istringstream fields(line.substr(end + 2));
      std::string field;
      long user = 0, system = 0;
      for (int i = 3; i <= 15 && fields >> field; ++i) {  // fields 14 and 15: user and system ticks
        if (i == 14) user = std::atol(field.c_str());
        if (i == 15) system = std::atol(field.c_str());
      }
      seconds += static_cast<double>(user + system) / tick;
    }
  }
  return seconds;
}

// User and system seconds of this process and of all its children so far:
// the collected ones (getrusage) and the running ones (/proc). Differences
// between two calls are the CPU time of what ran between them, whichever
// run's helpers are collected when.
double CpuSeconds() {
  rusage self{}, children{};
  ::getrusage(RUSAGE_SELF, &self);
  ::getrusage(RUSAGE_CHILDREN, &children);
  return Seconds(self.ru_utime) + Seconds(self.ru_stime) + Seconds(children.ru_utime) + Seconds(children.ru_stime) +
         RunningChildrenSeconds();
}

// The ffmpeg tool's command converting `clip` to `out` as `options` export.
std::vector<std::string> FfmpegCommand(const std::string& clip, const std::string& out, const ConvertOpts& options) {
  const EncoderSettings& s = options.settings;
  std::vector<std::string> args = {"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", clip, "-map", "0:v:0",
                                   "-c:v", s.videoCodec, "-r", std::to_string(s.frameTimeDen)};
  for (const auto& [name, value] : EncoderSpeedOptions(s.videoCodec, s.width)) {
    args.push_back("-" + name);
    args.push_back(value);
  }
  if (s.videoBitRate > 0) args.insert(args.end(), {"-b:v", std::to_string(s.videoBitRate)});
  if (s.noAudio == 0) {
    args.insert(args.end(), {"-map", "0:a:0", "-c:a", s.audioCodec, "-ar", std::to_string(s.sampleRate), "-ac",
                             std::to_string(s.channels)});
    if (s.audioBitRate > 0) args.insert(args.end(), {"-b:a", std::to_string(s.audioBitRate)});
  }
  args.insert(args.end(), {"-f", s.format, out});
  return args;
}

struct ProfileRun {
  profilefile::ProfilePtr profile;
  std::vector<double> seconds;
  std::vector<double> ffmpegSeconds;  // with --ffmpeg, each run's
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: profile_bench PROFILE-FOLDER [--runs N] [--seconds S] [--work DIR] [--only TEXT] [--ffmpeg]\n");
    return 2;
  }
  const QString profileFolder = QString::fromLocal8Bit(argv[1]);
  int runs = 5, seconds = 10;
  std::string folder;
  QString only;
  bool ffmpeg = false;
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--ffmpeg") {
      ffmpeg = true;
      continue;
    }
    if (i + 1 >= argc) break;
    if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--seconds") seconds = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--work") folder = argv[i + 1];
    else if (option == "--only") only = QString::fromLocal8Bit(argv[i + 1]);
    ++i;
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
    if (p->hasVideo() && (only.isEmpty() || p->DisplayName.contains(only))) profiles.push_back({p, {}, {}});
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
      const double cpuBefore = CpuSeconds();
      const auto start = Clock::now();
      const int end = exportrun::ExportAndWait(options);
      const double took = std::chrono::duration<double>(Clock::now() - start).count();
      const bool ok = end >= 0 && std::filesystem::exists(out);
      std::printf("run %d  %-22s %-12s %6.2f s  %5.2fx real time  cpu %6.2f s%s\n", run,
                  p.DisplayName.toUtf8().constData(), DefaultValue(p, "vcodec").c_str(), took, seconds / took,
                  CpuSeconds() - cpuBefore, ok ? "" : "  (FAILED)");
      std::fflush(stdout);
      if (ok) entry.seconds.push_back(took);
      if (!ffmpeg) continue;
      const std::string theirs = folder + "/ffmpeg." + p.ExtName.toStdString();
      const double theirCpuBefore = CpuSeconds();
      const auto theirStart = Clock::now();
      const bool theirOk = exportrun::RunTool(FfmpegCommand(clip, theirs, options));
      const double theirTook = std::chrono::duration<double>(Clock::now() - theirStart).count();
      std::printf("run %d  %-22s %-12s %6.2f s  %5.2fx real time  cpu %6.2f s  (ffmpeg)%s\n", run,
                  p.DisplayName.toUtf8().constData(), DefaultValue(p, "vcodec").c_str(), theirTook,
                  seconds / theirTook, CpuSeconds() - theirCpuBefore, theirOk ? "" : "  (FAILED)");
      std::fflush(stdout);
      if (ok && theirOk) entry.ffmpegSeconds.push_back(theirTook);
      else if (ok) entry.seconds.pop_back();  // only runs both finished are compared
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
  if (ffmpeg) {
    std::printf("\n%-22s %-12s %9s %9s  per run (ours / ffmpeg, time)\n", "profile", "encoder", "ffmpeg", "ratio");
    for (const ProfileRun& entry : profiles) {
      std::vector<double> ratios;
      for (size_t i = 0; i < entry.seconds.size() && i < entry.ffmpegSeconds.size(); ++i)
        ratios.push_back(entry.seconds[i] / entry.ffmpegSeconds[i]);
      const double median = Median(entry.ffmpegSeconds);
      std::printf("%-22s %-12s %8.2fx %9.2f ", entry.profile->DisplayName.toUtf8().constData(),
                  DefaultValue(*entry.profile, "vcodec").c_str(), median > 0 ? seconds / median : 0.0,
                  Median(ratios));
      for (double r : ratios) std::printf(" %.2f", r);
      std::printf("\n");
    }
  }
  CutEngineDestory();
  if (ownFolder) std::filesystem::remove_all(folder);
  return 0;
}
