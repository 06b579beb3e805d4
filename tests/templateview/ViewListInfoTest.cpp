// The list layout descriptor: each key's rule (read only when present, read
// only with its frame key, font sizes' bounds), colours, images beside the
// descriptor, and which files it reads.
#include "GridFixture.h"
#include "VRXViewListInfo.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// Each call starts from a newly constructed object, so no case inherits a field from an earlier
// one. The check on initInfo is an EXPECT because gtest's ASSERT macros return without a value and
// so need a void function; after a failed read the caller still gets the object and its own checks
// run.
VRXViewListInfo read(const testsupport::TempDir &dir, const Entries &entries)
{
    VRXViewListInfo info;
    EXPECT_TRUE(info.initInfo(writeDescriptor(dir.path(), entries)));
    return info;
}

}  // namespace

TEST(ViewListInfo, DefaultsBeforeReading)
{
    // initInfo is not called here, so these are the constructor's values. They differ from what
    // reading an empty descriptor leaves: templateNameFontSize is 9 here and 0 after such a read.
    const VRXViewListInfo info;
    EXPECT_EQ(info.templateNameFontSize, 9);
    EXPECT_EQ(info.isShowPath, 1);
    EXPECT_EQ(info.itemViewRadius, 0);
    EXPECT_EQ(info.isCanDrag, 0);
    EXPECT_EQ(info.notDelete, 0);
    EXPECT_TRUE(info.fameImageRect.isNull());
    EXPECT_FALSE(info.templateBackColor.isValid());
}

