// The shipped output profiles: all load, "MPEG-4 AVC" with "640x360" among
// its sizes, sound-only and picture-only ones are there, and every profile
// names an allowed container and encoders of this system's FFmpeg with
// sample rates and channel counts each encoder accepts, even frame sizes and
// frame rates written exactly; every picture encoder opens with settings that
// use the machine's cores (VP9 at the good deadline at a speed that keeps its
// quality, its rows in parallel, writing each picture as it comes).
#include "MuxerAllowList.h"
#include "ProfileFileReader.h"
#include "StreamEncoders.h"
#include "TestSupport.h"

#include <QDir>
#include <QSet>

#include <memory>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/cpu.h>
#include <libavutil/opt.h>
}

namespace {

// The build lays the profiles out beside the tests.
const QString kFolder = QStringLiteral("Resources/profile");
// libvpx's "good" deadline as the encoder's "deadline" option holds it (VPX_DL_GOOD_QUALITY).
constexpr int64_t kGoodDeadline = 1000000;

std::vector<profilefile::ProfilePtr> shipped()
{
    return profilefile::readProfileFolder(kFolder);
}

bool acceptsRate(const AVCodec *codec, int rate)
{
    if (codec->supported_samplerates == nullptr)
        return true;
    for (const int *r = codec->supported_samplerates; *r != 0; ++r)
        if (*r == rate)
            return true;
    return false;
}

bool acceptsChannels(const AVCodec *codec, int channels)
{
    if (codec->ch_layouts == nullptr)
        return true;
    for (const AVChannelLayout *l = codec->ch_layouts; l->nb_channels != 0; ++l)
        if (l->nb_channels == channels)
            return true;
    return false;
}

// An export's pictures with `encoder` at width x height, 30 a second, 2 Mbit/s.
EncoderArgs pictureArgs(const std::string &encoder, int width, int height)
{
    EncoderArgs args;
    args.videoCodec = encoder;
    args.width = width;
    args.height = height;
    args.frameTimeNum = 1;
    args.frameTimeDen = 30;
    args.videoBitRate = 2000000;
    return args;
}

}  // namespace

TEST(ShippedProfilesTest, EveryFileLoadsAndTheDefaultIsThere)
{
    const auto profiles = shipped();
    const QStringList files = QDir(kFolder).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_GE(files.size(), 10);
    EXPECT_EQ(profiles.size(), size_t(files.size())) << "a shipped profile was left out";
    QSet<int> types;
    profilefile::ProfilePtr avc;
    for (const auto &p : profiles) {
        types.insert(p->type);
        if (p->DisplayName == QLatin1String("MPEG-4 AVC"))
            avc = p;
    }
    EXPECT_EQ(types, QSet<int>({0, 1, 2}));
    ASSERT_TRUE(avc);
    EXPECT_EQ(avc->Format, "mp4");
    EXPECT_EQ(avc->sub(QStringLiteral("vcodec"))->ListValue, "libx264");
    EXPECT_EQ(avc->sub(QStringLiteral("acodec"))->ListValue, "aac");
    EXPECT_TRUE(avc->sub(QStringLiteral("s"))->values().contains(QStringLiteral("640x360")));
}

