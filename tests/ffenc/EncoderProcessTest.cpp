// "ffenc" as the engine drives it: blocks, command line, ready flags, rings,
// end flags, exit status and the file it leaves.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EngineStandIn.h"
#include "HelperExit.h"
#include "MediaProbe.h"
#include "TextField.h"

namespace {

// Waits for what the helper does by itself: they only guard against a hang
// (the engine gives a starting helper 3 s, a figure of a loaded machine).
constexpr int kReadyMs = testsupport::kHangMs;
constexpr int kExitMs = testsupport::kHangMs;


CodecOpts Record(const std::string& output, const char* format, const char* video, const char* audio,
                 int width = 160, int height = 120, int sampleRate = 22050) {
  CodecOpts c{};
  EncoderSettings& s = c.settings;
  SetText(s.outputPath, output);
  SetText(s.format, format);
  SetText(s.videoCodec, video);
  SetText(s.audioCodec, audio);
  s.frameTimeNum = 1;
  s.frameTimeDen = 25;
  s.width = width;
  s.height = height;
  s.sampleRate = sampleRate;
  s.channels = 2;
  s.bitsPerSample = 16;
  return c;
}

// The colours of frame i: blue, green, red in turn (B, G, R).
const uint8_t kColours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// Writes `frames` frames and the sound that goes with each, the way
// the export thread does: the sound first, then the picture.
void Feed(EngineStandIn& engine, int frames, bool video, bool audio, int64_t& samplesSent) {
  const EncoderSettings& s = engine.codec().settings;
  for (int i = 0; i < frames; ++i) {
    if (audio) {
      int64_t target = (static_cast<int64_t>(i) + 1) * s.sampleRate * s.frameTimeNum / s.frameTimeDen;
      std::vector<uint8_t> pcm = Tone(s.sampleRate, s.channels, samplesSent, static_cast<int>(target - samplesSent));
      ASSERT_TRUE(engine.WriteSound(pcm.data(), static_cast<int>(pcm.size()))) << "sound ring stayed full";
      samplesSent = target;
    }
    if (video) {
      const uint8_t* c = kColours[i % 3];
      std::vector<uint8_t> frame = SolidFrame(s.width, s.height, c[0], c[1], c[2]);
      ASSERT_TRUE(engine.WriteFrame(frame.data())) << "frame ring stayed full at frame " << i;
    }
  }
}

double Number(const ProbedStream& s, const char* key) {
  auto it = s.find(key);
  return it == s.end() ? -1 : std::atof(it->second.c_str());
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Starts "ffenc", feeds `frames` frames (pictures and/or sound),
// raises the end flags and expects a clean exit. Use under
// ASSERT_NO_FATAL_FAILURE.
void EncodeAndFinish(EngineStandIn& engine, int frames, bool video = true, bool audio = true) {
  ASSERT_TRUE(engine.Start());
  ASSERT_TRUE(engine.WaitReady(kReadyMs)) << engine.Log();
  int64_t samples = 0;
  ASSERT_NO_FATAL_FAILURE(Feed(engine, frames, video, audio, samples));
  engine.End();
  ASSERT_EQ(engine.WaitExit(kExitMs), 0) << engine.Log();
}

// The one picture stream and the one sound stream of a file. Use under
// ASSERT_NO_FATAL_FAILURE.
void ProbePictureAndSound(const std::string& path, ProbedStream& video, ProbedStream& audio) {
  std::vector<ProbedStream> streams = ProbeStreams(path);
  auto pictures = StreamsOfType(streams, "video");
  auto sound = StreamsOfType(streams, "audio");
  ASSERT_EQ(streams.size(), 2u);
  ASSERT_EQ(pictures.size(), 1u);
  ASSERT_EQ(sound.size(), 1u);
  video = pictures[0];
  audio = sound[0];
}

class FfencProcess : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(temp.path().empty()); }
  TempFolder temp;
};

