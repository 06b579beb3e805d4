// The Basic editor's settings file: start-up reading, writing at quit, and
// its private temporary folders; the two text utilities and the day log.
#include "SettingsFileFixture.h"
#include "StringUtils.h"
#include "TestApplication.h"
#include "UIAction.h"
#include "VRXLog.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the settings code against a user copy and a temporary folder made for the test. The values
// under test are static members of UIAction and outlive each test, so SetUp overwrites them first.
class BasicSettings : public SettingsFileFixture {
protected:
    void SetUp() override
    {
        SettingsFileFixture::SetUp();
        // The private temporary folders are expected under TMPDIR, so it has to point into
        // temporary_ before a test body reads the settings.
        qputenv("TMPDIR", temporary_.path().toUtf8());
        // These starting values differ from what a first start should give: "unset" against real
        // paths, true against false, and -1 against 0. A value the reader forgot to assign
        // therefore shows up as a failure.
        UIAction::kDefOutputPath = UIAction::photoOutputPath = UIAction::photoOutputFormat = "unset";
        UIAction::kProfileName = "unset";
        UIAction::isAutoUpdates = true;
        UIAction::kImageIndex = -1;
    }
    QString movies() { return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation); }
    static QString user(const QString &inner) { return "<config><user>" + inner + "</user></config>"; }

    // As a member it exists before SetUp runs and lasts until after TearDown, so the standard
    // paths and QSettings have an application object throughout.
    TestApplication<QGuiApplication> app_;
    QTemporaryDir temporary_;
    // This user's private temporary folder under TMPDIR.
    QString privateTemporary() { return temporary_.filePath("Settings-" + QString::number(::geteuid())); }
};

TEST_F(BasicSettings, StartUpValues)
{
    // An element that is absent or a file that does not parse gives the same defaults as a first
    // start. Only the exact text "Yes" turns updates on, so "yes" reads as false, and white space
    // around a value is dropped: "\n  /out  \n" becomes "/out".
    struct Case {
        const char *name;
        QString userCopy;  // "" for none (first start)
        QString output, photoPath, format, profile;
        bool updates;
    } cases[] = {
        {"first start", "", movies() + "/Kestrava Studio", movies() + "/Kestrava Studio/photo", "jpg", "", false},
        {"malformed", "<config><user>", movies() + "/Kestrava Studio", movies() + "/Kestrava Studio/photo", "jpg",
         "", false},
        {"values",
         user("<outputpath>/out</outputpath><photooutputpath>/ph</photooutputpath>"
              "<photooutputformat>png</photooutputformat><autoCheckForUpdates>Yes</autoCheckForUpdates>"
              "<lastselectprofilename>AVI</lastselectprofilename>"),
         "/out", "/ph", "png", "AVI", true},
        {"lower-case yes", user("<autoCheckForUpdates>yes</autoCheckForUpdates>"),
         movies() + "/Kestrava Studio", movies() + "/Kestrava Studio/photo", "jpg", "", false},
        {"trimmed", user("<outputpath>\n  /out  \n</outputpath><photooutputformat> bmp </photooutputformat>"), "/out",
         movies() + "/Kestrava Studio/photo", "bmp", "", false},
        {"no user element", "<config><product/></config>", movies() + "/Kestrava Studio",
         movies() + "/Kestrava Studio/photo", "jpg", "", false},
    };
    for (const Case &c : cases) {
        // The copy of the case before would otherwise be read again, and the first-start case
        // needs no copy at all.
        QFile::remove(SettingsFile::configPath());
        if (!c.userCopy.isEmpty())
            writeUserCopy(c.userCopy.toUtf8());
        UIAction::readInfoFromXml();
        EXPECT_EQ(UIAction::kDefOutputPath, c.output) << c.name;
        EXPECT_EQ(UIAction::photoOutputPath, c.photoPath) << c.name;
        EXPECT_EQ(UIAction::photoOutputFormat, c.format) << c.name;
        EXPECT_EQ(UIAction::kProfileName, c.profile) << c.name;
        EXPECT_EQ(UIAction::isAutoUpdates, c.updates) << c.name;
        // Reading also puts the profile name into the user defaults, the empty name included, so a
        // name from an earlier case must not linger there.
        EXPECT_EQ(QSettings().value("profileName").toString(), c.profile) << c.name;
    }
    // The first start and the malformed copy were replaced by the bundle copy.
    QFile::remove(SettingsFile::configPath());
    UIAction::readInfoFromXml();
    // Compared as raw bytes: a first start copies the bundle's file as it is rather than writing a
    // new document.
    EXPECT_EQ(userCopy(), bundleCopy());
    EXPECT_EQ(QSettings().value("appName").toString(), "CutDesk Lite");
    EXPECT_EQ(QSettings().value("buildver").toString(), "1.0.0");
}

