/*
 * Records the engine's messages and gives the preview tests their media, pictures and sound
 * levels. Callback appends to one process-wide list under a lock; Count and WaitFor work on the
 * copies All makes, so messages may keep arriving from other threads meanwhile. The list outlives
 * a test, so Clear belongs before each one that counts.
 */
#include "PlayerSupport.h"

#include <QOpenGLWidget>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "cutengine/CutEngine.h"

namespace playertest {

namespace {
std::mutex g_lock;
std::vector<Message> g_messages;

// The result is one below the entries listed, so compare two readings instead of taking one as a
// total. A folder that can't be opened also gives -1.
int CountEntries(const char* dir) {
  DIR* d = ::opendir(dir);
  if (d == nullptr) return -1;
  int n = 0;
  while (dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') ++n;
  ::closedir(d);
  return n - 1;  // the listing's own descriptor or nothing; constant either way
}
}  // namespace

void Messages::Callback(int code, int argument) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_messages.push_back({code, argument, std::this_thread::get_id(), Clock::now()});
}

void Messages::Clear() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_messages.clear();
}

std::vector<Message> Messages::All() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_messages;
}

int Messages::Count(int code) {
  int n = 0;
  for (const Message& m : All()) n += m.code == code ? 1 : 0;
  return n;
}

// A message recorded earlier satisfies this at once.
bool Messages::WaitFor(int code, int ms) { return SpinUntil(ms, [code] { return Count(code) > 0; }); }

DECODER_INFO Probe(const std::string& fixture) {
  DECODER_INFO info{};
  EXPECT_EQ(CutEngine_GetMediaInfo(testsupport::Fixture(fixture).c_str(), "", &info), 0) << fixture;
  return info;
}

// A still picture is not probed and goes in with a zeroed info.
int AddMedia(const std::string& fixture, int64_t start, int64_t end, int line, int kind) {
  DECODER_INFO info = kind == 1 ? DECODER_INFO{} : Probe(fixture);
  return CutEngine_AddVideo(testsupport::Fixture(fixture).c_str(), &info, 0, start, end, line, kind);
}

QImage Shown(QWidget* view) {
  if (auto* gl = dynamic_cast<QOpenGLWidget*>(view)) return gl->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Both channels go into one level, and an incomplete last window is dropped. The default 8820
// bytes are 4410 samples. windowBytes must be at least 2, or start would never advance.
std::vector<double> WindowLevels(const std::string& pcm, int windowBytes) {
  std::vector<double> levels;
  const auto* samples = reinterpret_cast<const int16_t*>(pcm.data());
  const size_t perWindow = static_cast<size_t>(windowBytes) / 2;
  for (size_t start = 0; start + perWindow <= pcm.size() / 2; start += perWindow) {
    double sum = 0;
    for (size_t i = start; i < start + perWindow; ++i) sum += double(samples[i]) * samples[i];
    levels.push_back(std::sqrt(sum / perWindow));
  }
  return levels;
}

void UseSoundDriver(const char* driver, const testsupport::TempDir& dir) {
  ::setenv("SDL_AUDIODRIVER", driver, 1);
  ::setenv("SDL_DISKAUDIOFILE", RecordedSoundPath(dir).c_str(), 1);
}

std::string RecordedSoundPath(const testsupport::TempDir& dir) { return dir.File("played.raw"); }

int OpenDescriptors() { return CountEntries("/proc/self/fd"); }
int Threads() { return CountEntries("/proc/self/task"); }

}  // namespace playertest