TEST_F(FfencProcess, EncodesPicturesAndSoundIntoMp4) {
  const std::string out = temp.File("film.mp4");
  EngineStandIn engine(Record(out, "mp4", "libx264", "aac"), temp.path());
  ASSERT_NO_FATAL_FAILURE(EncodeAndFinish(engine, 50));

  ProbedStream video, audio;
  ASSERT_NO_FATAL_FAILURE(ProbePictureAndSound(out, video, audio));
  EXPECT_EQ(video["codec_name"], "h264");
  EXPECT_EQ(video["nb_read_frames"], "50");
  EXPECT_EQ(video["width"], "160");
  EXPECT_EQ(video["height"], "120");
  EXPECT_EQ(video["r_frame_rate"], "25/1");
  EXPECT_EQ(audio["codec_name"], "aac");
  EXPECT_EQ(audio["channels"], "2");
  EXPECT_EQ(audio["sample_rate"], "22050");
  EXPECT_NEAR(Number(audio, "duration"), 2.0, 0.1);

  // Every picture keeps its colour, so the channel order survived.
  std::vector<uint8_t> pictures = DecodeBgra(out);
  const size_t frameBytes = 160 * 120 * 4;
  ASSERT_EQ(pictures.size(), 50 * frameBytes);
  for (int i = 0; i < 50; ++i) {
    const uint8_t* centre = pictures.data() + i * frameBytes + (60 * 160 + 80) * 4;
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(centre[c], kColours[i % 3][c], 12) << "frame " << i << " channel " << c;
    }
  }
}

TEST_F(FfencProcess, SoundOnlyExportHasNoPictureStream) {
  const std::string out = temp.File("sound.m4a");
  CodecOpts record = Record(out, "ipod", "", "aac");
  record.settings.noVideo = 1;
  EngineStandIn engine(record, temp.path());
  ASSERT_NO_FATAL_FAILURE(EncodeAndFinish(engine, 50, false, true));
  EXPECT_EQ(std::count(engine.commandLine().begin(), engine.commandLine().end(), "-vn"), 1);
  EXPECT_EQ(std::count(engine.commandLine().begin(), engine.commandLine().end(), "-vshare"), 0);

  std::vector<ProbedStream> streams = ProbeStreams(out);
  ASSERT_EQ(streams.size(), 1u);
  EXPECT_EQ(streams[0]["codec_type"], "audio");
  EXPECT_EQ(streams[0]["channels"], "2");
  EXPECT_NEAR(Number(streams[0], "duration"), 2.0, 0.1);
}

// Pictures without sound, each a different grey: every one arrives, in order.
TEST_F(FfencProcess, PictureOnlyExportKeepsEveryPictureInOrder) {
  const std::string out = temp.File("pictures.mkv");
  CodecOpts record = Record(out, "matroska", "libx264", "");
  record.settings.noAudio = 1;
  EngineStandIn engine(record, temp.path());
  ASSERT_TRUE(engine.Start());
  ASSERT_TRUE(engine.WaitReady(kReadyMs)) << engine.Log();
  constexpr int kFrames = 40;
  for (int i = 0; i < kFrames; ++i) {
    const uint8_t grey = static_cast<uint8_t>(10 + i * 6);
    std::vector<uint8_t> frame = SolidFrame(160, 120, grey, grey, grey);
    ASSERT_TRUE(engine.WriteFrame(frame.data())) << "frame ring stayed full at frame " << i;
  }
  engine.End();
  ASSERT_EQ(engine.WaitExit(kExitMs), 0) << engine.Log();
  EXPECT_EQ(std::count(engine.commandLine().begin(), engine.commandLine().end(), "-an"), 1);

  std::vector<ProbedStream> streams = ProbeStreams(out);
  ASSERT_EQ(streams.size(), 1u);
  EXPECT_EQ(streams[0]["codec_type"], "video");
  EXPECT_EQ(streams[0]["nb_read_frames"], std::to_string(kFrames));
  std::vector<uint8_t> pictures = DecodeBgra(out);
  const size_t frameBytes = 160 * 120 * 4;
  ASSERT_EQ(pictures.size(), kFrames * frameBytes);
  for (int i = 0; i < kFrames; ++i) {
    const uint8_t* centre = pictures.data() + i * frameBytes + (60 * 160 + 80) * 4;
    EXPECT_NEAR(centre[1], 10 + i * 6, 2) << "frame " << i;
  }
}

