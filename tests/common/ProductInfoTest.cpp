/*
 * Checks the product record from the tool that writes it to the page addresses opened from it. The
 * tool runs as a separate process, and the readers turn its file into a ProductInfo, or into a
 * null pointer when the file holds no such record. The fields stay enciphered in the record, which
 * also carries their key, and textOf() deciphers one when asked. Class registration for archives
 * lasts for the whole process, so one test runs itself again in a fresh process when the class is
 * already known.
 */
#include "CommonClass.h"
#include "DataAES.h"
#include "ProductInfo.h"
#include "TestApplication.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// The tool is given this hex text, while the record holds the 16 bytes it stands for, so
// comparisons decode it first.
const QByteArray kKeyHex = "00112233445566778899aabbccddeeff";

// The keys serve twice: with "--" in front they are the tool's options, and they match the keys of
// textsOf(), so the two maps can be compared whole. The non-ASCII letters show that UTF-8 survives
// the command line and the cipher.
const std::map<QString, QString> kTexts = {
    {"aboutTitle", "About CutDesk"},
    {"helpURL", "https://help.example/cutdesk"},
    {"supportURL", "https://support.example/ask?q=1"},
    {"homeURL", "https://home.example/"},
    {"copyright", QString::fromUtf8("\u00a9 2026 Kestrava Studio")},
    {"productVersion", "1.2.3"},
    {"productBuildDate", "2026-12-13"},
    {"linkID", "tester"},
    {"productName", QString::fromUtf8("CutDesk \u00c9dition")},
};

// Gives the tool's exit code, or -1 when it does not start, does not finish within 30 seconds or
// crashes.
int runTool(const QStringList &arguments)
{
    QProcess tool;
    // The tool's own messages go straight to the test's output, where they explain a failure.
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(CUTDESK_MKPRODUCTINFO, arguments);
    if (!tool.waitForFinished(30000))
        return -1;
    // An exit code means something only after a normal exit.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

std::map<QString, QString> textsOf(const ProductInfo &info)
{
    return {
        {"aboutTitle", info.textOf(info.aboutTitle())},
        {"helpURL", info.textOf(info.helpURL())},
        {"supportURL", info.textOf(info.supportURL())},
        {"homeURL", info.textOf(info.homeURL())},
        {"copyright", info.textOf(info.copyright())},
        {"productVersion", info.textOf(info.productVersion())},
        {"productBuildDate", info.textOf(info.productBuildDate())},
        {"linkID", info.textOf(info.linkID())},
        {"productName", info.textOf(info.productName())},
    };
}

TEST(ProductInfo, ToolWritesWhatTheReaderReadsBesideTheExecutable)
{
    // readProductInfo() takes no path, so the file has to be written where it looks, beside the
    // running executable.
    QStringList arguments{"--out", CommonClass::executableFolder() + "/ProductInfo", "--key", kKeyHex};
    for (const auto &[field, text] : kTexts)
        arguments << "--" + field << text;
    ASSERT_EQ(runTool(arguments), 0);
    auto info = CommonClass::readProductInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->encryptionKey(), QByteArray::fromHex(kKeyHex));
    EXPECT_EQ(textsOf(*info), kTexts);
    EXPECT_EQ(info->displayName(), kTexts.at("productName"));
    // Each field is its own block with its own iv.
    EXPECT_NE(info->helpURL().left(16), info->homeURL().left(16));
}

