// The property-list reader: XML and binary lists as plain values, broken and
// crafted files as error codes, and the rectangle, size and colour texts.
#include "PropertyList.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QFile>

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace propertylist;

namespace {

// One dictionary with a value of each kind the reader is tested on; expectSample spells out the
// expected results, so the two must change together. AAEC is base64 for the bytes 0, 1, 2, and
// 4294967296 is 2 to the power 32, one more than 32 bits can hold.
const char kXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>VRXTimeAxis</key>
  <dict>
    <key>axisHeightArr</key><string>17,40,46,46,33</string>
    <key>count</key><integer>-5</integer>
    <key>big</key><integer>4294967296</integer>
    <key>ratio</key><real>0.25</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>bytes</key><data>AAEC</data>
    <key>when</key><date>2001-01-01T00:01:00Z</date>
    <key>list</key><array><string>a</string><integer>2</integer><array/></array>
    <key>name</key><string>caf&#233; &lt;1&gt;</string>
  </dict>
</dict>
</plist>
)";

// Makes the binary form from the same XML through libplist, so both forms hold the same data and
// no binary sample has to be stored. The XML must parse, as the results of the calls are not
// checked here.
QByteArray binaryOf(const QByteArray &xml)
{
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
    char *bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    // This constructor copies the bytes, so the buffer and the tree can both be freed before
    // returning.
    QByteArray data(bin, qsizetype(length));
    free(bin);
    plist_free(root);
    return data;
}

// Returns void because the ASSERT macros need it; a failure ends this helper, not the test that
// called it. The file is flushed and closed when f goes out of scope, so a reader called
// afterwards sees all of it.
void writeFile(const std::string &path, const QByteArray &data)
{
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

void expectSample(const QVariant &value)
{
    ASSERT_EQ(value.typeId(), QMetaType::QVariantMap);
    const QVariantMap axis = value.toMap().value("VRXTimeAxis").toMap();
    EXPECT_EQ(axis.value("axisHeightArr"), QVariant(QString("17,40,46,46,33")));
    EXPECT_EQ(axis.value("count"), QVariant(qint64(-5)));
    // Cut to 32 bits this value would become 0.
    EXPECT_EQ(axis.value("big"), QVariant(qint64(4294967296)));
    EXPECT_EQ(axis.value("ratio"), QVariant(0.25));
    EXPECT_EQ(axis.value("on"), QVariant(true));
    EXPECT_EQ(axis.value("off"), QVariant(false));
    // The length is given because the first byte is zero, which would otherwise end the text at
    // once.
    EXPECT_EQ(axis.value("bytes"), QVariant(QByteArray("\x00\x01\x02", 3)));
    EXPECT_EQ(axis.value("when").toDateTime(), QDateTime::fromString("2001-01-01T00:01:00Z", Qt::ISODate));
    EXPECT_EQ(axis.value("name"), QVariant(QString::fromUtf8("caf\xc3\xa9 <1>")));
    const QVariantList list = axis.value("list").toList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], QVariant(QString("a")));
    EXPECT_EQ(list[1], QVariant(qint64(2)));
    // An empty array stays a list and does not turn into a null value.
    EXPECT_EQ(list[2].typeId(), QMetaType::QVariantList);
}

}  // namespace

TEST(PropertyList, ReadsXmlAndBinaryListsAlike)
{
    testsupport::TempDir dir;
    writeFile(dir.File("a.plist"), QByteArray(kXml));
    writeFile(dir.File("b.plist"), binaryOf(QByteArray(kXml)));
    // Makes sure that the second file really is binary; otherwise the loop could read XML twice
    // and still pass.
    ASSERT_TRUE(binaryOf(QByteArray(kXml)).startsWith("bplist00"));
    for (const char *name : {"a.plist", "b.plist"}) {
        SCOPED_TRACE(name);
        const ReadResult r = readFile(QString::fromStdString(dir.File(name)));
        ASSERT_TRUE(r.ok()) << errorText(r.error);
        expectSample(r.value);
    }
}