// Descriptor table: a file without any key gives every field its missing-key
// value; the font sizes and the line width have their bounds.
TEST(ViewListInfo, MissingKeysAndNumberBounds)
{
    testsupport::TempDir dir;
    const VRXViewListInfo empty = read(dir, {});
    EXPECT_EQ(empty.pathLineWidth, 2);
    EXPECT_EQ(empty.viewNumFontSize, 9);
    EXPECT_EQ(empty.viewTitleFontSize, 9);
    EXPECT_EQ(empty.templateNameFontSize, 0) << "no lower bound: the default 9 is replaced";
    // This 1 is the constructor's value left in place, since isShowPath is read only when its key
    // is present; a missing number read as 0 would have hidden it.
    EXPECT_EQ(empty.isShowPath, 1);
    EXPECT_TRUE(empty.buttonFrame.isNull());
    EXPECT_TRUE(empty.buttonImage.isNull());
    EXPECT_TRUE(empty.buttonHightImage.isNull());

    struct Case {
        const char *key;
        const char *value;
        // A pointer to member lets each row name the field its key fills, so one loop serves them
        // all. It fits only std::int32_t fields; a row for a text, colour or image needs a
        // separate check.
        std::int32_t VRXViewListInfo::*field;
        std::int32_t expected;
    } cases[] = {
        {"pathLineWidth", "0", &VRXViewListInfo::pathLineWidth, 2},
        {"pathLineWidth", "-3", &VRXViewListInfo::pathLineWidth, 2},
        {"pathLineWidth", "3", &VRXViewListInfo::pathLineWidth, 3},
        {"viewNumFontSize", "8", &VRXViewListInfo::viewNumFontSize, 9},
        {"viewNumFontSize", "10", &VRXViewListInfo::viewNumFontSize, 10},
        {"viewTitleFontSize", "7", &VRXViewListInfo::viewTitleFontSize, 9},
        {"viewTitleFontSize", "12", &VRXViewListInfo::viewTitleFontSize, 12},
        {"templateNameFontSize", "-4", &VRXViewListInfo::templateNameFontSize, -4},
        {"isShowPath", "0", &VRXViewListInfo::isShowPath, 0},
        {"isCanDrag", "1", &VRXViewListInfo::isCanDrag, 1},
        {"notDelete", "2", &VRXViewListInfo::notDelete, 2},
        {"isViewDataHeigth", "yes", &VRXViewListInfo::isViewDataHeigth, 0},
        {"itemViewRadius", "6.9", &VRXViewListInfo::itemViewRadius, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // The call binds tighter than .*, so the descriptor is read first and the field is then
        // taken from the temporary result. Fractions are cut, not rounded (6.9 gives 6), and a
        // text that is no number gives 0 (yes). A font size below its bound is raised to it: 8
        // gives 9, while 10 stays.
        EXPECT_EQ(read(dir, {{c.key, c.value}}).*c.field, c.expected);
    }
}

// Keys read only when present leave what was there; the others run for a
// missing key too.
TEST(ViewListInfo, OnlyWhenPresentKeysLeaveTheirFields)
{
    testsupport::TempDir dir;
    const QString path = writeDescriptor(dir.path(), {});
    // The object is made here instead of through read(), because its fields must hold values
    // before initInfo runs.
    VRXViewListInfo info;
    info.templateNameRect = "{{1, 2}, {3, 4}}";
    info.buttonViewFrame = "{{0, 0}, {10, 10}}";
    info.buttonToolTip = "Tip";
    info.fameImageRect = "{{10, 10}, {90, 80}}";
    info.nextButtonFrame = "{{0, 0}, {8, 8}}";
    // 0 is chosen because it differs from the constructor's 1: a read that put the default back
    // would show up.
    info.isShowPath = 0;
    // From here on the fields belong to keys that are read even when missing, so the values set
    // now must be gone after the read.
    info.imageItemViewFrame = "{{0, 0}, {5, 5}}";
    info.viewTitleFrame = "{{0, 0}, {5, 5}}";
    info.dragSize = "{1, 1}";
    ASSERT_TRUE(info.initInfo(path));
    EXPECT_EQ(info.templateNameRect, "{{1, 2}, {3, 4}}");
    EXPECT_EQ(info.buttonViewFrame, "{{0, 0}, {10, 10}}");
    EXPECT_EQ(info.buttonToolTip, "Tip");
    EXPECT_EQ(info.fameImageRect, "{{10, 10}, {90, 80}}");
    EXPECT_EQ(info.nextButtonFrame, "{{0, 0}, {8, 8}}");
    EXPECT_EQ(info.isShowPath, 0);
    EXPECT_TRUE(info.imageItemViewFrame.isNull());
    EXPECT_TRUE(info.viewTitleFrame.isNull());
    EXPECT_TRUE(info.dragSize.isNull());
    // The stored path is the folder that holds the descriptor, in absolute form, not the
    // descriptor file itself.
    EXPECT_EQ(info.resourcePath, QDir(QString::fromStdString(dir.path())).absolutePath());
}

// Button images are read only with their frame key (the move-down images
// with their normal image).
TEST(ViewListInfo, ButtonImagesFollowTheirFrameKeys)
{
    testsupport::TempDir dir;
    // One readable picture serves every key, so a null image below comes from the rule about its
    // frame key and not from a bad file.
    const QString png = writeImage(dir.path(), "b.png", {8, 8}, Qt::red);
    const VRXViewListInfo noFrame = read(dir, {{"buttonImage", png},
                                               {"buttonHightImage", png},
                                               {"preButtonImage", png},
                                               {"deleteButtonImage", png},
                                               {"nextButtonImage", png},
                                               {"nextButtonHightImage", png}});
    EXPECT_TRUE(noFrame.buttonFrame.isNull());
    EXPECT_TRUE(noFrame.buttonImage.isNull());
    EXPECT_TRUE(noFrame.buttonHightImage.isNull());
    EXPECT_TRUE(noFrame.preButtonImage.isNull());
    EXPECT_TRUE(noFrame.deleteButtonImage.isNull());
    // Move down: its images are read without its frame, so no button.
    EXPECT_TRUE(noFrame.nextButtonFrame.isNull());
    EXPECT_FALSE(noFrame.nextButtonImage.isNull());
    EXPECT_FALSE(noFrame.nextButtonHightImage.isNull());

    // The frames are now present for three of the buttons. The last entry deliberately comes
    // without nextButtonImage, the key its reading depends on.
    const VRXViewListInfo framed = read(dir, {{"buttonFrame", "{{0, 0}, {8, 8}}"},
                                              {"buttonImage", png},
                                              {"buttonHightImage", png},
                                              {"preButtonFrame", "{{0, 0}, {8, 8}}"},
                                              {"preButtonImage", png},
                                              {"deleteButtonFrame", "{{0, 0}, {8, 8}}"},
                                              {"deleteButtonHightImage", png},
                                              {"nextButtonHightImage", png}});
    EXPECT_FALSE(framed.buttonImage.isNull());
    EXPECT_FALSE(framed.buttonHightImage.isNull());
    EXPECT_FALSE(framed.preButtonImage.isNull());
    // No deleteButtonImage is given, so this shows that the highlighted image depends on the frame
    // key alone, unlike the move-down pair.
    EXPECT_FALSE(framed.deleteButtonHightImage.isNull());
    EXPECT_TRUE(framed.nextButtonHightImage.isNull()) << "read only with nextButtonImage";
}

TEST(ViewListInfo, ColoursOfSixAndEightDigits)
{
    // Six digits are red, green and blue with full opacity; eight digits put alpha first, so
    // 7FFF0000 is alpha 7F (127) and then FF0000, pure red. Three digits and an empty text give an
    // invalid colour instead of a guess.
    struct Case {
        const char *text;
        QColor expected;
    } cases[] = {
        {"FF0000", QColor::fromRgbF(1, 0, 0, 1)},
        {"7FFF0000", QColor::fromRgbF(1, 0, 0, 127 / 255.0f)},
        {"F00", QColor()},
        {"", QColor()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QColor colour = VRXViewListInfo::getColor(c.text);
        EXPECT_EQ(colour.isValid(), c.expected.isValid());
        // For texts that give no colour, being invalid is the whole expectation, so the channels
        // are compared only for the others.
        if (c.expected.isValid()) {
            EXPECT_EQ(colour, c.expected);
        }
    }
    EXPECT_EQ(VRXViewListInfo::getColor("7FFF0000").alpha(), 127);
    testsupport::TempDir dir;
    // This takes the colour through a descriptor key, where the cases above call getColor
    // directly.
    EXPECT_EQ(read(dir, {{"templateBackColor", "1D1E21"}}).templateBackColor, QColor(0x1D, 0x1E, 0x21));
}

// An image is found only beside the descriptor.
TEST(ViewListInfo, ImagesOnlyInTheDescriptorsFolder)
{
    testsupport::TempDir dir;
    // The descriptor goes into a subfolder, so that its parent can hold a real picture that lies
    // outside the descriptor's folder.
    const std::string skin = dir.File("skin");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(skin)));
    writeImage(dir.path(), "outside.png", {4, 4}, Qt::blue);
    writeImage(skin, "inside.png", {4, 4}, Qt::blue);
    // This file has the right place and name but no image data, which separates a failed decode
    // from a failed lookup.
    QFile text(QString::fromStdString(skin) + "/broken.png");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    // Closing flushes the text to disk before initInfo opens the same file.
    text.close();
    VRXViewListInfo info;
    ASSERT_TRUE(info.initInfo(writeDescriptor(skin, {{"frameImage", "inside.png"},
                                                     {"frameMoveImage", "outside.png"},
                                                     {"frameHightImage", "../outside.png"},
                                                     {"bgImage", "broken.png"}})));
    EXPECT_FALSE(info.frameImage.isNull());
    EXPECT_TRUE(info.frameMoveImage.isNull()) << "only a file of that name elsewhere";
    EXPECT_TRUE(info.frameHightImage.isNull()) << "a name leaving the folder";
    EXPECT_TRUE(info.bgImage.isNull()) << "no picture";
    EXPECT_TRUE(info.getImage("").isNull());
    // A full path to an existing, readable picture is refused as well, so the folder rule also
    // covers direct calls to getImage.
    EXPECT_TRUE(info.getImage(QString::fromStdString(dir.File("outside.png"))).isNull());
}

