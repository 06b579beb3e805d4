/*
 * Checks how the Pro editor's settings travel between an XML user copy on disk, the static members
 * of UIAction and QSettings. A typical test writes a user copy, lets UIAction read it, checks or
 * changes the members, saves, and looks at the bytes on disk. A user copy that can't be used gives
 * way to the bundle copy, while a usable one keeps the parts the settings code doesn't know. The
 * members are shared by all tests, and a read can overwrite a value set before it, so changes go
 * between the read and the save. The last tests cover file sizes and the opening of folders and
 * pages.
 */
#include "SettingsFileFixture.h"
#include "TestApplication.h"
#include "ReaderChecks.h"
#include "TestSupport.h"
#include "UIAction.h"
#include "UrlCatcher.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The Pro editor's settings, starting from values that tell whether they
// were filled.
class Settings : public SettingsFileFixture {
protected:
    void SetUp() override
    {
        SettingsFileFixture::SetUp();
        // These members are static and outlive a test, so without this reset a value left by one
        // test could pass for one the next test has read. A member that still says "unset" after a
        // read was not filled.
        UIAction::kDefOutputPath = UIAction::kDefInputPath = UIAction::photoOutputPath = "unset";
        UIAction::photoOutputFormat = UIAction::kProfileName = UIAction::kProductName = "unset";
        // Starts as false so that a true seen later must come from a Yes in the file.
        UIAction::isAutoUpdates = false;
    }

    // The input folder expected when the user defaults name none, and the parent of the default
    // output folder "Kestrava Studio".
    QString movies() { return home_.filePath("Videos"); }
};

TEST_F(Settings, UserCopyLivesInThePrivateDataFolder)
{
    EXPECT_EQ(UIAction::configPath(), home_.filePath("data/CutDeskTest/Settings/Config.xml"));
    // The folder has to exist although the test itself has asked for nothing but the path; a later
    // write relies on it.
    EXPECT_TRUE(QFileInfo(home_.filePath("data/CutDeskTest/Settings")).isDir());
}

TEST_F(Settings, MissingOrCorruptUserCopyIsReplacedByTheBundleCopy)
{
    // An empty copy, XML that ends before its elements are closed, and bytes that are no XML text.
    // Each has to lead to the same repair as a missing file.
    const QByteArray broken[] = {QByteArray(), QByteArray("<config><user>"), QByteArray("\xff\xfe garbage")};
    EXPECT_FALSE(UIAction::readConfigXml().isNull()) << "missing";
    EXPECT_EQ(userCopy(), bundleCopy());
    for (const QByteArray &text : broken) {
        writeUserCopy(text);
        QDomDocument document = UIAction::readConfigXml();
        // A null document would make the checks below meaningless, so the test stops here instead
        // of going on.
        ASSERT_FALSE(document.isNull());
        EXPECT_EQ(userCopy(), bundleCopy());
        EXPECT_EQ(document.documentElement().tagName(), "config");
    }
    // The repaired copy is the one saved later.
    writeUserCopy("not xml");
    // No read comes in between: the save itself meets the corrupt copy, repairs it from the bundle
    // copy and then puts the new path into the result.
    UIAction::kDefOutputPath = "/out/here";
    UIAction::saveInfoToXml();
    EXPECT_TRUE(userCopy().contains("<outputpath>/out/here</outputpath>"));
    // The test never sets a build version, so finding one shows that the save started from the
    // bundle copy and not from an empty document.
    EXPECT_TRUE(userCopy().contains("<buildver>1.0.0</buildver>"));

    // A valid user copy is never overwritten.
    writeUserCopy("<other><user><outputpath>/mine</outputpath></user></other>");
    UIAction::readInfoFromXml();
    EXPECT_EQ(UIAction::kDefOutputPath, "/mine");
    EXPECT_TRUE(userCopy().contains("/mine"));

    // Without a readable bundle copy either, there is no document.
    QFile::remove(home_.filePath("bundle/Config.xml"));
    // Written after the bundle copy is gone, so the repair has no source left. Both readers must
    // then answer with a null document, which callers have to check for.
    writeUserCopy("broken");
    EXPECT_TRUE(UIAction::readConfigXml().isNull());
    EXPECT_TRUE(UIAction::readAppConfigXml().isNull());
}

