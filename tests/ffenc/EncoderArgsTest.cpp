// The "ffenc" command line as the engine builds it and as "ffenc" reads it,
// the names of split parts, and the containers "ffenc" accepts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EncoderArgs.h"
#include "EncoderCommandLine.h"
#include "MuxerAllowList.h"
#include "PartName.h"
#include "ShareLayout.h"
#include "TextField.h"

namespace {


// A full record: every optional group present.
CodecOpts FullRecord() {
  // Zeroing the record matters: pictureWidth, pictureHeight and pictureFormat stay 0, so the full
  // record yields neither a "-picture" nor a "-pixfmt" group until a case sets them.
  CodecOpts c{};
  EncoderSettings& s = c.settings;
  s.size = kCodecOptsSize;
  SetText(s.outputPath, "/home/u/My Movies/film.mp4");
  SetText(s.format, "mp4");
  SetText(s.target, "pal-dvd");
  s.device = 3;
  SetText(s.videoCodec, "libx264");
  s.videoBitRate = 2000000;
  s.frameTimeNum = 1001;
  s.frameTimeDen = 24000;
  s.width = 640;
  s.height = 360;
  s.aspectNum = 16;
  s.aspectDen = 9;
  SetText(s.audioCodec, "aac");
  s.audioBitRate = 128000;
  s.sampleRate = 44100;
  s.channels = 2;
  // Has no option of its own: none of the expected command lines carries a sample width.
  s.bitsPerSample = 16;
  SetText(c.frameBlockName, "share-10-1");
  // 16 pictures of 640 x 360 at 4 bytes a pixel, 14745600 bytes, plus 1216 make the 14746816 that
  // the expected lines show after "-vshare".
  c.frameBlockSize = 16 * 640 * 360 * 4 + 1216;
  SetText(c.pcmBlockName, "share-10-2");
  return c;
}

using Args = std::vector<std::string>;

// Each case edits a fresh full record and compares the entire argument list, so the order of the
// groups, a group left out and the space after each number all count.
TEST(EncoderCommandLine, GroupsFollowTheRecord) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they work on
    // the record they are given.
    void (*edit)(CodecOpts&);
    Args expected;
  };
  const Case cases[] = {
      {"every group", [](CodecOpts&) {},
       {"/opt/cd/ffenc", "-logfile", "7 ", "-vshare", "share-10-1", "14746816 ", "-ashare", "share-10-2", "-o",
        "/home/u/My Movies/film.mp4", "-f", "mp4", "-target", "pal-dvd", "-vcodec", "libx264", "-b", "2000000 ",
        "-r", "1001 ", "24000 ", "-s", "640 ", "360 ", "-aspect", "16 ", "9 ", "-acodec", "aac", "-ab", "128000 ",
        "-ar", "44100 ", "-ac", "2 ", "-device", "3 "}},
      {"defaults only",
       [](CodecOpts& c) {
         // Empty texts and zero numbers drop their groups, while the block names, the output, the
         // format, "-s", "-ar" and "-ac" remain.
         EncoderSettings& s = c.settings;
         s.target[0] = s.videoCodec[0] = s.audioCodec[0] = '\0';
         s.device = s.videoBitRate = s.audioBitRate = 0;
         s.aspectNum = s.aspectDen = 0;
         s.frameTimeNum = 0;  // one of the pair missing drops the group
       },
       {"/opt/cd/ffenc", "-logfile", "7 ", "-vshare", "share-10-1", "14746816 ", "-ashare", "share-10-2", "-o",
        "/home/u/My Movies/film.mp4", "-f", "mp4", "-s", "640 ", "360 ", "-ar", "44100 ", "-ac", "2 "}},
      {"sound only",
       [](CodecOpts& c) {
         // Without video the "-vshare" group goes and "-vn" is added, but the codec, bit rate,
         // frame time and size groups are still written.
         c.settings.noVideo = 1;
         // The numerator is still 16; one zero of the pair is enough to drop "-aspect".
         c.settings.aspectDen = 0;
       },
       {"/opt/cd/ffenc", "-logfile", "7 ", "-ashare", "share-10-2", "-o", "/home/u/My Movies/film.mp4", "-f", "mp4",
        "-target", "pal-dvd", "-vcodec", "libx264", "-b", "2000000 ", "-r", "1001 ", "24000 ", "-s", "640 ", "360 ",
        "-vn", "-acodec", "aac", "-ab", "128000 ", "-ar", "44100 ", "-ac", "2 ", "-device", "3 "}},
      {"composed at the displayed shape",
       [](CodecOpts& c) {
         // The picture differs from the stored 640 x 360, so "-picture" appears, between "-s" and
         // "-aspect". 480 x 360 is itself 4:3, the display aspect set below.
         c.pictureWidth = 480;
         c.pictureHeight = 360;
         c.settings.aspectNum = 4;
         c.settings.aspectDen = 3;
       },
       {"/opt/cd/ffenc", "-logfile", "7 ", "-vshare", "share-10-1", "14746816 ", "-ashare", "share-10-2", "-o",
        "/home/u/My Movies/film.mp4", "-f", "mp4", "-target", "pal-dvd", "-vcodec", "libx264", "-b", "2000000 ",
        "-r", "1001 ", "24000 ", "-s", "640 ", "360 ", "-picture", "480 ", "360 ", "-aspect", "4 ", "3 ", "-acodec",
        "aac", "-ab", "128000 ", "-ar", "44100 ", "-ac", "2 ", "-device", "3 "}},
      {"composed at the stored size",
       [](CodecOpts& c) {
         // Equal to the stored size, so no "-picture" group is expected even though both fields
         // are set.
         c.pictureWidth = 640;
         c.pictureHeight = 360;
         // Mirrors the sound-only case: "-ashare" goes and "-an" comes after the sound groups,
         // which are still written.
         c.settings.noAudio = 1;
         c.settings.aspectNum = c.settings.aspectDen = 0;
         c.settings.device = 0;
       },
       {"/opt/cd/ffenc", "-logfile", "7 ", "-vshare", "share-10-1", "14746816 ", "-o", "/home/u/My Movies/film.mp4",
        "-f", "mp4", "-target", "pal-dvd", "-vcodec", "libx264", "-b", "2000000 ", "-r", "1001 ", "24000 ", "-s",
        "640 ", "360 ", "-acodec", "aac", "-ab", "128000 ", "-ar", "44100 ", "-ac", "2 ", "-an"}},
      {"4:2:0 pictures",
       [](CodecOpts& c) {
         // Adds "-pixfmt" but leaves the block size at 14746816: the builder passes on the
         // record's frameBlockSize and does not work it out from the format.
         c.pictureFormat = kPictureYuv420;
         c.settings.noAudio = 1;
         c.settings.target[0] = '\0';
         c.settings.device = 0;
       },
       {"/opt/cd/ffenc", "-logfile", "7 ", "-vshare", "share-10-1", "14746816 ", "-o", "/home/u/My Movies/film.mp4",
        "-f", "mp4", "-vcodec", "libx264", "-b", "2000000 ", "-r", "1001 ", "24000 ", "-s", "640 ", "360 ",
        "-pixfmt", "yuv420p", "-aspect", "16 ", "9 ", "-acodec", "aac", "-ab", "128000 ", "-ar", "44100 ", "-ac",
        "2 ", "-an"}},
      {"4:2:0 pictures in a sound-only record: no picture group",
       [](CodecOpts& c) {
         c.pictureFormat = kPictureYuv420;
         c.settings.noVideo = 1;
         c.settings.target[0] = '\0';
         c.settings.aspectNum = c.settings.aspectDen = 0;
         c.settings.device = 0;
       },
       {"/opt/cd/ffenc", "-logfile", "7 ", "-ashare", "share-10-2", "-o", "/home/u/My Movies/film.mp4", "-f", "mp4",
        "-vcodec", "libx264", "-b", "2000000 ", "-r", "1001 ", "24000 ", "-s", "640 ", "360 ", "-vn", "-acodec",
        "aac", "-ab", "128000 ", "-ar", "44100 ", "-ac", "2 "}},
      {"pictures only, negative numbers as they are",
       [](CodecOpts& c) {
         c.settings.noAudio = 1;
         // Only a device of 0 drops the group; -1 is written out as "-1 ".
         c.settings.device = -1;
         // An empty codec name removes "-acodec" alone; "-ab" depends on its own bit rate and
         // stays.
         c.settings.audioCodec[0] = '\0';
       },
       {"/opt/cd/ffenc", "-logfile", "7 ", "-vshare", "share-10-1", "14746816 ", "-o", "/home/u/My Movies/film.mp4",
        "-f", "mp4", "-target", "pal-dvd", "-vcodec", "libx264", "-b", "2000000 ", "-r", "1001 ", "24000 ", "-s",
        "640 ", "360 ", "-aspect", "16 ", "9 ", "-ab", "128000 ", "-ar", "44100 ", "-ac", "2 ", "-an", "-device",
        "-1 "}},
  };
  for (const Case& c : cases) {
    // A new record for each case keeps one edit from reaching the next.
    CodecOpts record = FullRecord();
    c.edit(record);
    EXPECT_EQ(cutexport::BuildEncoderCommandLine(record, "/opt/cd/ffenc", 7), c.expected) << c.name;
  }
}