TEST(PropertyList, BrokenFilesGiveAnErrorCode)
{
    testsupport::TempDir dir;
    std::string deep;
    // Each array opened is closed again, so the refusal expected below comes from the depth and
    // not from broken syntax.
    for (int i = 0; i < 40; ++i)
        deep += "<array>";
    for (int i = 0; i < 40; ++i)
        deep += "</array>";
    // A binary list ends with a 32-byte trailer that tells where its objects are. Dropping the
    // last 10 bytes therefore keeps a valid start but damages the trailer.
    const QByteArray full = binaryOf(QByteArray(kXml));
    struct Case {
        const char *name;
        QByteArray data;
        ReadError expected;
    } cases[] = {
        {"empty file", QByteArray(), ReadError::malformed},
        {"plain text", QByteArray("not a list at all"), ReadError::malformed},
        {"truncated XML", QByteArray(kXml).left(200), ReadError::malformed},
        {"truncated binary", full.left(full.size() - 10), ReadError::malformed},
        {"nested 40 deep", QByteArray(("<plist>" + deep + "</plist>").c_str()), ReadError::malformed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path: opening with WriteOnly truncates the file, so nothing of a
        // longer earlier case remains.
        const std::string path = dir.File("broken.plist");
        writeFile(path, c.data);
        const ReadResult r = readFile(QString::fromStdString(path));
        EXPECT_EQ(r.error, c.expected) << errorText(r.error);
        EXPECT_TRUE(r.value.isNull());
    }
    EXPECT_EQ(readFile(QString::fromStdString(dir.File("none.plist"))).error, ReadError::missing);
    // A folder exists but is no file to read, so it counts as missing, as an empty name does.
    EXPECT_EQ(readFile(QString::fromStdString(dir.path())).error, ReadError::missing);
    EXPECT_EQ(readFile(QString()).error, ReadError::missing);

    // A file past the limit is refused unread (a sparse file: no disk used).
    QFile big(QString::fromStdString(dir.File("big.plist")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte past the limit is the smallest size that must be refused.
    ASSERT_TRUE(big.resize(kMaxFileBytes + 1));
    big.close();
    EXPECT_EQ(readFile(big.fileName()).error, ReadError::tooLarge);

    QFile locked(QString::fromStdString(dir.File("locked.plist")));
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.write(kXml);
    locked.close();
    // Takes the read right from the owner too. The file is still there, so the expected code is
    // unreadable and not missing.
    locked.setPermissions(QFileDevice::Permissions());
    if (!QFile(locked.fileName()).open(QIODevice::ReadOnly)) {  // root reads anything
        EXPECT_EQ(readFile(locked.fileName()).error, ReadError::unreadable);
    }
}

TEST(PropertyList, RectangleAndSizeTexts)
{
    // Spaces may stand around each brace, comma and number, and numbers may have a sign, an
    // exponent or no digits on one side of the point: the third text gives x -1.5, y 20, width
    // 0.5, height 3. A missing number or text after the last brace gives no rectangle at all,
    // never a partly filled one.
    struct RectCase {
        const char *text;
        std::optional<QRectF> expected;
    } rects[] = {
        {"{{1, 2}, {3, 4}}", QRectF(1, 2, 3, 4)},
        {"{{0,0},{406,258}}", QRectF(0, 0, 406, 258)},
        {" { { -1.5 , 2e1 } , { .5 , +3. } } ", QRectF(-1.5, 20, 0.5, 3)},
        {"{1, 2}", std::nullopt},
        {"{{1, 2}, {3}}", std::nullopt},
        {"{{1, 2}, {3, 4}} x", std::nullopt},
        {"{{a, b}, {c, d}}", std::nullopt},
        {"", std::nullopt},
    };
    for (const RectCase &c : rects) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rectFromString(c.text), c.expected);
    }
    // The braces are required and a negative size is kept as written. A doubly braced text is
    // refused too, so a rectangle cannot pass for a size.
    struct SizeCase {
        const char *text;
        std::optional<QSizeF> expected;
    } sizes[] = {
        {"{3, 4}", QSizeF(3, 4)},
        {"{120.5,-4}", QSizeF(120.5, -4)},
        {"{3}", std::nullopt},
        {"{{3, 4}}", std::nullopt},
        {"3, 4", std::nullopt},
    };
    for (const SizeCase &c : sizes) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sizeFromString(c.text), c.expected);
    }
    EXPECT_EQ(stringFromRect(QRectF(1.5, 2, 3, 40)), "{{1.5, 2}, {3, 40}}");
    EXPECT_EQ(stringFromSize(QSizeF(0.25, 7)), "{0.25, 7}");
    // Values that need many digits: with six significant ones 12345.678 would be written as
    // 12345.7 and the rectangle read back would differ.
    const QRectF odd(0.1, 1.0 / 3, 1e-7, 12345.678);
    EXPECT_EQ(rectFromString(stringFromRect(odd)), odd);
}

TEST(PropertyList, SixAndEightDigitColours)
{
    // Eight digits put alpha first: 80FFFFFF is white with alpha 128 / 255, while six digits mean
    // fully opaque. Other lengths are refused. The texts starting with a plus sign or a space have
    // six characters, but number parsers commonly skip such a start, so each character has to be a
    // hex digit.
    struct Case {
        const char *text;
        std::optional<QColor> expected;
    } cases[] = {
        {"FF0000", QColor::fromRgbF(1, 0, 0, 1)},
        {"5c5c5c", QColor::fromRgbF(92 / 255.0f, 92 / 255.0f, 92 / 255.0f, 1)},
        {"80FFFFFF", QColor::fromRgbF(1, 1, 1, 128 / 255.0f)},
        {"00000000", QColor::fromRgbF(0, 0, 0, 0)},
        {"FFF", std::nullopt},
        {"FF00000", std::nullopt},
        {"FF00000000", std::nullopt},
        {"GG0000", std::nullopt},
        {"+F0000", std::nullopt},
        {" F0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colorFromHexString(c.text), c.expected);
    }
}

TEST(PropertyList, IntegerValuesOfNumbersAndTexts)
{
    // Fractions are cut toward zero, so -3.9 gives -3. A text is read from its leading spaces and
    // sign up to the first character that is no digit: "  -7px" gives -7, "3.9" gives 3 and "px7"
    // gives 0. Values beyond 32 bits stop at the nearest limit, and NaN, lists and null give 0.
    // The lowest limit is written as a subtraction because 2147483648 does not fit an int.
    struct Case {
        QVariant value;
        std::int32_t expected;
    } cases[] = {
        {qint64(12), 12},
        {-3.9, -3},
        {3.9, 3},
        {true, 1},
        {QStringLiteral("42"), 42},
        {QStringLiteral("  -7px"), -7},
        {QStringLiteral("+5"), 5},
        {QStringLiteral("3.9"), 3},
        {QStringLiteral("px7"), 0},
        {QStringLiteral(""), 0},
        {QStringLiteral("99999999999999"), 2147483647},
        {qint64(-99999999999), -2147483647 - 1},
        {std::nan(""), 0},
        {1e300, 2147483647},
        {QVariantList{1}, 0},
        {QVariant(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(integerValue(c.value), c.expected);
    }
}