TEST_F(BasicSettings, TheSnapshotNumberComesFromTheUserDefaults)
{
    UIAction::readInfoFromXml();
    // With no number stored yet the reader gives 0, not the -1 from SetUp.
    EXPECT_EQ(UIAction::kImageIndex, 0);
    // A temporary QSettings is enough, as objects for the same location within one process see
    // each other's changes at once.
    QSettings().setValue("imageIndex", 42);
    UIAction::readInfoFromXml();
    EXPECT_EQ(UIAction::kImageIndex, 42);
}

TEST_F(BasicSettings, QuitWritesTheFiveUserValuesOnly)
{
    // The elements and the attribute that the program does not own are there to show that saving
    // edits the document in place instead of building a new one.
    const QByteArray original =
        "<config><product><name>Kept</name><extra a=\"1\">x</extra></product>"
        "<user><outputpath>/a</outputpath><other>stays</other>"
        "<autoCheckForUpdates>yes</autoCheckForUpdates></user><more/></config>";
    writeUserCopy(original);
    // Reading first loads all five values. Three are then changed by hand, and the other two are
    // saved as they were read.
    UIAction::readInfoFromXml();
    UIAction::kDefOutputPath = "/new out";
    UIAction::photoOutputFormat = "bmp";
    UIAction::kProfileName = "MPEG-4";
    UIAction::saveInfoToXml();
    QDomDocument written;
    ASSERT_TRUE(written.setContent(userCopy()));
    const QDomElement root = written.documentElement();
    const QDomElement u = root.firstChildElement("user");
    EXPECT_EQ(u.firstChildElement("outputpath").text(), "/new out");
    EXPECT_EQ(u.firstChildElement("photooutputformat").text(), "bmp");
    // The original had no such element: the default taken at reading is written into a new one.
    EXPECT_EQ(u.firstChildElement("photooutputpath").text(), movies() + "/Kestrava Studio/photo");
    // The lower-case "yes" in the original was read as false, and false is written as "No".
    EXPECT_EQ(u.firstChildElement("autoCheckForUpdates").text(), "No");
    EXPECT_EQ(u.firstChildElement("lastselectprofilename").text(), "MPEG-4");
    EXPECT_EQ(u.firstChildElement("other").text(), "stays");
    EXPECT_EQ(root.firstChildElement("product").firstChildElement("name").text(), "Kept");
    EXPECT_EQ(root.firstChildElement("product").firstChildElement("extra").attribute("a"), "1");
    EXPECT_FALSE(root.firstChildElement("more").isNull());

    // A copy without "user" gets the element with its five children.
    writeUserCopy("<config><product/></config>");
    // This read also resets the values changed above. With no "user" element the format falls back
    // from "bmp" to "jpg", which the last check of the test relies on.
    UIAction::readInfoFromXml();
    UIAction::saveInfoToXml();
    ASSERT_TRUE(written.setContent(userCopy()));
    const QDomElement made = written.documentElement().firstChildElement("user");
    ASSERT_FALSE(made.isNull());
    // The test is for the element, not its text, because the profile name is empty here and must
    // still get its own element.
    for (const char *name :
         {"outputpath", "photooutputpath", "photooutputformat", "autoCheckForUpdates", "lastselectprofilename"})
        EXPECT_FALSE(made.firstChildElement(name).isNull()) << name;
    EXPECT_EQ(made.firstChildElement("photooutputformat").text(), "jpg");
}