TEST(ShippedProfilesTest, ContainersEncodersAndValuesTheEncodersAccept)
{
    const QSet<QString> rates = {"23.97", "29.97", "59.94"};
    for (const auto &p : shipped()) {
        SCOPED_TRACE(p->DisplayName.toStdString());
        EXPECT_TRUE(IsAllowedMuxer(p->Format.toUtf8().constData()));
        const bool video = p->type != 1;
        const bool audio = p->type != 2;
        EXPECT_EQ(p->sub(QStringLiteral("vcodec")) != nullptr, video);
        EXPECT_EQ(p->sub(QStringLiteral("acodec")) != nullptr, audio);
        if (video) {
            for (const QString &name : p->sub(QStringLiteral("vcodec"))->values()) {
                const AVCodec *codec = avcodec_find_encoder_by_name(name.toUtf8().constData());
                ASSERT_TRUE(codec) << name.toStdString();
                EXPECT_EQ(codec->type, AVMEDIA_TYPE_VIDEO);
            }
            for (const QString &size : p->sub(QStringLiteral("s"))->values()) {
                const QStringList wh = size.split(QLatin1Char('x'));
                ASSERT_EQ(wh.size(), 2) << size.toStdString();
                EXPECT_EQ(wh[0].toInt() % 2, 0) << size.toStdString();
                EXPECT_EQ(wh[1].toInt() % 2, 0) << size.toStdString();
                EXPECT_GT(wh[1].toInt(), 0);
            }
            for (const QString &rate : p->sub(QStringLiteral("r"))->values()) {
                bool whole = false;
                rate.toInt(&whole);
                EXPECT_TRUE(whole || rates.contains(rate)) << rate.toStdString();
            }
            for (const QString &b : p->sub(QStringLiteral("b"))->values())
                EXPECT_GE(b.toInt(), 100000) << "bits per second: " << b.toStdString();
        }
        if (audio) {
            const QStringList encoders = p->sub(QStringLiteral("acodec"))->values();
            for (const QString &name : encoders) {
                const AVCodec *codec = avcodec_find_encoder_by_name(name.toUtf8().constData());
                ASSERT_TRUE(codec) << name.toStdString();
                EXPECT_EQ(codec->type, AVMEDIA_TYPE_AUDIO);
                for (const QString &rate : p->sub(QStringLiteral("ar"))->values())
                    EXPECT_TRUE(acceptsRate(codec, rate.toInt())) << name.toStdString() << " " << rate.toStdString();
                for (const QString &channels : p->sub(QStringLiteral("ac"))->values())
                    EXPECT_TRUE(acceptsChannels(codec, channels.toInt()))
                        << name.toStdString() << " " << channels.toStdString();
            }
            for (const QString &b : p->sub(QStringLiteral("ab"))->values())
                EXPECT_TRUE(b.toInt() == 0 || b.toInt() >= 32000) << "bits per second: " << b.toStdString();
        }
    }
}

// Each picture encoder of each profile, opened for the profile's largest size
// as an export opens it: encoders with threads of their own choose their
// count (the ffmpeg tool's "auto"), slice- or frame-threaded ones get one per
// core, and VP9 runs at the good deadline faster than its default speed 1
// (a fraction of real time) but no faster than speed 3 (within 0.5 dB of
// SSIM of speed 1 at 1080p, bench/export/vp9-settings.py; the real-time
// deadline lost 2.6 to 5 dB), holding no frames back, with its rows in
// parallel over as many tile columns as the width allows.
TEST(ShippedProfilesTest, PictureEncodersUseTheCores)
{
    int vp9 = 0;
    for (const auto &p : shipped()) {
        if (!p->hasVideo())
            continue;
        int width = 0, height = 0;
        for (const QString &size : p->sub(QStringLiteral("s"))->values()) {
            const QStringList wh = size.split(QLatin1Char('x'));
            if (wh.size() == 2 && wh[0].toInt() * wh[1].toInt() > width * height) {
                width = wh[0].toInt();
                height = wh[1].toInt();
            }
        }
        for (const QString &name : p->sub(QStringLiteral("vcodec"))->values()) {
            SCOPED_TRACE(p->DisplayName.toStdString() + " " + name.toStdString());
            AVFormatContext *container = nullptr;
            ASSERT_GE(avformat_alloc_output_context2(&container, nullptr, p->Format.toUtf8().constData(), nullptr),
                      0);
            const std::unique_ptr<AVFormatContext, void (*)(AVFormatContext *)> output(container,
                                                                                       avformat_free_context);
            {
                const EncoderArgs args = pictureArgs(name.toStdString(), width, height);
                VideoEncoder encoder;
                std::string error;
                ASSERT_TRUE(encoder.Open(output.get(), args, error)) << error;
                AVCodecContext *c = encoder.ctx();
                if (c->codec->capabilities & AV_CODEC_CAP_OTHER_THREADS) {
                    EXPECT_EQ(c->thread_count, 0) << "the encoder's own automatic threads";
                } else if (c->codec->capabilities & (AV_CODEC_CAP_SLICE_THREADS | AV_CODEC_CAP_FRAME_THREADS)) {
                    EXPECT_TRUE(c->thread_count > 1 || av_cpu_count() == 1) << c->thread_count << " threads";
                }
                if (name == QLatin1String("libvpx-vp9")) {
                    ++vp9;
                    int64_t rowMt = 0, deadline = 0, speed = 0, tiles = 0, heldBack = -1;
                    ASSERT_GE(av_opt_get_int(c->priv_data, "row-mt", 0, &rowMt), 0);
                    ASSERT_GE(av_opt_get_int(c->priv_data, "lag-in-frames", 0, &heldBack), 0);
                    ASSERT_GE(av_opt_get_int(c->priv_data, "deadline", 0, &deadline), 0);
                    ASSERT_GE(av_opt_get_int(c->priv_data, "cpu-used", 0, &speed), 0);
                    ASSERT_GE(av_opt_get_int(c->priv_data, "tile-columns", 0, &tiles), 0);
                    EXPECT_EQ(rowMt, 1);
                    EXPECT_EQ(deadline, kGoodDeadline) << "the good deadline";
                    EXPECT_TRUE(speed >= 2 && speed <= 3) << "speed " << speed;
                    EXPECT_EQ(heldBack, 0) << "each picture encoded as it comes, none held back";
                    EXPECT_TRUE(tiles >= 0 && (width >> tiles) >= 256 && (tiles == 4 || (width >> (tiles + 1)) < 256))
                        << "2^" << tiles << " columns of at least 256 pixels, as many as fit " << width;
                }
            }
        }
    }
    EXPECT_GE(vp9, 1) << "the VP9 profile is among the shipped ones";
}