TEST(ProductInfo, ToolTakesTheKeyFromAFileAndRefusesWithoutOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A key file holds the raw bytes, not hex digits. At 32 bytes this key is also twice as long
    // as the one above.
    const QByteArray rawKey(32, '\x7f');
    QFile keyFile(dir.filePath("key"));
    ASSERT_TRUE(keyFile.open(QIODevice::WriteOnly));
    keyFile.write(rawKey);
    keyFile.close();
    QFile texts(dir.filePath("texts"));
    ASSERT_TRUE(texts.open(QIODevice::WriteOnly));
    // Lines starting with "#" are skipped, and spaces around "=" do not become part of the text:
    // the title reads back as "About it".
    texts.write("# comment\naboutTitle = About it\nhelpURL=https://h.example/\n");
    texts.close();
    const QString out = dir.filePath("ProductInfo");
    ASSERT_EQ(runTool({"--out", out, "--key-file", keyFile.fileName(), "--texts", texts.fileName()}), 0);
    auto info = CommonClass::readProductInfoAt(out);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->encryptionKey(), rawKey);
    EXPECT_EQ(info->textOf(info->aboutTitle()), "About it");
    // A field that was not given is null rather than enciphered empty text, and its deciphered
    // text is null too.
    EXPECT_TRUE(info->linkID().isNull()) << "a text not given stays out";
    EXPECT_TRUE(info->textOf(info->linkID()).isNull());

    EXPECT_NE(runTool({"--out", dir.filePath("a")}), 0) << "no key";
    EXPECT_NE(runTool({"--out", dir.filePath("b"), "--key", "0011"}), 0) << "short key";
    // A refused run must not leave a file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("a")));
}

TEST(ProductInfo, BuildPutsOneBesideTheExecutables)
{
    auto info = CommonClass::readProductInfoAt(CUTDESK_BUILD_PRODUCTINFO);
    ASSERT_TRUE(info);
    for (const auto &[field, text] : textsOf(*info))
        EXPECT_FALSE(text.isEmpty()) << field.toStdString();
}

// An archivable type that is not a ProductInfo, used to make a well-formed archive with the wrong
// root.
struct Other : keyedarchive::Archivable {
    static inline const QString kClassName = "OtherRoot";
    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &c) const override { c.encodeString("x", "y"); }
    void initWithCoder(keyedarchive::Decoder &) override {}
};

TEST(ProductInfo, UnreadableFilesGiveNoRecord)
{
    // With the class registered its archive can be decoded, so the refusal has to come from the
    // type of the root object.
    keyedarchive::registerClass<Other>();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is closed when the lambda ends, so its bytes are on disk before a reader opens it.
    auto write = [&](const char *name, const QByteArray &data) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return f.fileName();
    };
    Other other;
    const QString files[] = {
        dir.filePath("missing"),
        write("empty", QByteArray()),
        write("text", "ProductInfo"),
        write("other", CommonClass::objectToData(&other)),
    };
    for (const QString &file : files)
        EXPECT_FALSE(CommonClass::readProductInfoAt(file)) << file.toStdString();
}

// Makes a record with only the key, the help page and, if wanted, the link id; the other fields
// stay unset. The fixed iv makes equal texts encipher to equal bytes.
ProductInfo recordWith(bool withLinkId)
{
    const QByteArray key = QByteArray::fromHex(kKeyHex);
    const QByteArray iv(16, '\x11');
    ProductInfo info;
    info.setEncryptionKey(key);
    info.setHelpURL(encryptedDataUsingAESKey("https://help.example/cutdesk", key, iv));
    if (withLinkId)
        info.setLinkID(encryptedDataUsingAESKey("tester", key, iv));
    return info;
}

TEST(ProductInfo, PagesCarryTheLinkIdWhenThereIsOne)
{
    TestApplication<QGuiApplication> app;
    UrlCatcher catcher({"https"});

    ProductInfo::registerArchiveClass();
    ProductInfo bare = recordWith(false);
    // Through an archive, as the file gives it: "linkID" is then absent.
    auto read = std::dynamic_pointer_cast<ProductInfo>(CommonClass::DatatoObj(CommonClass::objectToData(&bare)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pageAddress(read->helpURL()), "https://help.example/cutdesk");
    EXPECT_TRUE(read->openPage(read->helpURL()));

    ProductInfo linked = recordWith(true);
    // The link id is added to the address as the fragment "#from=tester"; without an id the
    // address stays as it is.
    EXPECT_EQ(linked.pageAddress(linked.helpURL()), "https://help.example/cutdesk#from=tester");
    EXPECT_TRUE(linked.openPage(linked.helpURL()));

    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl("https://help.example/cutdesk"));
    EXPECT_EQ(catcher.urls[1], QUrl("https://help.example/cutdesk#from=tester"));

    // A field that does not decipher opens nothing.
    EXPECT_TRUE(linked.pageAddress(QByteArray(32, 'z')).isNull());
    // recordWith() never sets the support page, so an unset field opens nothing either, and the
    // count stays at two.
    EXPECT_FALSE(linked.openPage(linked.supportURL()));
    EXPECT_EQ(catcher.urls.size(), 2);
}