// 4:2:0 frames at the output's size go to x264 where they lie in their
// slots. Each slot is written again the moment ffenc gives it back, through
// only four of them: a slot given back before the encoder had copied its
// picture would show up as a picture out of place.
TEST_F(FfencProcess, FramesEncodedInPlaceAreGivenBackOnlyOnceCopied) {
  constexpr int kWidth = 320, kHeight = 240, kFrames = 60;
  const std::string out = temp.File("in-place.mkv");
  CodecOpts record = Record(out, "matroska", "libx264", "", kWidth, kHeight);
  record.settings.noAudio = 1;
  record.pictureFormat = kPictureYuv420;
  EngineStandIn engine(record, temp.path());
  engine.UseSlots(share::kMinSlotsInUse);
  ASSERT_TRUE(engine.Start());
  ASSERT_TRUE(engine.WaitReady(kReadyMs)) << engine.Log();
  const size_t luma = kWidth * kHeight;
  std::vector<uint8_t> frame(luma * 3 / 2, 128);  // neutral chroma
  for (int i = 0; i < kFrames; ++i) {
    std::fill_n(frame.begin(), luma, static_cast<uint8_t>(20 + i * 3));
    ASSERT_TRUE(engine.WriteFrame(frame.data())) << "frame ring stayed full at frame " << i;
  }
  engine.End();
  ASSERT_EQ(engine.WaitExit(kExitMs), 0) << engine.Log();
  EXPECT_NE(engine.Log().find("encoded where they lay"), std::string::npos) << engine.Log();

  std::vector<uint8_t> pictures = DecodeBgra(out);
  const size_t frameBytes = luma * 4;
  ASSERT_EQ(pictures.size(), kFrames * frameBytes);
  for (int i = 0; i < kFrames; ++i) {
    // Limited-range luma shown as full-range grey: (Y - 16) * 255 / 219.
    const double expected = (20 + i * 3 - 16) * 255.0 / 219.0;
    const uint8_t* centre = pictures.data() + i * frameBytes + (kHeight / 2 * kWidth + kWidth / 2) * 4;
    EXPECT_NEAR(centre[1], expected, 3) << "frame " << i;
  }
}

TEST_F(FfencProcess, ContainersWithNamedAndDefaultEncoders) {
  struct Case {
    const char* file;
    const char* format;
    const char* video;
    const char* audio;
    int sampleRate;
    const char* videoName;  // what ffprobe reports
    const char* audioName;
    int frameTimeNum, frameTimeDen, aspectNum, aspectDen;
    const char* frameRate;  // what ffprobe reports
    const char* displayAspect;  // what ffprobe reports
    int audioBitRate;           // 0: the encoder's default, not checked
  };
  const Case cases[] = {
      // the container's defaults, NTSC film frames on a wide screen
      {"a.mkv", "matroska", "", "", 22050, "h264", "vorbis", 1001, 24000, 16, 9, "24000/1001", "16:9", 0},
      {"b.avi", "avi", "mpeg4", "libmp3lame", 22050, "mpeg4", "mp3", 1001, 30000, 16, 9, "30000/1001", "16:9", 96000},
      // no display aspect: square pixels, the frame's own 4:3
      {"c.webm", "webm", "libvpx", "libopus", 48000, "vp8", "opus", 1, 30, 0, 0, "30/1", "4:3", 0},
      {"d.mov", "mov", "prores", "pcm_s16le", 22050, "prores", "pcm_s16le", 1, 25, 0, 0, "25/1", "4:3", 0},
      {"e.mpg", "", "", "", 44100, "mpeg1video", "mp2", 1, 25, 0, 0, "25/1", "4:3", 0},  // container from the name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string out = temp.File(c.file);
    CodecOpts record = Record(out, c.format, c.video, c.audio, 64, 48, c.sampleRate);
    record.settings.frameTimeNum = c.frameTimeNum;
    record.settings.frameTimeDen = c.frameTimeDen;
    record.settings.aspectNum = c.aspectNum;
    record.settings.aspectDen = c.aspectDen;
    record.settings.audioBitRate = c.audioBitRate;
    EngineStandIn engine(record, temp.path());
    ASSERT_NO_FATAL_FAILURE(EncodeAndFinish(engine, 10));
    ProbedStream video, audio;
    ASSERT_NO_FATAL_FAILURE(ProbePictureAndSound(out, video, audio));
    EXPECT_EQ(video["codec_name"], c.videoName);
    EXPECT_EQ(video["nb_read_frames"], "10");
    EXPECT_EQ(video["width"], "64");
    EXPECT_EQ(video["r_frame_rate"], c.frameRate);
    EXPECT_EQ(video["display_aspect_ratio"], c.displayAspect);
    EXPECT_EQ(audio["codec_name"], c.audioName);
    if (c.audioBitRate != 0) {
      EXPECT_EQ(audio["bit_rate"], std::to_string(c.audioBitRate));
    }
    EXPECT_EQ(audio["channels"], "2");
  }
}