TEST_F(Settings, EmptyValuesTakeTheirDefaults)
{
    // What a read must yield for the content of one user element. An empty output, or an empty
    // photoPath, stands for the default folder, which is known only at run time.
    struct Case {
        const char *user;
        const char *output;
        const char *photoPath;
        const char *photoFormat;
        bool updates;
        const char *profile;
    };
    const QString studio = movies() + "/Kestrava Studio";
    // The first row has the elements but leaves them empty, the second lacks them, and both end in
    // the same defaults. The second also shows that only the exact spelling "Yes" switches updates
    // on: "yes" gives false. In the third, two outputpath elements are present and the first wins,
    // so "/o" is expected and not "/second".
    const Case cases[] = {
        {"<outputpath/><photooutputpath></photooutputpath><photooutputformat/>"
         "<autoCheckForUpdates>Yes</autoCheckForUpdates><lastselectprofilename/>",
         "", "", "jpg", true, "MPEG-4 AVC"},
        {"<autoCheckForUpdates>yes</autoCheckForUpdates>", "", "", "jpg", false, "MPEG-4 AVC"},
        {"<outputpath>/o</outputpath><photooutputpath>/p</photooutputpath>"
         "<photooutputformat>png</photooutputformat><autoCheckForUpdates>No</autoCheckForUpdates>"
         "<lastselectprofilename>WebM</lastselectprofilename><outputpath>/second</outputpath>",
         "/o", "/p", "png", false, "WebM"},
    };
    for (const Case &c : cases) {
        writeUserCopy(QByteArray("<config><product/><user>") + c.user + "</user></config>");
        UIAction::readInfoFromXml();
        // For the first row *c.output is the terminating null character, so the expected path is
        // the studio folder below Videos; for the third row it is "/o" itself.
        EXPECT_EQ(UIAction::kDefOutputPath, *c.output ? QString(c.output) : studio) << c.user;
        EXPECT_EQ(UIAction::photoOutputPath, *c.photoPath ? QString(c.photoPath) : studio + "/photo") << c.user;
        EXPECT_EQ(UIAction::photoOutputFormat, c.photoFormat) << c.user;
        EXPECT_EQ(UIAction::isAutoUpdates, c.updates) << c.user;
        EXPECT_EQ(UIAction::kProfileName, c.profile) << c.user;
        EXPECT_EQ(UIAction::kDefInputPath, movies());
        EXPECT_EQ(UIAction::kVideoImagePath, "/tmp/Reelshift/Images");
        // The profile name also goes to the user defaults, and it is replaced there by each read,
        // unlike the folders checked further down, which stay once they are set.
        EXPECT_EQ(QSettings().value("profileName").toString(), c.profile);
    }
    QSettings defaults;
    EXPECT_EQ(defaults.value("appName").toString(), "CutDesk") << "from the bundle copy";
    EXPECT_EQ(defaults.value("buildver").toString(), "1.0.0");
    // The three media folders are stored with a slash at the end, while kDefInputPath above has
    // none. Code that joins file names to them has to know which form it holds.
    EXPECT_EQ(defaults.value("videoPath").toString(), movies() + "/");
    EXPECT_EQ(defaults.value("audioPath").toString(), home_.filePath("Music") + "/");
    EXPECT_EQ(defaults.value("imagePath").toString(), home_.filePath("Pictures") + "/");
    EXPECT_TRUE(QFileInfo("/tmp/Reelshift/Images").isDir());

    // Values already in the user defaults stay.
    defaults.setValue("videoPath", "/my/videos/");
    // This key takes precedence over the Videos folder that the loop above saw as the input path.
    defaults.setValue("kDefInputPath", "/my/input");
    // Hands the two values over to the settings storage before the reader looks for them.
    defaults.sync();
    UIAction::readInfoFromXml();
    EXPECT_EQ(QSettings().value("videoPath").toString(), "/my/videos/");
    EXPECT_EQ(UIAction::kDefInputPath, "/my/input");
}