TEST(EncoderCommandLine, UnterminatedTextStopsAtItsField) {
  CodecOpts record = FullRecord();
  // Fills the fields to their last byte, leaving no NUL. A builder that read them as ordinary C
  // strings would run on into the members that follow.
  std::memset(record.settings.format, 'x', sizeof record.settings.format);
  std::memset(record.frameBlockName, 'v', sizeof record.frameBlockName);
  Args args = cutexport::BuildEncoderCommandLine(record, "ffenc", 0);
  // Position 4 is the value of "-vshare" and position 11 that of "-f". The count relies on
  // "-logfile" being written for descriptor 0 too, unlike the groups that a zero drops.
  EXPECT_EQ(args[4], std::string(64, 'v'));
  EXPECT_EQ(args[11], std::string(64, 'x'));
}

// Takes one record through both sides, builder and parser, so that a change to an option's name,
// order or number format on one side alone is noticed.
TEST(EncoderCommandLine, FfencReadsBackWhatTheEngineWrites) {
  CodecOpts record = FullRecord();
  Args built = cutexport::BuildEncoderCommandLine(record, "ffenc", 9);
  std::vector<const char*> argv;
  // The pointers refer to the strings in built, which must stay alive and unchanged while argv is
  // in use.
  for (const std::string& a : built) argv.push_back(a.c_str());

  EncoderArgs args;
  std::string error;
  // Reading has two steps: ParseEncoderArgs turns the words into fields, and CheckEncoderArgs then
  // judges whether the values can be used together.
  ASSERT_TRUE(ParseEncoderArgs(static_cast<int>(argv.size()), argv.data(), args, error)) << error;
  ASSERT_TRUE(CheckEncoderArgs(args, error)) << error;
  EXPECT_EQ(args.logDescriptor, 9);
  EXPECT_EQ(args.frameBlockName, "share-10-1");
  EXPECT_EQ(args.frameBlockSize, record.frameBlockSize);
  EXPECT_EQ(args.pcmBlockName, "share-10-2");
  // The space in the folder name survives because the path is one argument of its own, with no
  // quoting involved.
  EXPECT_EQ(args.output, "/home/u/My Movies/film.mp4");
  EXPECT_EQ(args.format, "mp4");
  EXPECT_EQ(args.target, "pal-dvd");
  EXPECT_EQ(args.videoCodec, "libx264");
  EXPECT_EQ(args.videoBitRate, 2000000);
  EXPECT_EQ(args.frameTimeNum, 1001);
  EXPECT_EQ(args.frameTimeDen, 24000);
  EXPECT_EQ(args.width, 640);
  EXPECT_EQ(args.height, 360);
  EXPECT_EQ(args.aspectNum, 16);
  EXPECT_EQ(args.aspectDen, 9);
  EXPECT_FALSE(args.noVideo);
  EXPECT_EQ(args.audioCodec, "aac");
  EXPECT_EQ(args.audioBitRate, 128000);
  EXPECT_EQ(args.sampleRate, 44100);
  EXPECT_EQ(args.channels, 2);
  EXPECT_FALSE(args.noAudio);
  EXPECT_EQ(args.device, 3);
}

