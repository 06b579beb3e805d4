// The skin lint: the generated default skin is sound; each broken sample
// gives the one problem it was broken by.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "SkinLint.h"
#include "SkinTestSupport.h"
#include "TestSupport.h"

namespace {

const char kSoundSkin[] = R"(<skin key="default" imagePath="classical">
  <form name="main" imgName="main.png">
    <component name="main" componentRect="0, 0, 300, 200" imageRect="0, 0, 100, 22"/>
    <component name="main.list" componentRect="10, 10, 100, 100" imageRect="0, 30, 100, 20"/>
    <component name="main.list-head" imageRect="0, 50, 100, 10"/>
    <component name="main.list-head-sep" imageRect="98, 50, 2, 10"/>
    <component name="main.ok" imageRect="0, 0, 64, 32" imagetype="3"/>
    <component name="main.word" imageRect="0, 0, 16, 16" imagetype="2"/>
    <component name="main.label" componentRect="10, 150, 100, 20"/>
  </form>
</skin>
)";

// A skin folder with the sound sample and its sheets; `edit` breaks it.
QString WriteSkin(const testsupport::TempDir &dir, const QByteArray &text = kSoundSkin)
{
    // The returned folder is what the lint takes; WriteText puts the style file directly in it.
    const QString folder = QString::fromStdString(dir.File("skin"));
    skintest::WriteText(dir, "skin/default.xml", text);
    // The sheets go to "classical" whatever imagePath `text` gives, so a text that names another
    // folder points at one that does not exist.
    QDir().mkpath(folder + QStringLiteral("/classical"));
    // The sizes belong to the image areas of kSoundSkin: change one and the sample is no longer
    // sound, or a breakage of one pixel no longer leaves the sheet.
    const std::pair<const char *, QSize> sheets[] = {
        {"main.png", {100, 60}}, {"publicImage.png", {64, 32}}, {"I18n_en_us.png", {16, 16}}};
    for (const auto &[file, size] : sheets) {
        QImage sheet(size, QImage::Format_ARGB32);
        // A QImage made from a size starts with undefined pixels, so it is filled before it is
        // saved.
        sheet.fill(Qt::darkGray);
        sheet.save(folder + QStringLiteral("/classical/") + QString::fromLatin1(file));
    }
    return folder;
}