// The build writes the product information beside this test, from the
// product's texts.
TEST_F(Settings, ProductNameComesFromTheProductInformation)
{
    // With neither a product nor a user element here, the name can't have come from the user copy,
    // and "unset" from SetUp() would show if nothing had supplied it.
    writeUserCopy("<config/>");
    UIAction::readInfoFromXml();
    EXPECT_EQ(UIAction::kProductName, "CutDesk");
}

TEST_F(Settings, NoUserElementFillsNothing)
{
    // The copy is valid, so it isn't replaced by the bundle copy, whose user element would
    // otherwise fill the members.
    writeUserCopy("<config><product/></config>");
    UIAction::readInfoFromXml();
    EXPECT_EQ(UIAction::kDefOutputPath, "unset");
    EXPECT_EQ(UIAction::kProfileName, "unset");
    // The user defaults are filled even so: the application name doesn't depend on the user
    // element.
    EXPECT_EQ(QSettings().value("appName").toString(), "CutDesk");
}

TEST_F(Settings, SavingKeepsWhatItDoesNotKnow)
{
    // Mixes what the settings code writes (outputpath) with things it must carry along untouched:
    // attributes, a CDATA section, a text with spaces at both ends, and whole elements beside
    // user.
    writeUserCopy("<?xml version=\"1.0\"?>\n<config version=\"7\"><product><name>X</name></product>"
                  "<user id=\"u\"><outputpath>/old</outputpath><extra a=\"1\"><![CDATA[a < b && c]]></extra>"
                  "<lastselectprofilename>Kept</lastselectprofilename><note>  spaced  </note></user>"
                  "<plugins><plugin name=\"p\"/></plugins></config>");
    UIAction::readInfoFromXml();
    UIAction::kDefOutputPath = "/new/out";
    UIAction::photoOutputFormat = "png";
    UIAction::photoOutputPath = "/new/photo";
    UIAction::isAutoUpdates = true;
    // The save doesn't write the profile name. The list below therefore still expects "Kept" in
    // the file, although the member now says otherwise.
    UIAction::kProfileName = "Changed";
    UIAction::saveInfoToXml();

    const QByteArray saved = userCopy();
    for (const char *kept : {"<config version=\"7\">", "<name>X</name>", "<user id=\"u\">", "<extra a=\"1\">",
                             "<![CDATA[a < b && c]]>", "<lastselectprofilename>Kept</lastselectprofilename>",
                             "<note>  spaced  </note>", "<plugin name=\"p\"/>"})
        EXPECT_TRUE(saved.contains(kept)) << kept << "\n" << saved.constData();
    // Only outputpath was in the copy before. The other three elements have to be created by the
    // save, and the flag true has to be written as "Yes".
    for (const char *written : {"<outputpath>/new/out</outputpath>", "<photooutputformat>png</photooutputformat>",
                                "<photooutputpath>/new/photo</photooutputpath>",
                                "<autoCheckForUpdates>Yes</autoCheckForUpdates>"})
        EXPECT_TRUE(saved.contains(written)) << written << "\n" << saved.constData();
    EXPECT_TRUE(saved.contains("\n    <product>")) << "pretty-printed";
    // The new path replaces the old text. A second outputpath added beside the first would leave
    // "/old" behind, and the next read would take that first one.
    EXPECT_FALSE(saved.contains("/old"));
}

