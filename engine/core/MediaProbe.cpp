// CutEngine_GetMediaInfo: probing a media file through "ffdec", a child per
// file or, within a batch, through the batch's probe servers.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "DecoderInfoCheck.h"
#include "HelperProcess.h"
#include "ProbeServers.h"
#include "SpareDecoder.h"
#include "SpareEncoder.h"
#include "ShareLayout.h"
#include "SharedBlock.h"
#include "TempPath.h"
#include "XDebug.h"
#include "cutengine/CutEngine.h"

namespace {

constexpr const char* kDefaultThumbnail = "/tmp/tmp.bmp";
constexpr int64_t kThumbnailTime = 3000000;
// A probe reads the file's head and one picture; a child that takes longer
// than this is stuck.
constexpr int kProbeTimeoutMs = 30000;

int Probe(const char* path, const char* thumbnail, DECODER_INFO* out) {
  if (path == nullptr || out == nullptr) return -1;
  std::string defaultThumbnail;
  if (thumbnail == nullptr) {
    defaultThumbnail = FixedTempPath(kDefaultThumbnail);
    thumbnail = defaultThumbnail.c_str();
  }
  if (std::strlen(path) >= sizeof share::ShareOpt::path ||
      std::strlen(thumbnail) >= sizeof DECODER_INFO::m_Thumbnail) {
    WriteLog1(3, "Path too long: %s\n", path);
    return -1;
  }
  // A folder, fifo or device is no media file; opening one could block.
  struct stat st {};
  if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
    WriteLog1(3, "Faild to load file: %s \n", path);
    return -1;
  }
  switch (engine::ProbeThroughServer(path, thumbnail, kThumbnailTime, kProbeTimeoutMs, out)) {
    case engine::ServedProbe::kDescribed:
      return 0;
    case engine::ServedProbe::kFailed:
      return -1;
    case engine::ServedProbe::kNoBatch:
      break;
  }
  CreateLogFile();  // the child inherits the log, so it must exist first

  share::Block block = share::CreateBlock(sizeof(share::ShareOpt), i_name_count);
  if (!block) {
    WriteLog1(3, "Faild to create shared memory: %s\n", std::strerror(errno));
    return -1;
  }
  auto* opt = static_cast<share::ShareOpt*>(block.data);
  std::snprintf(opt->path, sizeof opt->path, "%s", path);
  opt->constantMinusOne = -1;
  opt->logDescriptor = GetLogFileHandle();
  opt->command = share::kCommandProbe;
  opt->start = kThumbnailTime;
  std::snprintf(opt->info.m_Thumbnail, sizeof opt->info.m_Thumbnail, "%s", thumbnail);
  opt->size = sizeof(share::ShareOpt);

  int result = -1;
  // A file just probed is often exported next: its encoder then starts with
  // its libraries loaded while this probe ran. Asked for first, as the probe's
  // start may wait for a decoder spare that is still loading its own.
  engine::PrepareSpareEncoder(GetLogFileHandle());
  pid_t pid = engine::StartDecoderHelper(block.name, GetLogFileHandle());
  if (pid > 0) {
    bool killed = false;
    int status = engine::WaitOrKill(pid, kProbeTimeoutMs, &killed);
    if (killed) {
      WriteLog1(3, "Probe of %s did not end in time\n", path);
    } else if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      DECODER_INFO info;
      std::memcpy(&info, &opt->info, sizeof info);
      share::SanitizeDecoderInfo(info);
      *out = info;
      result = 0;
    } else {
      WriteLog1(3, "Faild to load file: %s \n", path);
    }
  }
  share::ReleaseBlock(block);
  return result;
}

}  // namespace

int CutEngine_GetMediaInfo(const char* path, const char* thumbnail, DECODER_INFO* out) {
  try {
    return Probe(path, thumbnail, out);
  } catch (...) {
    return -1;
  }
}

void CutEngine_BeginMediaInfoBatch(void) {
  try {
    engine::BeginProbeBatch();
  } catch (...) {
  }
}

void CutEngine_EndMediaInfoBatch(void) {
  try {
    engine::EndProbeBatch();
  } catch (...) {
  }
}
