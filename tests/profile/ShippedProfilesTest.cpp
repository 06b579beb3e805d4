// The shipped output profiles: all load, "MPEG-4 AVC" with "640x360" among
// its sizes, sound-only and picture-only ones are there, and every profile
// names an allowed container and encoders of this system's FFmpeg with
// sample rates and channel counts each encoder accepts, even frame sizes and
// frame rates written exactly.
#include "MuxerAllowList.h"
#include "ProfileFileReader.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// The build lays the profiles out beside the tests.
const QString kFolder = QStringLiteral("Resources/profile");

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