// A user copy as the user's editor left it, saved again and again through
// the preferences: it must stay readable, keep what the editor does not know
// and be stored in the encoding its declaration names.
TEST_F(Settings, RepeatedSavesKeepNamespacesAndTheDeclaredEncoding)
{
    struct Kept {
        const char *element;    // qualified name, the first one in the document
        const char *attribute;  // null: the element's text
        QString value;
    };
    // One user copy and what three rounds of read and save must make of it. The encoding on disk
    // is given apart from the text, because the declaration inside the text may name another one.
    struct Case {
        const char *what;
        QString text;            // the user copy
        const char *storedAs;    // the encoding of its bytes on disk
        QString newOutput;       // an output folder chosen before each save; empty: none
        const char *writtenAs;   // the encoding of the saved bytes
        QString declaration;     // the saved declaration
        std::vector<Kept> kept;  // in the copy read back after the saves
    };
    const QString videos = QString::fromUtf8("/Vid\u00e9os");
    const QString cyrillic = QString::fromUtf8("/\u0412\u0438\u0434\u0435\u043e");
    // Builds a complete user copy. The root argument may carry attributes after the name, which is
    // why the closing tag is spelled out as config and not taken from it.
    auto userCopyWith = [](const QString &declaration, const QString &root, const QString &output,
                           const QString &extra = QString()) {
        return declaration + "\n<" + root + "><product><name>Mine</name></product><user>" + extra +
               "<outputpath>" + output + "</outputpath><photooutputformat>png</photooutputformat>"
               "<photooutputpath>/p</photooutputpath><autoCheckForUpdates>Yes</autoCheckForUpdates>"
               "<lastselectprofilename>WebM</lastselectprofilename></user></config>";
    };
    const std::vector<Kept> values = {{"outputpath", nullptr, videos},
                                      {"photooutputformat", nullptr, "png"},
                                      {"lastselectprofilename", nullptr, "WebM"},
                                      {"name", nullptr, "Mine"}};
    // Puts a row's own checks in front of the common ones, so that a row lists only what is
    // special to it.
    auto with = [&](std::vector<Kept> more) {
        more.insert(more.end(), values.begin(), values.end());
        return more;
    };
    const QString utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const QString latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    // The rows probe where an encoding can be kept. The accented letter in the common path fits
    // ISO-8859-1, and the euro sign fits windows-1252, so both declarations stay. The Cyrillic
    // folder doesn't fit ISO-8859-1, so that save must switch the bytes and the declaration to
    // UTF-8 together. An unknown encoding name also ends as UTF-8. Where chopped(2) is used, it
    // cuts off the closing "?>" so that the standalone part can be added before it.
    const Case cases[] = {
        {"plain, standalone", userCopyWith(utf8.chopped(2) + " standalone=\"yes\"?>", "config", videos), "UTF-8", {},
         "UTF-8", utf8.chopped(2) + " standalone=\"yes\"?>", values},
        {"namespace declarations and prefixed names",
         userCopyWith(utf8, "config xmlns:k=\"urn:kestrava:extra\" xmlns=\"urn:kestrava:config\"", videos,
                      "<k:extra xmlns:m=\"urn:more\" k:level=\"2\"><m:note>kept</m:note></k:extra>"),
         "UTF-8", {}, "UTF-8", utf8,
         with({{"config", "xmlns:k", "urn:kestrava:extra"},
               {"config", "xmlns", "urn:kestrava:config"},
               {"k:extra", "xmlns:m", "urn:more"},
               {"k:extra", "k:level", "2"},
               {"m:note", nullptr, "kept"}})},
        {"ISO-8859-1", userCopyWith(latin1, "config", videos, QString::fromUtf8("<note>caf\u00e9</note>")),
         "ISO-8859-1", {}, "ISO-8859-1", latin1, with({{"note", nullptr, QString::fromUtf8("caf\u00e9")}})},
        {"windows-1252", userCopyWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "config", videos,
                                      QString::fromUtf8("<price>5 \u20ac</price>")),
         "windows-1252", {}, "windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
         with({{"price", nullptr, QString::fromUtf8("5 \u20ac")}})},
        {"UTF-16", userCopyWith("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "config", videos), "UTF-16", {},
         "UTF-16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", values},
        {"an encoding no one knows", userCopyWith("<?xml version=\"1.0\" encoding=\"x-kestrava\"?>", "config", videos),
         "UTF-8", {}, "UTF-8", utf8, values},
        {"ISO-8859-1 that cannot hold the new folder", userCopyWith(latin1, "config", videos), "ISO-8859-1", cyrillic,
         "UTF-8", utf8, {{"outputpath", nullptr, cyrillic}, {"lastselectprofilename", nullptr, "WebM"}}},
    };
    // UTF-16 and UTF-32 need a byte order mark to tell their byte order; the other encodings used
    // here are written without one.
    auto bomFor = [](const char *encoding) {
        const QByteArray name = QByteArray(encoding).toUpper();
        return name == "UTF-16" || name == "UTF-32" ? QStringConverter::Flag::WriteBom
                                                    : QStringConverter::Flag::Default;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringEncoder store(c.storedAs, bomFor(c.storedAs));
        const QByteArray original = store.encode(c.text);
        // Guards the table: a row whose text doesn't fit its own encoding would store substitutes
        // and test something else.
        ASSERT_FALSE(store.hasError());
        writeUserCopy(original);
        QByteArray previous;
        // The first save may lay the file out anew, so it has nothing to be compared with. The
        // second and the third must each give the same bytes as the one before.
        for (int save = 1; save <= 3; ++save) {
            SCOPED_TRACE(save);
            UIAction::readInfoFromXml();
            EXPECT_EQ(UIAction::kProfileName, "WebM") << "the user copy was read, not replaced";
            // Set again in each round, because the read just above has filled the member from the
            // file.
            if (!c.newOutput.isEmpty())
                UIAction::kDefOutputPath = c.newOutput;
            UIAction::saveInfoToXml();
            const QByteArray saved = userCopy();

            // The bytes are the encoding's own: they decode without a fault
            // and encode back to themselves.
            QStringDecoder decoder(c.writtenAs);
            const QString text = decoder.decode(saved);
            EXPECT_FALSE(decoder.hasError()) << saved.toHex().constData();
            QStringEncoder encoder(c.writtenAs, bomFor(c.writtenAs));
            // The decoder drops a leading byte order mark, and the encoder adds one only for
            // UTF-16 and UTF-32. A mark lost from a UTF-16 file, or one added to a UTF-8 file,
            // therefore makes the bytes differ.
            EXPECT_EQ(QByteArray(encoder.encode(text)), saved);
            // FF FE is the mark of little-endian UTF-16, so it has to be there for the UTF-16 row
            // and absent for the others.
            EXPECT_EQ(saved.startsWith("\xff\xfe"), bomFor(c.writtenAs) == QStringConverter::Flag::WriteBom);
            EXPECT_TRUE(text.startsWith(c.declaration)) << text.toStdString();
            if (save > 1) {
                EXPECT_EQ(saved, previous) << "a save of what was read changes nothing";
            }
            previous = saved;
        }
        const QDomDocument document = UIAction::readConfigXml();
        for (const Kept &k : c.kept) {
            // The lookup goes by the name as written, prefix included, so "k:extra" is found only
            // if the saves kept the prefix.
            const QDomElement element = document.elementsByTagName(k.element).item(0).toElement();
            EXPECT_FALSE(element.isNull()) << k.element;
            EXPECT_EQ((k.attribute ? element.attribute(k.attribute) : element.text()).toStdString(),
                      k.value.toStdString())
                << k.element << " " << (k.attribute ? k.attribute : "");
        }
    }
}

