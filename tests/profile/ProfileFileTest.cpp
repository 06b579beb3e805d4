// Reading profile files: a sound file's fields in file order, and every kind
// of malformed file left out of a folder (with the rest loaded).
#include "ProfileFileReader.h"
#include "TestSupport.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Checks the profile reader against files written to a temporary folder. One sound text is the
// base, and variant derives the other profiles from it by a single edit, so a rejection can be put
// down to that edit. The first test reads the sound file and checks its parsed fields; the second
// reads malformed files one by one, then the whole folder, where only the good profiles may
// remain.
const char *kSound = R"(<?xml version="1.0" encoding="UTF-8"?>
<profile DisplayName="Sound" Format="mp4" ExtName="mp4" type="0" Device="7">
  <sub key="vcodec" ListItem="H.264" ListValue="libx264" DefaultValue="0" valueType="string"/>
  <sub key="s" ListItem="Small,Big" ListValue="640x360,1280x720" DefaultValue="1" valueType="string"/>
  <sub key="r" ListItem="23.97 fps,25 fps" ListValue="23.97,25" DefaultValue="-1" valueType="double"/>
  <sub key="ab" ListItem="128 kbps" ListValue="128000" DefaultValue="0" valueType="int"/>
</profile>
)";

// A failed ASSERT leaves only this helper, and the calling test runs on. The file is closed when
// the QFile goes out of scope, so the content is complete before a reader opens it.
void write(const std::string &path, const QString &text)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// The sound file with one replacement made.
QString variant(const char *from, const char *to)
{
    QString text = QString::fromUtf8(kSound);
    // Without a match the text would stay valid and its case would test nothing. EXPECT is used
    // because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(text.contains(QString::fromUtf8(from))) << from;
    // Replaces every occurrence, so `from` must be long enough to match once: DefaultValue="0"
    // alone would change both vcodec and ab.
    text.replace(QString::fromUtf8(from), QString::fromUtf8(to));
    return text;
}

}  // namespace

TEST(ProfileFileTest, ASoundFileGivesItsFieldsInFileOrder)
{
    testsupport::TempDir dir;
    write(dir.File("a.xml"), QString::fromUtf8(kSound));
    QString error;
    const profilefile::ProfilePtr p = profilefile::readProfile(QString::fromStdString(dir.File("a.xml")), &error);
    ASSERT_TRUE(p) << error.toStdString();
    EXPECT_EQ(p->DisplayName, "Sound");
    EXPECT_EQ(p->Format, "mp4");
    EXPECT_EQ(p->ExtName, "mp4");
    EXPECT_EQ(p->type, 0);
    EXPECT_EQ(p->Device, 7);
    ASSERT_EQ(p->subs.size(), 4u);
    EXPECT_EQ(p->subs[0].first, "vcodec");
    EXPECT_EQ(p->subs[1].first, "s");
    EXPECT_EQ(p->subs[2].first, "r");
    EXPECT_EQ(p->subs[3].first, "ab");
    ASSERT_TRUE(p->sub(QStringLiteral("s")));
    EXPECT_EQ(p->sub(QStringLiteral("s"))->values(), QStringList({"640x360", "1280x720"}));
    // DefaultValue is a zero-based index into the values, so 1 means 1280x720 here. The r entry
    // shows that -1 is accepted too.
    EXPECT_EQ(p->sub(QStringLiteral("s"))->DefaultValue, 1);
    EXPECT_EQ(p->sub(QStringLiteral("r"))->DefaultValue, -1);
    EXPECT_EQ(p->sub(QStringLiteral("ar")), nullptr);
}

TEST(ProfileFileTest, MalformedFilesAreLeftOutAndTheRestLoad)
{
    struct Case {
        const char *file;
        QString text;
    };
    // Each row breaks one rule. For example, lengths.xml has one item name for two values, and
    // default.xml has index 2 where two values allow at most 1.
    const Case cases[] = {
        {"lengths.xml", variant("ListItem=\"Small,Big\"", "ListItem=\"Small\"")},
        {"default.xml", variant("ListValue=\"640x360,1280x720\" DefaultValue=\"1\"",
                                "ListValue=\"640x360,1280x720\" DefaultValue=\"2\"")},
        {"ratetype.xml", variant("DefaultValue=\"-1\" valueType=\"double\"", "DefaultValue=\"-1\" valueType=\"int\"")},
        {"bitratetype.xml", variant("ListValue=\"128000\" DefaultValue=\"0\" valueType=\"int\"",
                                    "ListValue=\"128000\" DefaultValue=\"0\" valueType=\"string\"")},
        {"sizetype.xml", variant("DefaultValue=\"1\" valueType=\"string\"", "DefaultValue=\"1\" valueType=\"int\"")},
        {"notanumber.xml", variant("ListValue=\"128000\"", "ListValue=\"fast\"")},
        {"type.xml", variant("type=\"0\"", "type=\"3\"")},
        {"negtype.xml", variant("type=\"0\"", "type=\"-1\"")},
        {"noname.xml", variant("DisplayName=\"Sound\"", "DisplayName=\"\"")},
        {"noformat.xml", variant("Format=\"mp4\" ", "")},
        {"noext.xml", variant("ExtName=\"mp4\"", "ExtName=\" \"")},
        {"nodefault.xml", variant("DefaultValue=\"0\" valueType=\"string\"", "valueType=\"string\"")},
        {"repeatkey.xml", variant("key=\"ab\"", "key=\"s\"")},
        {"broken.xml", variant("</profile>", "</profil>")},
        {"other.xml", QStringLiteral("<settings/>")},
        {"z-duplicate.xml", variant("Device=\"7\"", "Device=\"8\"")},
    };
    testsupport::TempDir dir;
    write(dir.File("sound.xml"), QString::fromUtf8(kSound));
    write(dir.File("second.xml"), variant("DisplayName=\"Sound\"", "DisplayName=\"Second\""));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        write(dir.File(c.file), c.text);
        QString error;
        // The duplicate is well formed by itself and clashes only with sound.xml in the same
        // folder, so it is left out of the single-file check.
        if (std::string(c.file) != "z-duplicate.xml") {
            // The folder check cannot replace this one: an accepted sizetype.xml would sort just
            // before sound.xml and take its name, still leaving two profiles with the expected
            // names and Device.
            EXPECT_FALSE(profilefile::readProfile(QString::fromStdString(dir.File(c.file)), &error));
            EXPECT_FALSE(error.isEmpty());
        }
    }
    EXPECT_FALSE(profilefile::readProfile(QString::fromStdString(dir.File("missing.xml"))));

    const auto profiles = profilefile::readProfileFolder(QString::fromStdString(dir.path()));
    // The folder holds 18 files: 15 malformed, one duplicate and the two good ones.
    ASSERT_EQ(profiles.size(), 2u);
    // File name order: second.xml, then sound.xml; the duplicate name of
    // z-duplicate.xml is left out.
    EXPECT_EQ(profiles[0]->DisplayName, "Second");
    EXPECT_EQ(profiles[1]->DisplayName, "Sound");
    // Device 7 shows that sound.xml was kept; z-duplicate.xml carries 8, so the first file in name
    // order wins.
    EXPECT_EQ(profiles[1]->Device, 7);
}