// Starts that must fail: non-zero exit, never ready, no file, and a log line
// that names the cause.
TEST_F(FfencProcess, RefusedStartsFailWithoutReady) {
  struct Case {
    const char* name;
    const char* format;
    const char* video;
    const char* audio;
    int sampleRate;
    const char* logged;
  };
  const Case cases[] = {
      {"unknown video encoder", "mp4", "nosuchvideocodec", "aac", 22050, "nosuchvideocodec"},
      {"unknown audio encoder", "mp4", "libx264", "nosuchaudiocodec", 22050, "nosuchaudiocodec"},
      {"sound encoder for pictures", "mp4", "aac", "aac", 22050, "not a video encoder"},
      {"sample rate the encoder lacks", "webm", "libvpx", "libopus", 22050, "libopus"},
      {"muxer that writes other files", "segment", "", "", 22050, "\"segment\" is not allowed"},
      {"muxer of several outputs", "tee", "", "", 22050, "\"tee\" is not allowed"},
      {"picture sequence", "image2", "", "", 22050, "\"image2\" is not allowed"},
      {"network playlist", "hls", "", "", 22050, "\"hls\" is not allowed"},
      {"unknown container", "nosuchformat", "", "", 22050, "not allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = temp.File("refused.mp4");
    EngineStandIn engine(Record(out, c.format, c.video, c.audio, 64, 48, c.sampleRate), temp.path());
    ASSERT_TRUE(engine.Start());
    // It ends by itself, without being sent anything (the bound only guards
    // against a hang).
    int status = engine.WaitExit(30000);
    EXPECT_GT(status, 0);
    EXPECT_FALSE(engine.Ready());
    EXPECT_FALSE(Exists(out));
    EXPECT_NE(engine.Log().find(c.logged), std::string::npos) << engine.Log();
  }
}

TEST_F(FfencProcess, OutputNameIsAlwaysALocalFile) {
  // "pipe:1" names FFmpeg's standard-output protocol; here it must be a file
  // of that name in the working folder.
  EngineStandIn engine(Record("pipe:1", "mpegts", "mpeg4", "mp2", 64, 48), temp.path());
  ASSERT_NO_FATAL_FAILURE(EncodeAndFinish(engine, 5));
  auto video = StreamsOfType(ProbeStreams(temp.File("pipe:1")), "video");
  ASSERT_EQ(video.size(), 1u);
  EXPECT_EQ(video[0]["nb_read_frames"], "5");
}

TEST_F(FfencProcess, CancelledStreamLeavesAValidShorterFile) {
  const std::string out = temp.File("cancelled.mp4");
  EngineStandIn engine(Record(out, "mp4", "libx264", "aac"), temp.path());
  ASSERT_NO_FATAL_FAILURE(EncodeAndFinish(engine, 20));  // the end flags come after 20 frames of a longer export
  ProbedStream video, audio;
  ASSERT_NO_FATAL_FAILURE(ProbePictureAndSound(out, video, audio));
  EXPECT_EQ(video["nb_read_frames"], "20");
  EXPECT_NEAR(Number(audio, "duration"), 0.8, 0.1);

  // Cancelled before the first frame: still a file the tools accept.
  const std::string empty = temp.File("empty.mp4");
  EngineStandIn early(Record(empty, "mp4", "libx264", "aac"), temp.path());
  ASSERT_NO_FATAL_FAILURE(EncodeAndFinish(early, 0));
  bool probed = false;
  RunAndCapture({"ffprobe", "-v", "error", empty}, &probed);
  EXPECT_TRUE(probed);
}

// The disk fills while sound is queued for the encoder (a file-size limit on
// "ffenc"): it ends with the status of a full disk, and encodes nothing after
// the failed write (a queue of several encoder frames used to be encoded as
// one, past the end of the frame's buffer).
TEST_F(FfencProcess, FullDiskEndsWithItsOwnStatus) {
  struct Case {
    const char* file;
    const char* format;
    const char* video;
    const char* audio;
    int sampleRate;
  };
  const Case cases[] = {
      {"sound.wav", "wav", "", "pcm_s16le", 48000},
      {"sound.m4a", "ipod", "", "aac", 48000},
      {"film.mkv", "matroska", "mpeg4", "pcm_s16le", 44100},
      {"film.mp4", "mp4", "libx264", "aac", 48000},
  };
  constexpr long kLimit = 96 * 1024;
  constexpr int kMaxSeconds = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CodecOpts record = Record(temp.File(c.file), c.format, c.video, c.audio, 64, 48, c.sampleRate);
    const bool video = c.video[0] != '\0';
    record.settings.noVideo = video ? 0 : 1;
    record.settings.audioBitRate = 320000;
    EngineStandIn engine(record, temp.path());
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(testsupport::LimitChildFileSize(engine.child(), kLimit));
    ASSERT_TRUE(engine.WaitReady(kReadyMs)) << engine.Log();
    // A quarter of a second of sound at a time, more than the encoder's
    // sound thread takes in one piece, until the encoder gives up.
    const std::vector<uint8_t> frame = SolidFrame(64, 48, 10, 20, 30);
    int64_t samples = 0;
    for (int quarter = 0; quarter < 4 * kMaxSeconds; ++quarter) {
      std::vector<uint8_t> pcm = Tone(c.sampleRate, 2, samples, c.sampleRate / 4);
      samples += c.sampleRate / 4;
      if (!engine.WriteSound(pcm.data(), static_cast<int>(pcm.size()))) break;
      for (int f = 0; video && f < 6; ++f) engine.WriteFrame(frame.data());
    }
    engine.End();
    EXPECT_EQ(engine.WaitExit(kExitMs), kExitDiskFull) << engine.Log();
    EXPECT_NE(engine.Log().find("File too large"), std::string::npos) << engine.Log();
  }
}