// A save on a disk that fills up: FullDisk.SavesKeepThePreviousFileAndReportFailure
// (tests/project), with the project and the product information.

// A user copy deeper or larger than any settings file (the applications
// write about 1 KB, 3 elements deep) is treated as corrupt: the bundle copy
// takes its place before anything deeper than the bound is made, and the
// settings read and save as usual.
TEST_F(Settings, ExtremeUserCopiesAreReplacedByTheBundleCopy)
{
    const QByteArray user = "<config><user><outputpath>/mine</outputpath>";
    // Adds depth - 2 elements inside user. For 64 that is 62 of them, and with config and user the
    // innermost stands at level 64. The outputpath element is closed before them and doesn't add
    // to the depth.
    auto nested = [&](int depth) {  // config and user count too
        QByteArray open, close;
        for (int i = 2; i < depth; ++i) {
            open += "<n>";
            close += "</n>";
        }
        return user + open + close + "</user></config>";
    };
    // Gives a document of exactly the wanted length: the frame is the document with an empty
    // comment, and the comment is then filled with as many letters as are missing.
    auto sized = [&](qsizetype bytes) {
        const QByteArray frame = user + "</user><!---->" + "</config>";
        return user + "</user><!--" + QByteArray(bytes - frame.size(), 'x') + "--></config>";
    };
    // Both limits belong to the accepted range: 64 levels and 1,048,576 bytes are kept, and 65
    // levels or 1,048,577 bytes are refused. The far deeper rows must be turned down just as
    // quietly, without exhausting the stack.
    const struct {
        const char *what;
        QByteArray text;
        bool kept;
    } cases[] = {
        {"64 deep", nested(64), true},
        {"65 deep", nested(65), false},
        {"5000 deep", nested(5000), false},
        {"100 000 deep", nested(100000), false},
        {"1 MiB", sized(1 << 20), true},
        {"1 MiB and one byte", sized((1 << 20) + 1), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeUserCopy(c.text);
        const QDomDocument document = UIAction::readConfigXml();
        ASSERT_FALSE(document.isNull());
        if (c.kept) {
            // An accepted copy must not be rewritten by a mere read, hence the comparison of all
            // its bytes.
            EXPECT_EQ(userCopy(), c.text);
            EXPECT_EQ(UIAction::getNodeValue(document.documentElement().firstChildElement("user"), "outputpath"),
                      "/mine");
        } else {
            EXPECT_EQ(userCopy(), bundleCopy());
        }
        // Runs for kept and replaced copies alike: whatever the read left in place has to accept
        // an ordinary save.
        UIAction::readInfoFromXml();
        UIAction::kDefOutputPath = "/saved";
        UIAction::saveInfoToXml();
        EXPECT_TRUE(userCopy().contains("<outputpath>/saved</outputpath>"));
    }
}

// What stands in the user copy's place need not be a file: a FIFO is
// refused without waiting for a writer, and of a file larger than any
// settings file no more than the bound is read. Each is replaced by the
// bundle copy.
TEST_F(Settings, UserCopiesThatAreNoSettingsFileAreRefusedWithoutWaitingOrReadingThem)
{
    const QString user = UIAction::configPath();
    {
        SCOPED_TRACE("a FIFO");
        // Opening a FIFO for reading normally blocks until some process opens it for writing. No
        // one does here, so a reader that just opened the path would hang.
        testsupport::FifoWatchdog fifo(user.toStdString());
        ASSERT_TRUE(fifo.Made());
        const QDomDocument document = UIAction::readConfigXml();
        EXPECT_FALSE(fifo.Fired()) << "the reader waited on the FIFO for a writer";
        EXPECT_FALSE(document.isNull());
        EXPECT_FALSE(QFileInfo(user).isSymLink());
        // The repair must put a regular file in the FIFO's place; writing the bundle copy into the
        // FIFO would leave nothing to read later.
        EXPECT_TRUE(QFileInfo(user).isFile());
        EXPECT_EQ(userCopy(), bundleCopy());
    }
    {
        SCOPED_TRACE("a sparse 256 MiB file");
        // The block above left the repaired copy at this path, and the large file is to start
        // afresh.
        QFile::remove(user);
        QFile file(user);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(256) << 20));
        file.close();
        // The count is taken right around the one call, so that the making of the file doesn't
        // enter into it.
        const long long before = testsupport::BytesReadSoFar();
        const QDomDocument document = UIAction::readConfigXml();
        const long long read = testsupport::BytesReadSoFar() - before;
        EXPECT_FALSE(document.isNull());
        EXPECT_EQ(userCopy(), bundleCopy());
        // The limit is 4 MiB, a sixty-fourth of the file. It leaves room for the 1 MiB bound and
        // for reading the bundle copy, but not for reading the file through.
        EXPECT_LT(read, 4 << 20) << "bytes read to refuse it";
    }
}