TEST(SkinLint, DefaultSkinIsSound)
{
    // This reads the real skin folder set by the build, not a sample, and a failure prints the
    // whole list of problems.
    const QStringList problems = skinlint::lintSkinFolder(QStringLiteral(CUTDESK_DEFAULT_SKIN_DIR));
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST(SkinLint, SoundSampleIsSound)
{
    testsupport::TempDir dir;
    // The other tests rest on this one: a problem in the unbroken sample would be added to the
    // count of each breakage.
    const QStringList problems = skinlint::lintSkinFolder(WriteSkin(dir));
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

// One row is one fault: a text replacement, a deleted file, or neither of the two left unused by
// mistake, since an unbroken sample would give no problem.
struct Breakage {
    const char *what;
    const char *from;  // text of the sound sample to replace ("" for none)
    const char *to;
    // The path is relative to the skin folder, such as "classical/main.png".
    const char *remove;  // a file of the skin folder to delete, or null
    // With a count above 1, every reported problem must contain this text, not just one of them.
    const char *problem;  // part of each problem expected
    // Rows that leave it out expect exactly one problem.
    int count = 1;        // problems expected
};

// Most counts are 1, with two exceptions. Renaming main.list orphans both main.list-head and
// main.list-head-sep, which gives 2. Dropping imgName gives 4: main, main.list and its two
// sub-entries take their image from the form's sheet, while main.ok and main.word use other
// sheets. The closing quote in the searched name keeps the sub-entries from being renamed too.
const Breakage kBreakages[] = {
    {"area beyond its sheet's right edge", R"(imageRect="0, 30, 100, 20")", R"(imageRect="1, 30, 100, 20")", nullptr,
     "the image area 1, 30, 100, 20 lies outside main.png (100 x 60)"},
    {"area beyond the shared sheet", R"(imageRect="0, 0, 64, 32")", R"(imageRect="0, 1, 64, 32")", nullptr,
     "lies outside publicImage.png (64 x 32)"},
    {"area beyond the language sheet", R"(imageRect="0, 0, 16, 16")", R"(imageRect="0, 0, 17, 16")", nullptr,
     "lies outside I18n_en_us.png (16 x 16)"},
    {"area above its sheet", R"(imageRect="0, 0, 100, 22")", R"(imageRect="0, -1, 100, 22")", nullptr,
     "lies outside main.png"},
    {"sub-entry without its control", R"(<component name="main.list" )", R"(<component name="main.table" )", nullptr,
     "a sub-entry without its control \"main.list\"", 2},
    {"a head separator belongs to its list", R"(<component name="main.list-head-sep")", R"(<component name="main.grid-head-sep")",
     nullptr, "a sub-entry without its control \"main.grid\""},
    {"no sheet kind", R"(imagetype="2")", R"(imagetype="4")", nullptr, "imagetype 4 names no sheet"},
    {"form without sheet", R"( imgName="main.png")", "", nullptr, "has an image area, but its form has no sheet", 4},
    {"form sheet missing", "", "", "classical/main.png", "the sheet"},
    {"shared sheet missing", "", "", "classical/publicImage.png", "publicImage.png is missing"},
    {"language sheet missing", "", "", "classical/I18n_en_us.png", "I18n_en_us.png is missing"},
    {"image folder missing", R"(imagePath="classical")", R"(imagePath="modern")", nullptr,
     "the image folder"},
    {"file that does not parse", R"(<component name="main.label")", R"(<component name="main.label" size="2")",
     nullptr, "no attribute \"size\""},
};

TEST(SkinLint, EachBreakageIsFound)
{
    for (const Breakage &b : kBreakages) {
        SCOPED_TRACE(b.what);
        QByteArray text = kSoundSkin;
        if (*b.from) {
            // Without this check a row whose text no longer occurs in the sample would silently
            // lint the sound skin.
            ASSERT_TRUE(text.contains(b.from));
            text.replace(b.from, b.to);
        }
        // A new folder for each row keeps deleted or rewritten files from reaching the next one.
        testsupport::TempDir dir;
        const QString folder = WriteSkin(dir, text);
        if (b.remove) {
            ASSERT_TRUE(QFile::remove(folder + QLatin1Char('/') + QString::fromLatin1(b.remove)));
        }
        const QStringList problems = skinlint::lintSkinFolder(folder);
        // The count is exact, so a fault that also sets off an unrelated problem fails here. The
        // assertion ends the whole test, leaving later rows unrun.
        ASSERT_EQ(problems.size(), b.count) << problems.join('\n').toStdString();
        for (const QString &problem : problems)
            EXPECT_TRUE(problem.contains(QString::fromUtf8(b.problem))) << problem.toStdString();
    }
}

TEST(SkinLint, FoldersWithoutOneStyleEach)
{
    testsupport::TempDir dir;
    // A folder that does not exist is itself one problem, not an empty and therefore sound result.
    EXPECT_EQ(skinlint::lintSkinFolder(QString::fromStdString(dir.File("none"))).size(), 1);
    const QString folder = WriteSkin(dir);
    // Both files carry the key "default" and share the sheets, so the repeated key is the only
    // fault, reported once for the pair.
    skintest::WriteText(dir, "skin/second.xml", kSoundSkin);
    const QStringList problems = skinlint::lintSkinFolder(folder);
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("the style \"default\" is also"))) << problems[0].toStdString();
}

TEST(SkinLint, ToolExitsWithTheVerdict)
{
    testsupport::TempDir dir;
    testsupport::RunOptions options;
    // The problems are looked for in the tool's error output below, which has to be captured for
    // that.
    options.captureErrors = true;
    EXPECT_EQ(testsupport::Run({CUTDESK_SKINLINT, WriteSkin(dir).toStdString()}, options).status, 0);
    QByteArray broken = kSoundSkin;
    // The quote after the name limits the change to the control, because the sub-entries go on
    // with "-head".
    broken.replace("main.list\"", "main.table\"");
    testsupport::TempDir other;
    const testsupport::CommandResult result =
        testsupport::Run({CUTDESK_SKINLINT, WriteSkin(other, broken).toStdString()}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("a sub-entry without its control"), std::string::npos) << result.errors;
}

}  // namespace