// The container's writes reach the file in pieces as large as FFmpeg's own
// file protocol writes (256 KiB once the file is that large), not one write
// a packet: on a network or FUSE folder each write is a round trip. "ffenc"
// counts the pieces handed to the file and logs them at its end.
TEST_F(FfencProcess, WritesAreGatheredAsTheFileProtocolGathersThem) {
  struct Case {
    const char* file;
    const char* format;
    const char* video;
    const char* audio;
  };
  const Case cases[] = {
      {"film.mp4", "mp4", "libx264", "aac"},
      {"film.mpg", "vob", "mpeg2video", "mp2"},
      {"sound.wav", "wav", "", "pcm_s16le"},
  };
  constexpr int kFrames = 150;            // 6 s: several hundred packets, one write each when not gathered
  constexpr int64_t kPiece = 256 * 1024;  // the file protocol's piece of a seekable file
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string out = temp.File(c.file);
    CodecOpts record = Record(out, c.format, c.video, c.audio, 320, 240, 48000);
    const bool video = c.video[0] != '\0';
    record.settings.noVideo = video ? 0 : 1;
    EngineStandIn engine(record, temp.path());
    ASSERT_NO_FATAL_FAILURE(EncodeAndFinish(engine, kFrames, video, true));
    const std::string log = engine.Log();
    const size_t done = log.find("ffenc: done");
    ASSERT_NE(done, std::string::npos) << log;
    const size_t end = log.find(" writes", done);
    ASSERT_NE(end, std::string::npos) << log;
    const size_t start = log.rfind(' ', end - 1);
    const long long writes = std::atoll(log.substr(start + 1, end - start - 1).c_str());
    const int64_t bytes = static_cast<int64_t>(std::filesystem::file_size(out));
    // The file protocol: one write a full piece, one for what is left, and
    // the header written again over its place at the end.
    const int64_t protocol = (bytes + kPiece - 1) / kPiece + 2;
    std::printf("%s: %lld writes for %lld bytes (the file protocol: about %lld)\n", c.file, writes,
                static_cast<long long>(bytes), static_cast<long long>(protocol));
    EXPECT_GE(writes, 1);
    EXPECT_LE(writes, 2 * protocol) << bytes << " bytes";
  }
}