// A user copy that is a link to a file of the user's own: the repair
// replaces the link, and the file it leads to keeps its content; a link to
// a settings file is read through, and the save replaces the link, not the
// file it leads to.
TEST_F(Settings, ALinkInTheUserCopysPlaceIsReplacedNeverItsTarget)
{
    const QString user = UIAction::configPath();
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        // A failed assertion leaves only this lambda and not the test, which goes on with the
        // failure recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const struct {
        const char *what;
        QByteArray target;
        bool readThrough;
    } cases[] = {
        {"a letter", "Dear Ann, the cutting plan is attached.\n", false},
        {"a settings file", "<config><user><outputpath>/linked</outputpath></user></config>", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The flag becomes 0 or 1 in the name, so the two cases use different targets, mine-0.txt
        // and mine-1.txt.
        const QString target = home_.filePath(QStringLiteral("mine-%1.txt").arg(c.readThrough));
        write(target, c.target);
        // symlink() fails if the path exists, and the case before has left a saved copy there. If
        // the path is a link, remove() takes away the link and not what it leads to.
        QFile::remove(user);
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(user).constData()), 0);
        UIAction::readInfoFromXml();
        // The letter is no XML, so its link is replaced by the bundle copy and the path comes from
        // elsewhere. The settings file is read through its link and yields "/linked".
        EXPECT_EQ(UIAction::kDefOutputPath == "/linked", c.readThrough);
        UIAction::kDefOutputPath = "/saved";
        UIAction::saveInfoToXml();
        // Checked after the save, so it covers both moments at which the target could be written:
        // the repair during the read, and the save itself.
        EXPECT_EQ(read(target), c.target) << "the file the link led to was written";
        EXPECT_FALSE(QFileInfo(user).isSymLink());
        EXPECT_TRUE(userCopy().contains("<outputpath>/saved</outputpath>"));
    }
}