TEST(EncoderCommandLine, FfencRefusesWhatItCannotUse) {
  // The size that goes with 64 x 48 pictures of 4 bytes a pixel, 12288 bytes each. It has no
  // trailing space, so the parser has to take numbers with and without one.
  const std::string frameBlock = std::to_string(share::FrameBlockSize(64 * 48 * 4));
  // The cases below change this line by position: 5 is the frame block size, 9 the output, 13 the
  // width, 16 the sample rate and 18 the channels. An argument inserted here shifts them all.
  const Args good = {"ffenc", "-logfile", "0 ", "-vshare", "share-1-1", frameBlock, "-ashare", "share-1-2", "-o",
                     "/tmp/x.mp4", "-f", "mp4", "-s", "64 ", "48 ", "-ar", "22050 ", "-ac", "2 "};
  struct Case {
    const char* name;
    Args args;
    // True when the words can be read and CheckEncoderArgs has to refuse the values; false when
    // ParseEncoderArgs itself has to refuse.
    bool parses;
  };
  // Appends options to the good line. An option that is already there, such as "-ashare" with an
  // empty name, counts as a case only because the later value replaces the earlier one.
  auto with = [&good](std::initializer_list<std::string> extra) {
    Args a = good;
    a.insert(a.end(), extra);
    return a;
  };
  auto replaced = [&good](size_t at, const char* value) {
    Args a = good;
    a[at] = value;
    return a;
  };
  // Several cases are refused for the block size alone. Pictures of 128 x 48 need 24576 bytes each
  // and 4:2:0 ones of 64 x 48 need 4608, while the block in the good line was sized for 12288.
  const Case cases[] = {
      {"unknown option", with({"-y"}), false},
      {"missing value", with({"-r", "1 "}), false},
      {"number with text", replaced(13, "64px"), false},
      {"number out of range", replaced(16, "99999999999"), false},
      {"no output", replaced(9, ""), true},
      {"frame block of another size", replaced(5, "1216 "), true},
      {"zero frame size", replaced(13, "0 "), true},
      {"no sound block", with({"-ashare", ""}), true},
      {"zero channels", replaced(18, "0 "), true},
      {"nine channels", replaced(18, "9 "), true},
      {"zero sample rate", replaced(16, "0 "), true},
      {"negative frame time", with({"-r", "-1 ", "25 "}), true},
      {"half an aspect ratio", with({"-aspect", "16 ", "0 "}), true},
      {"nothing to encode", with({"-vn", "-an"}), true},
      {"negative bit rate", with({"-b", "-5 "}), true},
      {"half a picture size", with({"-picture", "64 ", "0 "}), true},
      {"frame block of the stored size, not the pictures'", with({"-picture", "128 ", "48 "}), true},
      {"4:2:0 pictures in a block of 32-bit ones", with({"-pixfmt", "yuv420p"}), true},
      {"an unknown picture format", with({"-pixfmt", "nv12"}), false},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv;
    for (const std::string& a : c.args) argv.push_back(a.c_str());
    EncoderArgs args;
    std::string error;
    bool parsed = ParseEncoderArgs(static_cast<int>(argv.size()), argv.data(), args, error);
    EXPECT_EQ(parsed, c.parses) << c.name << ": " << error;
    // The check is meant for fields that were read completely, so a line refused by the parser
    // does not reach it.
    if (parsed) {
      EXPECT_FALSE(CheckEncoderArgs(args, error)) << c.name;
    }
    // Whichever step refuses has to leave a message; a refusal without a reason fails here.
    EXPECT_FALSE(error.empty()) << c.name;
  }

  // The good line passes, and a missing frame time becomes 1/10.
  std::vector<const char*> argv;
  for (const std::string& a : good) argv.push_back(a.c_str());
  EncoderArgs args;
  std::string error;
  ASSERT_TRUE(ParseEncoderArgs(static_cast<int>(argv.size()), argv.data(), args, error)) << error;
  ASSERT_TRUE(CheckEncoderArgs(args, error)) << error;
  EXPECT_EQ(args.frameTimeNum, 1);
  EXPECT_EQ(args.frameTimeDen, 10);
  // Without "-picture" the ring's width is the stored width.
  EXPECT_EQ(args.ringWidth(), 64);

  // Pictures composed larger than they are stored: the frame block is theirs.
  Args larger = good;
  // Sized for 96 x 48 pictures, 18432 bytes each, to match the "-picture" group added on the next
  // line.
  larger[5] = std::to_string(share::FrameBlockSize(96 * 48 * 4));
  larger.insert(larger.end(), {"-picture", "96 ", "48 "});
  // The pointers are collected after the last change to the strings, because an insertion can move
  // them and leave older pointers dangling.
  argv.clear();
  for (const std::string& a : larger) argv.push_back(a.c_str());
  // A fresh object keeps the values read from the previous line from passing for values of this
  // one.
  args = EncoderArgs{};
  ASSERT_TRUE(ParseEncoderArgs(static_cast<int>(argv.size()), argv.data(), args, error)) << error;
  ASSERT_TRUE(CheckEncoderArgs(args, error)) << error;
  EXPECT_EQ(args.ringWidth(), 96);
  EXPECT_EQ(args.ringHeight(), 48);
  // The stored width is untouched by "-picture"; the two sizes are kept apart.
  EXPECT_EQ(args.width, 64);

  // 4:2:0 pictures: a block of their size; odd sizes have none.
  for (const auto& [width, fits] : {std::pair{64, true}, std::pair{63, false}}) {
    Args planar = good;
    // 3072 bytes of luma and two chroma planes of 768 make 4608 bytes a picture. The same block is
    // used for width 63, so only the width differs between the two rounds.
    planar[5] = std::to_string(share::FrameBlockSize(64 * 48 * 3 / 2));
    planar[13] = std::to_string(width) + " ";
    planar.insert(planar.end(), {"-pixfmt", "yuv420p"});
    argv.clear();
    for (const std::string& a : planar) argv.push_back(a.c_str());
    args = EncoderArgs{};
    error.clear();
    // The odd width is still a readable number, so parsing succeeds and the refusal has to come
    // from the check.
    ASSERT_TRUE(ParseEncoderArgs(static_cast<int>(argv.size()), argv.data(), args, error)) << error;
    EXPECT_EQ(CheckEncoderArgs(args, error), fits) << width << ": " << error;
    EXPECT_TRUE(args.planarPictures);
    // Width 64 gives 4608; width 63 gives -1, the mark for a picture that has no 4:2:0 size.
    EXPECT_EQ(args.ringPictureBytes(), fits ? 64 * 48 * 3 / 2 : -1);
  }
}