// The VP9 profile's encoder at its largest size, writing into a file as an
// export does: each picture's packet reaches the file before the next picture
// is given (an encoder holding pictures back works alone on one core at the
// start of every export and writes nothing until it has them).
TEST(ShippedProfilesTest, Vp9WritesEachPictureAsItComes)
{
    profilefile::ProfilePtr webm;
    for (const auto &p : shipped())
        if (p->hasVideo() && p->sub(QStringLiteral("vcodec"))->values().contains(QStringLiteral("libvpx-vp9")))
            webm = p;
    ASSERT_TRUE(webm) << "the VP9 profile is among the shipped ones";
    const QStringList size = webm->sub(QStringLiteral("s"))->values().constLast().split(QLatin1Char('x'));
    ASSERT_EQ(size.size(), 2);

    const testsupport::TempDir dir;
    const std::string path = dir.File("held-back." + webm->ExtName.toStdString());
    AVFormatContext *container = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&container, nullptr, webm->Format.toUtf8().constData(), path.c_str()), 0);
    const std::unique_ptr<AVFormatContext, void (*)(AVFormatContext *)> output(container, [](AVFormatContext *c) {
        avio_closep(&c->pb);
        avformat_free_context(c);
    });
    const EncoderArgs args = pictureArgs("libvpx-vp9", size[0].toInt(), size[1].toInt());
    VideoEncoder encoder;
    std::string error;
    ASSERT_TRUE(encoder.Open(output.get(), args, error)) << error;
    ASSERT_GE(avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(output.get(), nullptr), 0);

    std::vector<uint8_t> picture(static_cast<size_t>(args.width) * args.height * 4);
    for (int given = 1; given <= 3; ++given) {
        for (size_t i = 0; i < picture.size(); ++i)
            picture[i] = static_cast<uint8_t>(i * 7 + given * 31);
        ASSERT_TRUE(encoder.Write(picture.data(), error)) << error;
        EXPECT_EQ(output->streams[0]->nb_frames, given) << "packets in the file after " << given << " pictures";
    }
    ASSERT_TRUE(encoder.Flush(error)) << error;
    EXPECT_EQ(output->streams[0]->nb_frames, 3);
    EXPECT_GE(av_write_trailer(output.get()), 0);
}