TEST(ProductInfo, ArchiveHelperReadsARecordInAFreshProcess)
{
    // Other cases of this program register the class: run alone.
    if (keyedarchive::isClassRegistered(ProductInfo::kClassName)) {
        EXPECT_TRUE(testsupport::PassesInAFreshProcess());
        return;
    }
    // Nothing in this test registers the class, so the archive helpers have to manage that by
    // themselves.
    ProductInfo linked = recordWith(true);
    auto read = std::dynamic_pointer_cast<ProductInfo>(CommonClass::DatatoObj(CommonClass::objectToData(&linked)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pageAddress(read->helpURL()), "https://help.example/cutdesk#from=tester");
}

// A record as written before the display name was part of it: the nine
// older keys and no "productName".
struct RecordWithoutAName : keyedarchive::Archivable {
    ProductInfo fields;
    // The archive names ProductInfo as its class, so it is read back as a ProductInfo and not as
    // this type.
    QString className() const override { return ProductInfo::kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &c) const override
    {
        c.encodeData("aboutTitle", fields.aboutTitle());
        c.encodeData("helpURL", fields.helpURL());
        c.encodeData("supportURL", fields.supportURL());
        c.encodeData("homeURL", fields.homeURL());
        c.encodeData("copyright", fields.copyright());
        c.encodeData("productVersion", fields.productVersion());
        c.encodeData("productBuildDate", fields.productBuildDate());
        c.encodeData("linkID", fields.linkID());
        c.encodeData("encryptionKey", fields.encryptionKey());
    }
    // Stays empty because this type is only ever written here.
    void initWithCoder(keyedarchive::Decoder &) override {}
};

TEST(ProductInfo, TheNameRoundTripsAndAnOlderRecordReadsWithoutOne)
{
    const QByteArray key = QByteArray::fromHex(kKeyHex);
    const QByteArray iv(16, '\x22');
    ProductInfo named = recordWith(true);
    named.setProductName(encryptedDataUsingAESKey("CutDesk", key, iv));
    RecordWithoutAName old;
    old.fields = recordWith(true);
    // Makes sure of the premise: the key's name would otherwise stand readable in the archive's
    // bytes.
    ASSERT_FALSE(CommonClass::objectToData(&old).contains("productName"));

    const struct {
        const char *what;
        QByteArray archive;
        QString name;
    } cases[] = {
        {"with a name", CommonClass::objectToData(&named), "CutDesk"},
        {"older record", CommonClass::objectToData(&old), ""},
        {"a name that does not decipher", [] {
             ProductInfo broken = recordWith(true);
             broken.setProductName(QByteArray(32, 'z'));
             return CommonClass::objectToData(&broken);
         }(), ""},
    };
    for (const auto &c : cases) {
        auto read = std::dynamic_pointer_cast<ProductInfo>(CommonClass::DatatoObj(c.archive));
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(read->displayName().toStdString(), c.name.toStdString()) << c.what;
        // Unlike textOf(), displayName() gives an empty string that is not null when the name is
        // absent or cannot be deciphered. The std::string comparison above does not show that
        // difference.
        EXPECT_FALSE(read->displayName().isNull()) << c.what;
        // A missing or broken name must not affect the other fields.
        EXPECT_EQ(read->pageAddress(read->helpURL()), "https://help.example/cutdesk#from=tester") << c.what;
    }
}

TEST(ProductInfo, CopiesAreIndependent)
{
    ProductInfo source = recordWith(true);
    ProductInfo copy = source;
    copy.setHelpURL(QByteArray("other"));
    // The key is replaced as well: if the copy shared it with the source, the source's help page
    // would no longer decipher.
    copy.setEncryptionKey(QByteArray(16, 'k'));
    EXPECT_EQ(source.textOf(source.helpURL()), "https://help.example/cutdesk");
    EXPECT_EQ(source.encryptionKey(), QByteArray::fromHex(kKeyHex));
    EXPECT_EQ(copy.linkID(), source.linkID());
}

}  // namespace
