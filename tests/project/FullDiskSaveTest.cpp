// Every save of a user file on a disk that fills up: the project, the
// settings file (saved, and restored from the bundle copy) and the product
// information. Each reports the failure and leaves the file that was there
// byte for byte, with nothing left aside; with room again, it saves.
#include "ProjectFixture.h"
#include "SettingsFileFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A product information key for the tool (16 bytes in hex).
constexpr char kKeyHex[] = "00112233445566778899aabbccddeeff";

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FullDisk : public SettingsFileFixture {
protected:
    QString projectPath() { return home_.filePath("projects/p.QXProj"); }
    QString productInfoPath() { return home_.filePath("product/ProductInfo"); }

    // Writes the product information from one text line; whether the tool says it did.
    bool writeProductInfo(const char *text)
    {
        const QString texts = home_.filePath("texts");
        QFile file(texts);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(text);
        file.close();
        const auto result = testsupport::Run({CUTDESK_MKPRODUCTINFO, "--out", productInfoPath().toStdString(),
                                              "--key", kKeyHex, "--texts", texts.toStdString()},
                                             {{}, true});
        return result.status == 0;
    }

    void writeSettingsAndAddAnElement(QDomDocument &document)
    {
        writeUserCopy("<config><user><outputpath>/mine</outputpath></user></config>");
        document = SettingsFile::readConfigXml();
        document.documentElement().appendChild(document.createElement("more"));
    }
};

TEST_F(FullDisk, SavesKeepThePreviousFileAndReportFailure)
{
    ASSERT_TRUE(QDir().mkpath(home_.filePath("projects")));
    ASSERT_TRUE(QDir().mkpath(home_.filePath("product")));
    QDomDocument document;
    const struct {
        const char *what;
        long room;                                   // bytes a file may grow to
        std::function<QString()> before;             // writes the file there is; its path
        std::function<bool()> save;                  // the save; whether it says it saved
    } cases[] = {
        {"an empty project over a two-clip one, 64 bytes of room", 64,
         [&] { return saveProjectFile(*makeProject(), projectPath()) ? projectPath() : QString(); },
         [&] { return saveProjectFile(CutDeskInfo(), projectPath()); }},
        {"a two-clip project of about 10 KB (less than one 16 KiB write buffer), 4 KiB of room", 4096,
         [&] { return saveProjectFile(CutDeskInfo(), projectPath()) ? projectPath() : QString(); },
         [&] { return saveProjectFile(*makeProject(), projectPath()); }},
        {"a two-clip project, no room at all", 0,
         [&] { return saveProjectFile(CutDeskInfo(), projectPath()) ? projectPath() : QString(); },
         [&] { return saveProjectFile(*makeProject(), projectPath()); }},
        {"the settings file, 16 bytes of room", 16,
         [&] {
             writeSettingsAndAddAnElement(document);
             return SettingsFile::configPath();
         },
         [&] { return SettingsFile::saveConfigXml(document); }},
        {"the settings file, no room at all", 0,
         [&] {
             writeSettingsAndAddAnElement(document);
             return SettingsFile::configPath();
         },
         [&] { return SettingsFile::saveConfigXml(document); }},
        {"the settings file restored from the bundle copy, no room at all", 0,
         [&] {
             writeUserCopy("not xml");
             return SettingsFile::configPath();
         },
         [&] { return SettingsFile::restoreConfigXml(); }},
        {"the product information, no room at all", 0,
         [&] { return writeProductInfo("aboutTitle=Before\n") ? productInfoPath() : QString(); },
         [&] { return writeProductInfo("aboutTitle=After\n"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.before();
        ASSERT_FALSE(path.isEmpty());
        const QByteArray before = bytesOf(path);
        ASSERT_FALSE(before.isEmpty());
        const QStringList files = QDir(QFileInfo(path).path()).entryList(QDir::Files);
        {
            testsupport::FileSizeLimit fullDisk(c.room);
            EXPECT_FALSE(c.save());
        }
        EXPECT_EQ(bytesOf(path).toStdString(), before.toStdString());
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), files) << "nothing left aside";
        EXPECT_TRUE(c.save()) << "with room again";
        EXPECT_NE(bytesOf(path), before);
    }
}

}  // namespace