TEST(EncoderCommandLine, OnlyFileContainersAreAllowed) {
  for (const char* name : {"mp4", "mov", "matroska", "webm", "avi", "mpeg", "mpegts", "flv", "3gp", "3g2", "asf",
                           "mp3", "wav", "ogg", "adts", "gif", "ipod"}) {
    EXPECT_TRUE(IsAllowedMuxer(name)) << name;
  }
  for (const char* name : {"tee", "segment", "stream_segment", "image2", "hls", "dash", "rtp", "rtsp", "null",
                           "fifo", "MP4", "mp4 ", "", "mp4,tee"}) {
    // Names have to match whole and in the same case: "MP4", "mp4 " with a space and the list
    // "mp4,tee" are all refused although they contain an allowed name.
    EXPECT_FALSE(IsAllowedMuxer(name)) << name;
  }
  // Null is a valid question with the answer no, apart from the empty string tested above.
  EXPECT_FALSE(IsAllowedMuxer(nullptr));
}

TEST(PartName, NumberGoesBeforeTheFileNamesExtension) {
  struct Case {
    const char* base;
    int part;
    const char* expected;
  };
  // The number goes before the last dot of the last path component, so "my.film.mp4" keeps its
  // first dot and becomes "my.film_2.mp4". A dot at the very end still counts, which turns "film."
  // into "film_6.".
  const Case cases[] = {
      {"/home/u/film.mov", 0, "/home/u/film_0.mov"},
      {"/home/u/film.mov", 1, "/home/u/film_1.mov"},
      {"/home/u/film.mov", 12, "/home/u/film_12.mov"},
      {"/home/u/my.film.mp4", 2, "/home/u/my.film_2.mp4"},
      {"/home/u/v1.2/film", 3, "/home/u/v1.2/film_3"},    // a dot in a folder is no extension
      {"/home/u/v1.2/film.mkv", 3, "/home/u/v1.2/film_3.mkv"},
      {"/home/u/.hidden", 0, "/home/u/.hidden_0"},        // nor is a hidden file's leading dot
      {"film.avi", 4, "film_4.avi"},
      {"film", 5, "film_5"},
      {"/home/u/film.", 6, "/home/u/film_6."},
  };
  for (const Case& c : cases) {
    char dest[256];
    // An ASSERT, because dest is not initialized and comparing it after a refusal would say
    // nothing about the name.
    ASSERT_EQ(Split_OutFileName(c.base, c.part, dest, sizeof dest), 0) << c.base;
    EXPECT_STREQ(dest, c.expected) << c.base;
  }
}