// More sound than the PCM ring holds arrives before any picture, then more
// pictures than the frame ring holds without sound: "ffenc" must keep taking
// each while the other is silent.
TEST_F(FfencProcess, DrainsEitherRingWhileTheOtherWaits) {
  const std::string out = temp.File("uneven.mkv");
  EngineStandIn engine(Record(out, "matroska", "mpeg4", "pcm_s16le", 64, 48, 48000), temp.path());
  ASSERT_TRUE(engine.Start());
  ASSERT_TRUE(engine.WaitReady(kReadyMs)) << engine.Log();
  constexpr int kSeconds = 6;  // 6 s of 48 kHz stereo is 1.15 MB, more than the ring
  for (int s = 0; s < kSeconds; ++s) {
    std::vector<uint8_t> pcm = Tone(48000, 2, s * 48000, 48000);
    ASSERT_TRUE(engine.WriteSound(pcm.data(), static_cast<int>(pcm.size())));
  }
  std::vector<uint8_t> frame = SolidFrame(64, 48, 10, 20, 30);
  for (int i = 0; i < kSeconds * 25; ++i) ASSERT_TRUE(engine.WriteFrame(frame.data())) << i;
  engine.End();
  ASSERT_EQ(engine.WaitExit(kExitMs), 0) << engine.Log();
  ProbedStream video, audio;
  ASSERT_NO_FATAL_FAILURE(ProbePictureAndSound(out, video, audio));
  EXPECT_EQ(video["nb_read_frames"], "150");
  EXPECT_EQ(audio["codec_name"], "pcm_s16le");
}