TEST(ViewListInfo, WhichFilesAreRead)
{
    testsupport::TempDir dir;
    VRXViewListInfo info;
    // One object goes through the whole test, so each check also shows what the reads before it
    // left behind. This value must survive both the failed reads and the successful one.
    info.fameImageRect = "{{1, 1}, {1, 1}}";
    // An empty path, a missing file and a folder each return false before any field changes.
    EXPECT_FALSE(info.initInfo(""));
    EXPECT_FALSE(info.initInfo(QString::fromStdString(dir.File("missing.plist"))));
    EXPECT_FALSE(info.initInfo(QString::fromStdString(dir.path())));
    EXPECT_TRUE(info.resourcePath.isEmpty()) << "unchanged";
    // A read that had gone ahead with no keys would have set this to 0, as the successful read
    // below does.
    EXPECT_EQ(info.templateNameFontSize, 9) << "unchanged";

    // A file that is no property list reads as an empty one.
    QFile text(QString::fromStdString(dir.File("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just some words\n");
    text.close();
    // The result tells whether the file could be read, not whether it held any keys: plain words
    // still give true, and the missing-key values are applied.
    ASSERT_TRUE(info.initInfo(text.fileName()));
    EXPECT_EQ(info.templateNameFontSize, 0);
    EXPECT_EQ(info.pathLineWidth, 2);
    EXPECT_EQ(info.viewNumFontSize, 9);
    EXPECT_EQ(info.fameImageRect, "{{1, 1}, {1, 1}}") << "kept: only when present";
    EXPECT_EQ(info.resourcePath, QDir(QString::fromStdString(dir.path())).absolutePath());

    // Numbers may be property-list integers as well as texts.
    QFile numbers(QString::fromStdString(dir.File("numbers.plist")));
    ASSERT_TRUE(numbers.open(QIODevice::WriteOnly));
    // The three values use three property-list types. The real 11.5 is cut to 11, which is above
    // the lower bound of 9 and so stays, and the boolean true counts as 1.
    numbers.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>isCanDrag</key><integer>1</integer><key>viewNumFontSize</key><real>11.5</real>"
                  "<key>notDelete</key><true/></dict></plist>\n");
    numbers.close();
    ASSERT_TRUE(info.initInfo(numbers.fileName()));
    EXPECT_EQ(info.isCanDrag, 1);
    EXPECT_EQ(info.viewNumFontSize, 11);
    EXPECT_EQ(info.notDelete, 1);
}
