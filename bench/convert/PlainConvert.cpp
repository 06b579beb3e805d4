// One plain conversion through the Basic editor's converter layer: a file
// with no edits, converted whole to H.264 and AAC in MP4 at the size, frame
// rate and bit rates given, as the Basic editor converts it. Exits 0 when the
// conversion finished; plain-vs-ffmpeg.py times it against the ffmpeg tool.
//
// Usage: plain_convert INPUT OUTPUT WIDTH HEIGHT RATE VIDEO-BITS SAMPLE-RATE CHANNELS AUDIO-BITS
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Reelshift.h"

namespace {

void OnEnd() { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(Reelshift_GetConvertResult()); }); }

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  if (argc != 10) {
    std::fprintf(stderr,
                 "usage: plain_convert INPUT OUTPUT WIDTH HEIGHT RATE VIDEO-BITS SAMPLE-RATE CHANNELS AUDIO-BITS\n");
    return 2;
  }
  reelshift::DECODER_INFO* info = nullptr;
  if (Reelshift_GetMediaInfo(argv[1], "", &info, 0) != 0 || info == nullptr) {
    std::fprintf(stderr, "cannot probe %s\n", argv[1]);
    return 1;
  }
  static reelshift::MediaItem item;
  std::memset(&item, 0, sizeof item);
  item.m_cbsize = reelshift::kMediaItemSize;
  std::snprintf(item.m_FileName, sizeof item.m_FileName, "%s", argv[1]);
  item.m_Info = *info;
  item.m_MediaStartPos = 0;
  item.m_MediaEndPos = info->m_Duration;
  // As the Basic editor fills a file it has not edited: no crop, its first
  // sound stream.
  item.m_AudioDisable = info->m_AudioSteamCnt > 0 ? 0 : 1;

  ConvertOpts options{};
  EncoderSettings& s = options.settings;
  s.size = kConvertOptsSize;
  std::snprintf(s.outputPath, sizeof s.outputPath, "%s", argv[2]);
  std::snprintf(s.format, sizeof s.format, "mp4");
  std::snprintf(s.videoCodec, sizeof s.videoCodec, "libx264");
  std::snprintf(s.audioCodec, sizeof s.audioCodec, "aac");
  s.width = std::atoi(argv[3]);
  s.height = std::atoi(argv[4]);
  s.frameTimeNum = 1;
  s.frameTimeDen = std::atoi(argv[5]);
  s.videoBitRate = std::atoi(argv[6]);
  s.sampleRate = std::atoi(argv[7]);
  s.channels = std::atoi(argv[8]);
  s.audioBitRate = std::atoi(argv[9]);
  s.bitsPerSample = 16;

  Reelshift_ShowConvertPreview(0);
  if (Reelshift_Convert(&item, 1, &options, nullptr, s.width, s.height, 0) != 0) {
    char reason[512] = {};
    Reelshift_GetConvertReason(reason, sizeof reason);
    std::fprintf(stderr, "the conversion did not start: %s\n", reason);
    return 1;
  }
  Reelshift_ConvertEndCallBack(OnEnd);
  const int result = app.exec();
  Reelshift_Destory();
  if (result != reelshift::kConvertFinished) std::fprintf(stderr, "the conversion ended with %d\n", result);
  return result == reelshift::kConvertFinished ? 0 : 1;
}
