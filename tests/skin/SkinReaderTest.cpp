// The skin reader: values of components as written and as left out, lookups,
// the files it refuses (each logged) and the bounds of what a file can make
// it do; the writer's text reads back to the same entries.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "SkinTestSupport.h"
#include "TestApplication.h"
#include "TestSupport.h"
#include "vrxSkinXmlRead.h"

namespace {

// "bare" has only a name and so shows the defaults, "full" sets each attribute to something other
// than its default, and the other two mix both. The second form has neither sheet nor components.
const char kStyle[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- two forms -->
<skin key="default" imagePath="classical">
  <form name="converter" imgName="converter.png">
    <component name="bare"/>
    <component name="full" componentRect="10, 20, 300, 40" componentOrgRect="1, 2, 3, 24"
               imageRect="0, 30.5, 80, 28" imgLevel="2" imagetype="3" roundLeft="4" roundRight="18"
               circleRadius="5.5" fontColor="1A2B3C" textFont="DejaVu Sans, 10.5, bold, italic" isVisible="false"/>
    <component name="translucent" fontColor="801A2B3C" textFont="DejaVu Sans, 9"/>
    <component name="list-head" componentOrgRect="0, 0, 0, 22" isVisible="true" imagetype="2"/>
  </form>
  <form name="empty"/>
</skin>
)";

// The expected values of one component; an empty optional or a null font means that the attribute
// was left out and the reader reports no value.
struct ComponentCase {
    const char *name;
    QRectF componentRect, componentOrgRect, imageRect;
    int imgLevel, imagetype, roundLeft, roundRight;
    double circleRadius;
    std::optional<QColor> fontColor;
    // Fonts are compared as the text that fontText() makes of them, in the notation of the skin
    // file.
    const char *font;  // fontText() of the expected font, or null
    bool isVisible;
};

// The rows stand in the order of the components in kStyle, since the reading test pairs them by
// index. Left-out values read as level 1, image type 1, visible, and zero or empty for the rest. A
// colour of six digits is opaque; with eight the first two are alpha, so 801A2B3C has alpha 0x80.
const ComponentCase kComponents[] = {
    {"bare", {}, {}, {}, 1, 1, 0, 0, 0, std::nullopt, nullptr, true},
    {"full", {10, 20, 300, 40}, {1, 2, 3, 24}, {0, 30.5, 80, 28}, 2, 3, 4, 18, 5.5, QColor(0x1a, 0x2b, 0x3c),
     "DejaVu Sans, 10.5, bold, italic", false},
    {"translucent", {}, {}, {}, 1, 1, 0, 0, 0, QColor(0x1a, 0x2b, 0x3c, 0x80), "DejaVu Sans, 9", true},
    {"list-head", {}, {0, 0, 0, 22}, {}, 1, 2, 0, 0, 0, std::nullopt, nullptr, true},
};

// Members are built in this order and destroyed in reverse, so the application is there before the
// catcher and outlives it. Each test gets a new fixture and starts with no caught warnings.
class SkinReader : public ::testing::Test {
protected:
    TestApplication<QGuiApplication> app_;
    skintest::WarningCatcher warnings_;
};

// Shared by the test of the reader and that of the writer, so both hold to the same table. A
// failed ASSERT here leaves only this function; the caller goes on with the next component.
void ExpectComponent(const SkinComponentInfo &c, const ComponentCase &want)
{
    SCOPED_TRACE(want.name);
    EXPECT_EQ(c.getName(), QString::fromLatin1(want.name));
    EXPECT_EQ(c.componentRect(), want.componentRect);
    EXPECT_EQ(c.componentOrgRect(), want.componentOrgRect);
    EXPECT_EQ(c.imageRect(), want.imageRect);
    EXPECT_EQ(c.imgLevel(), want.imgLevel);
    EXPECT_EQ(c.imagetype(), want.imagetype);
    EXPECT_EQ(c.roundLeft(), want.roundLeft);
    EXPECT_EQ(c.roundRight(), want.roundRight);
    EXPECT_DOUBLE_EQ(c.circleRadius(), want.circleRadius);
    // Presence is settled first, because the lines below dereference the optional.
    ASSERT_EQ(c.fontColor().has_value(), want.fontColor.has_value());
    if (want.fontColor) {
        // Comparing rgba() takes in the alpha, which tells "translucent" from "full": their red,
        // green and blue are the same.
        EXPECT_EQ(c.fontColor()->rgba(), want.fontColor->rgba());
    }
    ASSERT_EQ(c.textFont().has_value(), want.font != nullptr);
    if (want.font) {
        EXPECT_EQ(skintext::fontText(*c.textFont()), QString::fromLatin1(want.font));
    }
    EXPECT_EQ(c.isVisible(), want.isVisible);
}

TEST_F(SkinReader, ComponentValuesAsWrittenAndLeftOut)
{
    testsupport::TempDir dir;
    const QString path = skintest::WriteText(dir, "default.xml", kStyle);
    // The text is set beforehand to show that a successful read clears an old error.
    QString error = QStringLiteral("stale");
    const SkinFileInfoPtr file = SkinFileInfo::initWithSkinXML(path, &error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(file->getKey(), "default");
    EXPECT_EQ(file->getImagePath(), "classical");
    EXPECT_EQ(file->path(), path);
    const SkinFormInfoPtr form = file->getFormInfoByFormName(QStringLiteral("converter"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->getimgName(), "converter.png");
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(form->components().size(), std::size(kComponents));
    for (size_t i = 0; i < std::size(kComponents); ++i) {
        const SkinComponentInfoPtr byName = form->getComponentInfoByComponentName(QString::fromLatin1(kComponents[i].name));
        ASSERT_TRUE(byName) << kComponents[i].name;
        // Lookup by name and the list hand out the same entry, not equal copies.
        EXPECT_EQ(byName, form->components()[i]) << "kept in file order";
        ExpectComponent(*byName, kComponents[i]);
    }
    // A sound file, with its left-out attributes, logs nothing.
    EXPECT_TRUE(warnings_.messages().isEmpty());
}

TEST_F(SkinReader, UnknownNamesGiveNull)
{
    // The second argument names the source in messages; no file is opened.
    const SkinFileInfoPtr file = SkinFileInfo::fromXmlText(kStyle, QStringLiteral("style"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getFormInfoByFormName(QStringLiteral("winMain")), nullptr);
    // A null name is looked up like an unknown one and gives null, too.
    EXPECT_EQ(file->getFormInfoByFormName(QString()), nullptr);
    const SkinFormInfoPtr empty = file->getFormInfoByFormName(QStringLiteral("empty"));
    ASSERT_TRUE(empty);
    // A form without imgName is valid and has an empty sheet name.
    EXPECT_TRUE(empty->getimgName().isEmpty());
    EXPECT_TRUE(empty->components().empty());
    EXPECT_EQ(file->getFormInfoByFormName(QStringLiteral("converter"))
                  ->getComponentInfoByComponentName(QStringLiteral("converter.nothing")),
              nullptr);
}

// Each text is refused, logged, and says why.
struct BadCase {
    const char *what;
    // A byte array rather than a literal, since InForm() builds many of the texts.
    QByteArray text;
    const char *reason;  // part of the message
};

// Wraps the component in a sound skin and form, so that nothing but the component can be the cause
// of the refusal.
QByteArray InForm(const char *component)
{
    // The first operand has to be a QByteArray: two plain literals cannot be joined with +.
    return QByteArray(R"(<skin key="k" imagePath="i"><form name="f">)") + component + "</form></skin>";
}

// Several rows hold values that a plain number parser would take: "nan" and 1e9 are readable as
// floating-point numbers, yet neither may stand in a rectangle. Colours need exactly six or eight
// hexadecimal digits without a hash, so five and seven both fail. One bad attribute refuses the
// whole file, not just its component.
const BadCase kBadFiles[] = {
    {"empty file", "", "Premature end of document"},
    {"not closed", R"(<skin key="k" imagePath="i"><form name="f">)", "Premature end of document"},
    {"other root", R"(<style key="k" imagePath="i"/>)", "<style> is not expected"},
    {"two roots", R"(<skin key="k" imagePath="i"/><skin key="l" imagePath="i"/>)", "Extra content"},
    {"only a comment", "<!-- nothing -->", "Premature end of document"},
    {"no key", R"(<skin imagePath="i"/>)", "needs a non-empty \"key\""},
    {"no image folder", R"(<skin key="k"/>)", "needs a non-empty \"imagePath\""},
    {"unknown element", InForm(R"(<button name="b"/>)"), "<button> is not expected"},
    {"element in a component", InForm(R"(<component name="c"><component name="d"/></component>)"),
     "<component> is not expected"},
    {"text in a component", InForm(R"(<component name="c">hello</component>)"), "text is not expected"},
    {"unknown attribute", InForm(R"(<component name="c" rect="0, 0, 1, 1"/>)"), "no attribute \"rect\""},
    {"component without name", InForm(R"(<component componentRect="0, 0, 1, 1"/>)"), "needs a non-empty \"name\""},
    {"two components alike", InForm(R"(<component name="c"/><component name="c"/>)"), "a second component \"c\""},
    {"two forms alike", R"(<skin key="k" imagePath="i"><form name="f"/><form name="f"/></skin>)", "a second form"},
    {"three numbers", InForm(R"(<component name="c" componentRect="0, 0, 1"/>)"), "not a rectangle"},
    {"negative width", InForm(R"(<component name="c" imageRect="0, 0, -1, 1"/>)"), "not a rectangle"},
    {"not a number", InForm(R"(<component name="c" imageRect="0, nan, 1, 1"/>)"), "not a rectangle"},
    {"out of bounds", InForm(R"(<component name="c" componentRect="0, 0, 1e9, 1"/>)"), "not a rectangle"},
    {"colour of five digits", InForm(R"(<component name="c" fontColor="12345"/>)"), "not a colour"},
    {"colour of seven digits", InForm(R"(<component name="c" fontColor="1234567"/>)"), "not a colour"},
    {"colour with a hash", InForm(R"(<component name="c" fontColor="#123456"/>)"), "not a colour"},
    {"colour not hexadecimal", InForm(R"(<component name="c" fontColor="12345G"/>)"), "not a colour"},
    {"font without size", InForm(R"(<component name="c" textFont="DejaVu Sans"/>)"), "not a font"},
    {"font of size 0", InForm(R"(<component name="c" textFont="DejaVu Sans, 0"/>)"), "not a font"},
    {"unknown font style", InForm(R"(<component name="c" textFont="DejaVu Sans, 9, wide"/>)"), "not a font"},
    {"fractional level", InForm(R"(<component name="c" imgLevel="1.5"/>)"), "not a whole number"},
    {"negative rounding", InForm(R"(<component name="c" roundLeft="-1"/>)"), "0 or more"},
    {"negative radius", InForm(R"(<component name="c" circleRadius="-2"/>)"), "0 or more"},
    {"yes for true", InForm(R"(<component name="c" isVisible="yes"/>)"), "not true or false"},
    {"document type", R"(<!DOCTYPE skin [<!ENTITY a "aaaaaaaaaa">]><skin key="&a;" imagePath="i"/>)",
     "document type declarations"},
};

TEST_F(SkinReader, MalformedFilesAreLoggedAndSkipped)
{
    for (const BadCase &bad : kBadFiles) {
        SCOPED_TRACE(bad.what);
        // The catcher lives for the whole test, so the rows before must be cleared for the count
        // of one below to hold.
        warnings_.clear();
        QString error;
        EXPECT_EQ(SkinFileInfo::fromXmlText(bad.text, QStringLiteral("sample.xml"), &error), nullptr);
        // The message starts with the source name that was passed in, which lets a reader of the
        // log find the file.
        EXPECT_TRUE(error.startsWith(QStringLiteral("sample.xml:"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(bad.reason))) << error.toStdString();
        // One refusal logs one warning; the assertion also guards the index below.
        ASSERT_EQ(warnings_.messages().size(), 1);
        // The log carries the same text as the caller's error, so neither tells less than the
        // other.
        EXPECT_TRUE(warnings_.messages()[0].contains(error)) << warnings_.messages()[0].toStdString();
    }
}

// Entities are never expanded: the classic exponential entity text is
// refused at its declaration.
TEST_F(SkinReader, EntityExpansionIsRefused)
{
    QByteArray text = "<!DOCTYPE skin [<!ENTITY a0 \"xxxxxxxxxx\">";
    // Each entity stands for ten of the one before, as arg() fills every %2 at once. With a0 at 10
    // characters, a1 would be 100 and a9 would be 10 to the power of 10.
    for (int i = 1; i < 10; ++i)
        text += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">")
                    .arg(i)
                    .arg(i - 1)
                    .toLatin1();
    // The key refers to the last entity, so a reader that expanded it would have to build the full
    // text.
    text += "]><skin key=\"&a9;\" imagePath=\"i\"/>";
    EXPECT_EQ(SkinFileInfo::fromXmlText(text, QStringLiteral("laughs.xml")), nullptr);
}

// A file of exactly the bound is read; one byte more is refused unread.
TEST_F(SkinReader, FileSizeIsBounded)
{
    testsupport::TempDir dir;
    // The padding goes into a comment after the root element, where its length cannot change what
    // the skin says.
    const QByteArray head = R"(<skin key="k" imagePath="i"><form name="f"><component name="c"/></form></skin><!--)";
    const QByteArray tail = "-->";
    // The filler is the bound less the two ends, which makes the whole exactly kMaxSkinFileBytes
    // long.
    QByteArray atBound = head + QByteArray(kMaxSkinFileBytes - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(atBound.size(), kMaxSkinFileBytes);
    EXPECT_TRUE(SkinFileInfo::initWithSkinXML(skintest::WriteText(dir, "bound.xml", atBound)));

    QByteArray over = atBound;
    // The extra byte lands inside the comment, so the text stays well formed and only its size can
    // be the reason to refuse it.
    over.insert(head.size(), 'x');
    QString error;
    EXPECT_EQ(SkinFileInfo::initWithSkinXML(skintest::WriteText(dir, "over.xml", over), &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("larger than"))) << error.toStdString();
    // The bound also holds for text already in memory, not only for files.
    EXPECT_EQ(SkinFileInfo::fromXmlText(over, QStringLiteral("over")), nullptr);
}

// Nesting is refused where it goes beyond a component, however deep the
// text would go.
TEST_F(SkinReader, NestingIsBounded)
{
    QByteArray text = R"(<skin key="k" imagePath="i"><form name="f"><component name="c">)";
    // Each level takes 3 bytes to open and 4 to close, about 700,000 bytes in all.
    const int levels = 100000;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    text += "</component></form></skin>";
    // The text must be under the size bound, or it would be refused for its length and the nesting
    // never tried.
    ASSERT_LT(text.size(), kMaxSkinFileBytes);
    QString error;
    EXPECT_EQ(SkinFileInfo::fromXmlText(text, QStringLiteral("deep.xml"), &error), nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("deep.xml:1:"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("<a> is not expected"))) << error.toStdString();
}

TEST_F(SkinReader, UnreadableFilesAreSkipped)
{
    testsupport::TempDir dir;
    QString error;
    // Three ways to have no readable file: a missing one, a folder in place of a file, and a null
    // path. The last two calls also leave out the error argument, which is optional.
    EXPECT_EQ(SkinFileInfo::initWithSkinXML(QString::fromStdString(dir.File("missing.xml")), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(SkinFileInfo::initWithSkinXML(QString::fromStdString(dir.path())), nullptr);
    EXPECT_EQ(SkinFileInfo::initWithSkinXML(QString()), nullptr);
    // Each of the three calls logs exactly one warning, even where the caller asks for no error
    // text.
    EXPECT_EQ(warnings_.messages().size(), 3);
}

// The writer leaves out what equals a default and reads back to the same values.
TEST_F(SkinReader, WrittenTextReadsBack)
{
    const SkinFileInfoPtr first = SkinFileInfo::fromXmlText(kStyle, QStringLiteral("style"));
    ASSERT_TRUE(first);
    const QByteArray text = writeSkinXml(*first);
    // No component in kStyle writes level 1, so its appearance here would mean that the writer had
    // put in a default.
    EXPECT_FALSE(text.contains("imgLevel=\"1\""));
    // "list-head" does write isVisible="true" in kStyle. The writer drops it all the same, so it
    // goes by the value and not by how the source was written.
    EXPECT_FALSE(text.contains("isVisible=\"true\""));
    const SkinFileInfoPtr again = SkinFileInfo::fromXmlText(text, QStringLiteral("written"));
    ASSERT_TRUE(again) << text.toStdString();
    EXPECT_EQ(again->getKey(), first->getKey());
    EXPECT_EQ(again->getImagePath(), first->getImagePath());
    // Counting the forms makes sure that "empty" is written as well, though it has no content.
    ASSERT_EQ(again->forms().size(), first->forms().size());
    const SkinFormInfoPtr form = again->getFormInfoByFormName(QStringLiteral("converter"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->getimgName(), "converter.png");
    // The text may differ from kStyle, so values are compared and not bytes, against the same
    // table as for the first read.
    for (const ComponentCase &want : kComponents) {
        const SkinComponentInfoPtr c = form->getComponentInfoByComponentName(QString::fromLatin1(want.name));
        ASSERT_TRUE(c) << want.name;
        ExpectComponent(*c, want);
    }
}

}  // namespace