TEST_F(BasicSettings, PrivateTemporaryFoldersAreTheUsersOwn)
{
    UIAction::readInfoFromXml();
    EXPECT_EQ(UIAction::sysTmpPath, privateTemporary() + "/Reelshift");
    EXPECT_EQ(UIAction::kVideoImagePath, privateTemporary() + "/Reelshift/Images");
    for (const QString &folder : {UIAction::sysTmpPath, UIAction::kVideoImagePath}) {
        struct stat info {};
        // lstat does not follow links, so a link to a directory would fail the S_ISDIR check
        // below.
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask keeps the nine permission bits; 0700 leaves the folder to its owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder.toStdString();
    }
    // A folder there with wider rights is narrowed; a link is refused.
    ::chmod(QFile::encodeName(UIAction::sysTmpPath).constData(), 0755);
    // Can be called again on folders that already exist, and then corrects their rights: 0755 goes
    // back to 0700.
    UIAction::prepareTemporaryFolders();
    struct stat info {};
    ::lstat(QFile::encodeName(UIAction::sysTmpPath).constData(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // symlink fails when the name is taken, so the real folder has to go first.
    QDir(UIAction::sysTmpPath).removeRecursively();
    // The link leads to a directory that exists, so a check that followed links would accept it.
    ASSERT_EQ(::symlink("/tmp", QFile::encodeName(privateTemporary() + "/Reelshift").constData()), 0);
    UIAction::prepareTemporaryFolders();
    // Refusing the outer folder empties both paths, as the images folder lies inside it.
    EXPECT_EQ(UIAction::sysTmpPath, "");
    EXPECT_EQ(UIAction::kVideoImagePath, "");
}

TEST(BasicUtils, ItoaAndStrreverse)
{
    const struct {
        // Bases run from 2 to 36, and 1 and 37 on either side give an empty text. The smallest
        // long long is written as a subtraction because 9223372036854775808 does not fit the type
        // as a literal; for the same reason itoa cannot simply negate that value.
        long long value;
        int base;
        const char *text;
    } cases[] = {{0, 10, "0"},       {255, 16, "ff"},  {-255, 16, "-ff"}, {5, 2, "101"}, {35, 36, "z"},
                 {7, 1, ""},         {7, 37, ""},      {-9223372036854775807LL - 1, 10, "-9223372036854775808"}};
    for (const auto &c : cases)
        EXPECT_EQ(itoa(c.value, c.base), c.text) << c.value << " " << c.base;
    char text[] = "abcde";
    // Both ends are included: from 'b' to 'd' the text "bcd" turns into "dcb", and the letters
    // outside stay.
    strreverse(text + 1, text + 3);
    EXPECT_STREQ(text, "adcbe");
    // Null pointers must be accepted; returning at all is the check.
    strreverse(nullptr, nullptr);
}

TEST(BasicUtils, DayLogAppendsOneLinePerMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(VRXLog::LogIn(dir.path(), "first"));
    ASSERT_TRUE(VRXLog::LogIn(dir.path(), "second"));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // Both messages went to one file, so the second call appended rather than replacing the first
    // or opening another.
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0], QDateTime::currentDateTime().toString("yyyyMMdd") + ".txt");
    QFile file(dir.filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Each message ends with a line break, so two messages split into two lines and an empty rest.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("\tfirst"));
    // The time stamp before the tab takes 19 characters.
    EXPECT_EQ(lines[0].indexOf('\t'), 19);
    EXPECT_FALSE(VRXLog::LogIn("", "nothing"));
}

// The day log is a file of its own: a link in its place, to a file or to
// nowhere, is never written through.
TEST(BasicUtils, DayLogNeverWritesThroughALink)
{
    QTemporaryDir dir;
    const QString today = dir.filePath(QDateTime::currentDateTime().toString("yyyyMMdd") + ".txt");
    const QString target = dir.filePath("target");
    // The second pass matters because opening a dangling link for writing would normally create
    // the file it points to.
    for (const bool targetThere : {true, false}) {
        SCOPED_TRACE(targetThere ? "a link to a file" : "a link to nowhere");
        // Removes the link itself and not its target, which is why the target is removed
        // separately.
        QFile::remove(today);
        QFile::remove(target);
        if (targetThere) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept\n");
        }
        // The first argument is what the link points to and the second is the link's own name. The
        // target need not exist.
        ASSERT_TRUE(QFile::link(target, today));
        EXPECT_FALSE(VRXLog::LogIn(dir.path(), "message"));
        QFile file(target);
        if (targetThere) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "kept\n");
        } else {
            // A target that is still absent shows that nothing was created through the link.
            EXPECT_FALSE(file.exists());
        }
    }
}

}  // namespace