TEST_F(Settings, DocumentsDeeperThanASettingsFileAreNotSaved)
{
    writeUserCopy("<config><user><outputpath>/mine</outputpath></user></config>");
    const QByteArray before = userCopy();
    // Starts from the stored document and hangs each new element below the one before, so depth 64
    // means 62 added elements. The tree is built in memory and so doesn't pass the bound that the
    // reader applies.
    auto withChain = [](int depth) {  // config, user and depth - 2 more
        QDomDocument document = UIAction::readConfigXml();
        QDomElement element = document.documentElement().firstChildElement("user");
        for (int i = 2; i < depth; ++i)
            element = element.appendChild(document.createElement("n")).toElement();
        return document;
    };
    EXPECT_FALSE(UIAction::saveConfigXml(withChain(5000)));
    EXPECT_FALSE(UIAction::saveConfigXml(withChain(65)));
    EXPECT_FALSE(UIAction::saveConfigXml(QDomDocument()));
    // Stands before the successful save on purpose: after the three refusals, a null document
    // among them, the file must still hold its old bytes.
    EXPECT_EQ(userCopy(), before);
    EXPECT_TRUE(UIAction::saveConfigXml(withChain(64)));
    EXPECT_TRUE(userCopy().contains("<n/>"));
}

TEST_F(Settings, TextIsReadAsWritten)
{
    // Uses an indent of two spaces, a CDATA section and an escaped ampersand, so that the read has
    // to turn markup into plain values and the save has to lay the text out again.
    writeUserCopy("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- mine -->\n<config>\n  <user>\n"
                  "    <outputpath>  </outputpath>\n    <photooutputformat><![CDATA[png]]></photooutputformat>\n"
                  "    <photooutputpath> /p &amp; q </photooutputpath>\n  </user>\n</config>\n");
    UIAction::readInfoFromXml();
    EXPECT_EQ(UIAction::kDefOutputPath, "  ") << "white space alone is a value too";
    EXPECT_EQ(UIAction::photoOutputFormat, "png");
    EXPECT_EQ(UIAction::photoOutputPath, " /p & q ");
    UIAction::saveInfoToXml();
    const QByteArray saved = userCopy();
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << saved.constData();
    EXPECT_TRUE(saved.contains("<!-- mine -->"));
    EXPECT_TRUE(saved.contains("<outputpath>  </outputpath>"));
    // The copy came with steps of two spaces and is saved with steps of four. If the old white
    // space between elements were kept as text, the new indent would be added to it and grow with
    // each save.
    EXPECT_TRUE(saved.contains("\n    <user>\n        <outputpath>")) << "indented anew, not twice";
    UIAction::saveInfoToXml();
    EXPECT_EQ(userCopy(), saved) << "saving again changes nothing";
}

TEST_F(Settings, SavingWithoutAUserElementAddsIt)
{
    writeUserCopy("<config/>");
    UIAction::kDefOutputPath = "/o";
    UIAction::saveInfoToXml();
    // Cleared so that the path found after the read can only have come from the file.
    UIAction::kDefOutputPath.clear();
    UIAction::readInfoFromXml();
    EXPECT_EQ(UIAction::kDefOutputPath, "/o");
}