TEST(PartName, RefusesWhatDoesNotFit) {
  char dest[256];
  std::string longest(250, 'a');
  longest += ".mp4";  // 254 characters: "_0" makes 256 with the NUL, one too many
  EXPECT_EQ(Split_OutFileName(longest.c_str(), 0, dest, sizeof dest), -1);
  // The array starts uninitialized, so the empty text shows that a refusal itself clears the
  // destination instead of leaving part of a name.
  EXPECT_STREQ(dest, "");
  // One character less gives 253, and "_0" brings it to 255; with the NUL that fills the 256 bytes
  // exactly.
  longest.erase(0, 1);
  EXPECT_EQ(Split_OutFileName(longest.c_str(), 0, dest, sizeof dest), 0);
  EXPECT_EQ(std::strlen(dest), 255u);
  // The remaining refusals are about the arguments themselves: no base name, a negative part
  // number, and no destination to write to, where even the clearing of the text has to be left
  // out.
  EXPECT_EQ(Split_OutFileName(nullptr, 0, dest, sizeof dest), -1);
  EXPECT_EQ(Split_OutFileName("/a/b.mp4", -1, dest, sizeof dest), -1);
  EXPECT_EQ(Split_OutFileName("/a/b.mp4", 0, nullptr, 0), -1);
}

}  // namespace
