// One plain conversion through the Basic editor's converter layer: a file
// with no edits, converted whole to H.264 and AAC in MP4 at the size, frame
// rate and bit rates given, as the Basic editor converts it. Exits 0 when the
// conversion finished; plain-vs-ffmpeg.py times it against the ffmpeg tool.
// Prints "converted in S s": the time from the converter's start to its end,
// what the Basic editor's Convert button takes for a file already added
// (probed, its helpers loaded).
//
// Usage: plain_convert INPUT OUTPUT WIDTH HEIGHT RATE VIDEO-BITS SAMPLE-RATE CHANNELS AUDIO-BITS
// RATE: pictures a second (29.97, 23.976 and 59.94 are the NTSC rates), or
// "source" for the source's own rate.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Reelshift.h"

namespace {

// One frame's time (num / den seconds) for RATE: the NTSC rates exactly, as
// their 1001ths; false for a rate that is not a positive number.
bool FrameTime(const char* rate, const reelshift::DECODER_INFO& source, int32_t* num, int32_t* den) {
  if (std::strcmp(rate, "source") == 0) {
    if (source.m_FrameRateNum < 1 || source.m_FrameRateDen < 1) return false;
    *num = source.m_FrameRateDen;
    *den = source.m_FrameRateNum;
    return true;
  }
  char* end = nullptr;
  const double fps = std::strtod(rate, &end);
  if (end == rate || *end != '\0' || !(fps > 0 && fps < 1000)) return false;
  const double ntsc = std::round(fps) * 1000 / 1001;
  if (std::fabs(fps - ntsc) < 0.01 && std::fabs(fps - std::round(fps)) > 0.01) {
    *num = 1001;
    *den = static_cast<int32_t>(std::lround(fps * 1001 / 1000) * 1000);
    return true;
  }
  *num = 1;
  *den = static_cast<int32_t>(std::lround(fps));
  return true;
}

std::chrono::steady_clock::time_point convertStart;
double convertSeconds = 0;

void OnEnd() {
  convertSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - convertStart).count();
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(Reelshift_GetConvertResult()); });
}

}  // namespace

int main(int argc, char** argv) {
  // The converter layer needs an event loop, not a window system: the editor
  // that converts has its windows up long before, so starting and ending
  // Qt's GUI here would only add their cost to the conversion timed.
  QCoreApplication app(argc, argv);
  if (argc != 10) {
    std::fprintf(stderr,
                 "usage: plain_convert INPUT OUTPUT WIDTH HEIGHT RATE VIDEO-BITS SAMPLE-RATE CHANNELS AUDIO-BITS\n");
    return 2;
  }
  // The helpers run in their own folder: a path relative to ours would name
  // another file there, or none.
  const QByteArray input = QFile::encodeName(QFileInfo(QFile::decodeName(argv[1])).absoluteFilePath());
  const QByteArray output = QFile::encodeName(QFileInfo(QFile::decodeName(argv[2])).absoluteFilePath());
  reelshift::DECODER_INFO* info = nullptr;
  if (Reelshift_GetMediaInfo(input.constData(), "", &info, 0) != 0 || info == nullptr) {
    std::fprintf(stderr, "cannot probe %s\n", argv[1]);
    return 1;
  }
  static reelshift::MediaItem item;
  std::memset(&item, 0, sizeof item);
  item.m_cbsize = reelshift::kMediaItemSize;
  std::snprintf(item.m_FileName, sizeof item.m_FileName, "%s", input.constData());
  item.m_Info = *info;
  item.m_MediaStartPos = 0;
  item.m_MediaEndPos = info->m_Duration;
  // As the Basic editor fills a file it has not edited: no crop, its first
  // sound stream.
  item.m_AudioDisable = info->m_AudioSteamCnt > 0 ? 0 : 1;

  ConvertOpts options{};
  EncoderSettings& s = options.settings;
  s.size = kConvertOptsSize;
  std::snprintf(s.outputPath, sizeof s.outputPath, "%s", output.constData());
  std::snprintf(s.format, sizeof s.format, "mp4");
  std::snprintf(s.videoCodec, sizeof s.videoCodec, "libx264");
  std::snprintf(s.audioCodec, sizeof s.audioCodec, "aac");
  s.width = std::atoi(argv[3]);
  s.height = std::atoi(argv[4]);
  if (!FrameTime(argv[5], *info, &s.frameTimeNum, &s.frameTimeDen)) {
    std::fprintf(stderr, "bad frame rate %s\n", argv[5]);
    return 2;
  }
  s.videoBitRate = std::atoi(argv[6]);
  s.sampleRate = std::atoi(argv[7]);
  s.channels = std::atoi(argv[8]);
  s.audioBitRate = std::atoi(argv[9]);
  s.bitsPerSample = 16;

  Reelshift_ShowConvertPreview(0);
  convertStart = std::chrono::steady_clock::now();
  if (Reelshift_Convert(&item, 1, &options, nullptr, s.width, s.height, 0) != 0) {
    char reason[512] = {};
    Reelshift_GetConvertReason(reason, sizeof reason);
    std::fprintf(stderr, "the conversion did not start: %s\n", reason);
    return 1;
  }
  Reelshift_ConvertEndCallBack(OnEnd);
  const int result = app.exec();
  Reelshift_Destory();
  if (result != reelshift::kConvertFinished) {
    char reason[2048] = {};
    Reelshift_GetConvertReason(reason, sizeof reason);
    std::fprintf(stderr, "the conversion ended with %d: %s\n", result, reason);
  }
  if (result == reelshift::kConvertFinished) std::printf("converted in %.3f s\n", convertSeconds);
  return result == reelshift::kConvertFinished ? 0 : 1;
}