// The output goes while "ffenc" writes it: its folder removed without the end
// flags (only the encoder's own look can end it then), or the file replaced
// under its name before the end flags. "ffenc" ends with its own status and
// says why; it had told the engine which file it created.
TEST_F(FfencProcess, AnOutputThatGoesEndsItWithItsOwnStatus) {
  struct Case {
    const char* name;
    bool endFlags;
    std::string (*lose)(const std::string& folder, const std::string& out);  // the log's words
  } cases[] = {
      {"folder removed", false,
       [](const std::string& folder, const std::string& out) {
         std::filesystem::remove_all(folder);
         return "The folder " + folder + " was removed or renamed: " + out + " is lost";
       }},
      {"file replaced", true,
       [](const std::string&, const std::string& out) {
         std::filesystem::rename(out, out + ".moved");
         std::ofstream(out) << "someone else's";
         return out + " was replaced by another file";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = temp.File(c.endFlags ? "replaced" : "removed");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string out = folder + "/film.mp4";
    EngineStandIn engine(Record(out, "mp4", "libx264", "aac", 64, 48), temp.path());
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(engine.WaitReady(kReadyMs)) << engine.Log();
    struct stat created {};
    ASSERT_EQ(::stat(out.c_str(), &created), 0);
    EXPECT_EQ(engine.frameHead()->outputDevice, static_cast<uint64_t>(created.st_dev));
    EXPECT_EQ(engine.frameHead()->outputInode, static_cast<uint64_t>(created.st_ino));
    int64_t samples = 0;
    ASSERT_NO_FATAL_FAILURE(Feed(engine, 25, true, true, samples));
    const std::string said = c.lose(folder, out);
    if (c.endFlags) engine.End();
    EXPECT_EQ(engine.WaitExit(kExitMs), kExitOutputLost) << engine.Log();
    EXPECT_NE(engine.Log().find(said), std::string::npos) << engine.Log();
    // What took the name is not "ffenc"'s to remove.
    if (c.endFlags) {
      EXPECT_EQ(testsupport::ReadFile(out), "someone else's");
    }
  }
}

// The engine dies without raising the end flags: "ffenc" notices that its
// parent changed and stops with its own status.
TEST_F(FfencProcess, StopsWhenTheEngineIsGone) {
  // Orphans come back to this process, so the test can still reap "ffenc".
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const std::string out = temp.File("orphan.mp4");
  EngineStandIn engine(Record(out, "mp4", "libx264", "aac", 64, 48), temp.path());
  int pidPipe[2];
  ASSERT_EQ(::pipe(pidPipe), 0);
  pid_t middle = ::fork();
  ASSERT_GE(middle, 0);
  if (middle == 0) {
    // The short-lived parent: starts "ffenc", waits until it is ready, ends.
    ::close(pidPipe[0]);
    pid_t child = engine.Start() && engine.WaitReady(kReadyMs) ? engine.child() : -1;
    if (::write(pidPipe[1], &child, sizeof child) != sizeof child) ::_exit(2);
    ::_exit(0);  // no destructors: the blocks and the child stay
  }
  ::close(pidPipe[1]);
  pid_t child = -1;
  ASSERT_EQ(::read(pidPipe[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
  ::close(pidPipe[0]);
  ::waitpid(middle, nullptr, 0);
  ASSERT_GT(child, 0);

  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 5000 && done == 0; ++i) {
    done = ::waitpid(child, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  // The blocks were the vanished parent's to remove.
  const std::string prefix = "share-" + std::to_string(middle) + "-";
  for (const auto& entry : std::filesystem::directory_iterator("/dev/shm")) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) ::shm_unlink(("/" + name).c_str());
  }
  ASSERT_EQ(done, child) << "ffenc kept running without its parent";
  // It asked to be killed with the thread that started it.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  // Killed half way: the file it started is no export, and goes.
  EXPECT_TRUE(testsupport::WaitUntil(kExitMs, [&] { return !Exists(out); })) << "the unfinished " << out << " stays";
}

// A part that does not end whole leaves no file: the engine stops it
// (cancelled, or failed on the engine's side), or kills its encoder. Only a
// whole part's file stays.
TEST_F(FfencProcess, AnUnfinishedOutputIsRemoved) {
  struct Case {
    const char* name;
    void (*end)(EngineStandIn& engine);
    int status;  // WaitExit's: -1 for a kill
    bool stays;
  };
  const Case cases[] = {
      {"whole", [](EngineStandIn& engine) { engine.End(share::kEndWhole); }, 0, true},
      {"stopped", [](EngineStandIn& engine) { engine.End(share::kEndStopped); }, 0, false},
      {"killed", [](EngineStandIn& engine) { ::kill(engine.child(), SIGKILL); }, -1, false},
      {"killed while held still",
       [](EngineStandIn& engine) {
         ::kill(engine.child(), SIGSTOP);
         ::kill(engine.child(), SIGKILL);
       },
       -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = temp.File(std::string(c.name) + ".mp4");
    EngineStandIn engine(Record(out, "mp4", "libx264", "aac", 64, 48), temp.path());
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(engine.WaitReady(kReadyMs)) << engine.Log();
    int64_t samples = 0;
    ASSERT_NO_FATAL_FAILURE(Feed(engine, 25, true, true, samples));
    c.end(engine);
    EXPECT_EQ(engine.WaitExit(kExitMs), c.status) << engine.Log();
    if (c.stays) {
      auto video = StreamsOfType(ProbeStreams(out), "video");
      ASSERT_EQ(video.size(), 1u);
      EXPECT_EQ(video[0]["nb_read_frames"], "25");
    } else {
      EXPECT_TRUE(testsupport::WaitUntil(kExitMs, [&] { return !Exists(out); })) << engine.Log();
    }
    // Nothing else is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
      EXPECT_EQ(entry.path().string().find(".unfinished-"), std::string::npos) << entry.path();
  }
}

}  // namespace