TEST_F(Settings, NodeValueOfAMissingChildIsEmpty)
{
    QDomDocument document;
    // Two elements named "a" show that the first one counts, and the empty "b" that an empty
    // element reads like a missing one.
    ASSERT_TRUE(document.setContent(QByteArray("<u><a>1</a><b/><a>2</a></u>")));
    const QDomElement u = document.documentElement();
    EXPECT_EQ(UIAction::getNodeValue(u, "a"), "1");
    EXPECT_EQ(UIAction::getNodeValue(u, "b"), "");
    EXPECT_EQ(UIAction::getNodeValue(u, "missing"), "");
    // An empty string and a null string compare equal in Qt, so the check above can't tell them
    // apart; this one requires the empty, non-null kind.
    EXPECT_FALSE(UIAction::getNodeValue(u, "missing").isNull());
    EXPECT_EQ(UIAction::getNodeValue(QDomElement(), "a"), "");
}

TEST_F(Settings, FileSizesInWholeKiBBeyond4GiB)
{
    // Uses EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    auto make = [&](const char *name, qint64 size) {
        QFile f(home_.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size));  // sparse
        return f.fileName();
    };
    // Sizes are rounded down: 1023 bytes give 0 and 2047 give 1. The large rows go past 32 bits: 3
    // GiB no longer fits a signed int, and 5 GiB would wrap to 1 GiB in an unsigned one. The 100
    // extra bytes of "huge" are dropped, leaving 5,242,880 KiB.
    const struct {
        const char *name;
        qint64 bytes;
        qint64 kib;
    } cases[] = {
        {"empty", 0, 0}, {"small", 1023, 0}, {"one", 1024, 1}, {"more", 2047, 1},
        {"big", 3LL << 30, 3LL << 20}, {"huge", (5LL << 30) + 100, 5LL << 20},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UIAction::getFileSize(make(c.name, c.bytes)), c.kib) << c.name;
    ASSERT_EQ(::symlink(home_.filePath("big").toUtf8().constData(), home_.filePath("link").toUtf8().constData()), 0);
    EXPECT_EQ(UIAction::getFileSize(home_.filePath("link")), 3LL << 20) << "follows a link";
    // A missing file and an empty name give 0, the same as an empty file, so the result can't be
    // used to tell whether a file exists.
    EXPECT_EQ(UIAction::getFileSize(home_.filePath("missing")), 0);
    EXPECT_EQ(UIAction::getFileSize(""), 0);
}

TEST_F(Settings, FoldersAndPagesOpenWithoutAShell)
{
    TestApplication<QGuiApplication> app;
    UrlCatcher catcher({"file", "https"});
    // Names that a shell would take as commands, each making a file called x, y or z. As plain
    // folder names they are all valid.
    const QString folders[] = {
        home_.filePath("$(touch x)"),
        home_.filePath("quote\" ; touch y ; \""),
        home_.filePath("`touch z`"),
    };
    // The commands use relative names, so their files would appear in the current folder. Moving
    // to home_ makes them land where the check below looks for them.
    ASSERT_TRUE(QDir::setCurrent(home_.path()));
    for (const QString &folder : folders) {
        EXPECT_TRUE(UIAction::openOutputPath(folder));
        // The folder didn't exist before, so openOutputPath() has to create it before it asks for
        // it to be opened.
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    }
    // Stops the test if a request is missing, since the loop below reads three entries by index.
    ASSERT_EQ(catcher.urls.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(catcher.urls[i].isLocalFile());
        EXPECT_EQ(catcher.urls[i].toLocalFile(), folders[i]);
    }
    for (const char *made : {"x", "y", "z"})
        EXPECT_FALSE(QFile::exists(home_.filePath(made))) << made;
    EXPECT_FALSE(UIAction::openOutputPath(""));

    EXPECT_TRUE(UIAction::openOnePage("https://example.org/a b?x=1#from=me"));
    EXPECT_FALSE(UIAction::openOnePage(nullptr));
    EXPECT_FALSE(UIAction::openOnePage(""));
    // Three folders and one page: the calls with an empty or null argument must have failed
    // without sending a request.
    ASSERT_EQ(catcher.urls.size(), 4);
    EXPECT_EQ(catcher.urls[3].host(), "example.org");
    EXPECT_EQ(catcher.urls[3].fragment(), "from=me");
}

}  // namespace
