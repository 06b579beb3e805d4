// The Pro editor's XML list store: a new document's declaration and root,
// lists numbered on across a save and a reopen, the list names it accepts,
// names and files it refuses, and a save that cannot be written.
#include "XMLParser.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives an empty array for a file that can't be opened, so a missing file and an empty one look
// alike to the caller.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(XMLParserTest, ANewDocumentHasTheDeclarationAndTheRootInfo)
{
    QTemporaryDir dir;
    XMLParser store(dir.path());
    // The name comes without its ending; the store adds ".xml" and puts the file into the folder
    // given to the constructor.
    ASSERT_TRUE(store.createXmlFile("lists"));
    EXPECT_EQ(store.filePath(), dir.filePath("lists.xml"));
    ASSERT_TRUE(store.saveXml());
    const QByteArray text = bytesOf(dir.filePath("lists.xml"));
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<info/>")) << text.toStdString();
}

TEST(XMLParserTest, ListsAreNumberedOnFromOneAcrossASaveAndAReopen)
{
    QTemporaryDir dir;
    {
        // This store is gone before the next one opens the file, so the lists read later can only
        // come from the disk.
        XMLParser store(dir.path());
        ASSERT_TRUE(store.createXmlFile("lists"));
        ASSERT_TRUE(store.addList("videoData", {"a.mp4", "b.mp4"}));
        // Holds characters that XML has to escape, to show that they come back unchanged.
        ASSERT_TRUE(store.addList("transitionViewsInfo", {"fade & <cut>"}));
        ASSERT_TRUE(store.saveXml());
    }
    XMLParser store(dir.path());
    ASSERT_TRUE(store.openXMLFile("lists"));
    EXPECT_EQ(store.getList("videoData"), QStringList({"a.mp4", "b.mp4"}));
    EXPECT_EQ(store.getList("transitionViewsInfo"), QStringList{"fade & <cut>"});
    EXPECT_TRUE(store.getList("audioData").isEmpty());
    ASSERT_TRUE(store.addList("videoData", {"c.mp4"}));
    ASSERT_TRUE(store.saveXml());
    const QByteArray text = bytesOf(dir.filePath("lists.xml"));
    // The numbers run on from what the file already holds: a.mp4 and b.mp4 have 1 and 2, so c.mp4
    // gets 3 and not 1 again.
    for (const char *row : {"row=\"1\">a.mp4", "row=\"2\">b.mp4", "row=\"3\">c.mp4"})
        EXPECT_TRUE(text.contains(row)) << row << "\n" << text.toStdString();
}

TEST(XMLParserTest, AcceptsTheNineListNamesOnly)
{
    QTemporaryDir dir;
    XMLParser store(dir.path());
    ASSERT_TRUE(store.createXmlFile("lists"));
    EXPECT_EQ(XMLParser::listNames().size(), 9);
    for (const QString &name : XMLParser::listNames())
        EXPECT_TRUE(store.addList(name, {"x"})) << name.toStdString();
    // The root's own name is no list name, and neither is the empty string.
    EXPECT_FALSE(store.addList("info", {"x"}));
    EXPECT_FALSE(store.addList("", {"x"}));
    EXPECT_FALSE(XMLParser(dir.path()).addList("videoData", {"x"}));  // no document
}

TEST(XMLParserTest, RefusesBadNamesAndFilesThatAreNoStore)
{
    QTemporaryDir dir;
    // Braces leave content null, so no file is made, while "" is empty but not null and gives a
    // file of no bytes.
    const struct {
        const char *what;
        const char *name;
        QByteArray content;  // written to "<name>.xml" when not null
    } cases[] = {
        {"an empty name", "", {}},
        {"a path in the name", "../up", {}},
        {"a missing file", "missing", {}},
        {"an empty file", "empty", ""},
        {"no XML", "noise", "\x01\x02 not xml <"},
        {"another root", "other", "<?xml version=\"1.0\"?><plist/>"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        if (!k.content.isNull()) {
            QFile file(dir.filePath(QString::fromLatin1(k.name) + ".xml"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(k.content);
        }
        XMLParser store(dir.path());
        EXPECT_FALSE(store.openXMLFile(QString::fromLatin1(k.name)));
        EXPECT_FALSE(store.isOpen());
        // A refused open leaves the store without a document, so a save can't overwrite the file
        // that was refused.
        EXPECT_FALSE(store.saveXml());
    }
    // Creating follows the same rule as opening: a name may not lead into another folder.
    EXPECT_FALSE(XMLParser(dir.path()).createXmlFile("a/b"));
}

TEST(XMLParserTest, ASaveIntoAFolderThatIsAFileFails)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("notafolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    XMLParser blocked(dir.filePath("notafolder"));
    // Creating succeeds because it doesn't need the folder yet; the failure shows when saveXml()
    // has to write.
    ASSERT_TRUE(blocked.createXmlFile("lists"));
    EXPECT_FALSE(blocked.saveXml());

    EXPECT_FALSE(QFile::exists(dir.filePath("notafolder/lists.xml")));
}

}  // namespace
