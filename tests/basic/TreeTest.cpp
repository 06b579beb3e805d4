// The Basic editor's job model in its real tree view (offscreen), files
// probed by the real engine: the alert of unsupported files, lengths,
// destination names, checks, duplicates and clearing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "MainFormAction.h"
#include "NoVideoFiles.h"
#include "OutlineViewController.h"
#include "TestApplication.h"
#include "TestSupport.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "VRXSampleOutlineView.h"

namespace {

using testsupport::Fixture;
using testsupport::TempDir;

// What an alert showed: its texts and buttons as a person hears them.
struct SeenAlert {
    QString text, informative, accessibleName;
    // One entry per button, its text and accessible name joined by a bar, as in "OK|OK".
    QStringList buttons;
};

// Answers every modal alert shown while it lives by pressing its first
// button, and keeps what it showed.
class AlertCatcher {
public:
    // A modal alert holds up the code that opened it while it runs its own event loop. The timer
    // still fires inside that loop, so the box can be answered from there without a second thread.
    AlertCatcher()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Between alerts there is no modal widget, or one of another kind; that tick then does
            // nothing and the next one looks again.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Everything is copied before the click, because the click closes the box and its
            // owner may then destroy it.
            SeenAlert seen{box->text(), box->informativeText(), box->accessibleName(), {}};
            for (QAbstractButton *button : box->buttons())
                seen.buttons << button->text() + "|" + button->accessibleName();
            alerts.push_back(seen);
            box->buttons().front()->click();
        });
        timer_.start(10);
    }
    std::vector<SeenAlert> alerts;

private:
    // Declared after alerts, so it is destroyed first and no tick can reach a list that is gone.
    QTimer timer_;
};

// Gives every new node an MP4 profile, as the main window does, and
// counts the rows the tree had when it was told.
class ProfileGiver : public MainFormActionDelegate {
public:
    void mainFormDidAddNewNode(const NodeInfoPtr &node) override
    {
        auto profile = std::make_shared<ProfileSettingInfo>();
        profile->extName = "mp4";
        node->setCurProfileSetting(profile);
        // Records how many rows the root had at the moment of the call, or -1 when there was no
        // root. A first file gives 0 if the delegate is told before the node joins the tree.
        const NodeInfoPtr root = OutlineViewController::rootNode();
        rowsWhenTold.push_back(root ? static_cast<int>(root->getChildNode().size()) : -1);
    }
    std::vector<int> rowsWhenTold;
};

// Joins the tree view, its data source and the add action without the main window. Nodes live in
// the shared registry, which is why TearDown clears them, and the files the tests make live in
// dir_.
class BasicTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Thumbnail paths are built under this folder, so it has to be set before the first file
        // is added.
        UIAction::kVideoImagePath = QString::fromStdString(dir_.path());
        // The view goes by the name of the table that holds the job model; the same name is later
        // expected as its object name and accessible name.
        view_.setName(OutlineViewController::kTableName);
        view_.setColumns(OutlineViewController::treeColumns());
        view_.setDataSource(&controller_);
        view_.resize(600, 300);
        view_.show();
    }
    // Clearing also drops the root, so the next test starts without one.
    void TearDown() override { MainFormAction().clearAllFile(&view_); }

    // A copy of a fixture (or a text file for "text") under another name.
    QUrl fileNamed(const std::string &name, const std::string &fixture)
    {
        const std::string path = dir_.File(name);
        if (fixture == "text") {
            QFile file(QString::fromStdString(path));
            // The check is non-fatal because the fatal form can stand only in a function that
            // returns nothing.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a media file\n");
        } else {
            // QFile::copy does not overwrite, so a name can be used again only after its file is
            // removed. The copy may carry any extension, which lets a test give MP4 data the name
            // "clip.avi".
            EXPECT_TRUE(QFile::copy(QString::fromStdString(Fixture(fixture)), QString::fromStdString(path)));
        }
        return QUrl::fromLocalFile(QString::fromStdString(path));
    }

    std::vector<SeenAlert> add(const QList<QUrl> &files)
    {
        // Must live across addFile: with nobody to press the button, a modal alert would hold the
        // test there for good.
        AlertCatcher catcher;
        MainFormAction action;
        action.setDelegate(&giver_);
        action.addFile(files);
        // The action is not handed the view, so the view is told to read the model again before
        // rows are counted.
        view_.reloadData();
        return catcher.alerts;
    }

    // Column 0 holds the check mark, 1 the source name, 2 the source's whole length, 3 the trimmed
    // length and 4 the destination name.
    QString cell(int row, int column) { return view_.model()->index(row, column).data().toString(); }
    // The view hands items out as untyped pointers. The result keeps no share in the node, so it
    // must not be used after the tree is cleared.
    NodeInfo *node(int row) { return static_cast<NodeInfo *>(view_.itemAtRow(row)); }

    // Widgets need a living QApplication, so this stays ahead of view_: members are built in this
    // order and destroyed in reverse.
    TestApplication<QApplication> app_;
    TempDir dir_;
    VRXSampleOutlineView view_;
    OutlineViewController controller_;
    ProfileGiver giver_;
};

TEST_F(BasicTree, UnsupportedFilesAreNamedInOneAlert)
{
    struct Case {
        const char *name;
        std::vector<std::pair<std::string, std::string>> files;  // name, fixture
        const char *alert;                                       // "" for none
        QStringList rows;
    } cases[] = {
        {"one unsupported", {{"a.xyz", "text"}}, "There is 1 file:\na.xyz\nunsupported", {}},
        {"two of five",
         {{"one.mp4", "clip.mp4"}, {"a.xyz", "text"}, {"two.mp3", "tone.mp3"}, {"b.txt", "text"},
          {"three.mp4", "silent.mp4"}},
         "There are 2 files:\na.xyz\nb.txt\nunsupported",
         {"one.mp4", "two.mp3", "three.mp4"}},
        {"all accepted", {{"c.mp4", "clip.mp4"}}, "", {"c.mp4"}},
    };
    for (const Case &c : cases) {
        // The files are handed over in the order listed, and both the alert and the rows are
        // expected to keep that order.
        QList<QUrl> urls;
        for (const auto &[name, fixture] : c.files)
            urls << fileNamed(name, fixture);
        const std::vector<SeenAlert> alerts = add(urls);
        // Converted to a string first, because comparing the bare pointer with "" would compare
        // addresses.
        if (std::string(c.alert).empty()) {
            EXPECT_TRUE(alerts.empty()) << c.name;
        } else {
            ASSERT_EQ(alerts.size(), 1u) << c.name;
            EXPECT_EQ(alerts[0].text, QString::fromUtf8(c.alert)) << c.name;
            EXPECT_EQ(alerts[0].accessibleName, QString::fromUtf8(c.alert)) << c.name;
            // A file that is refused simply as unsupported has no reason line; the next test
            // covers files that do have one.
            EXPECT_EQ(alerts[0].informative, "") << c.name;
            EXPECT_EQ(alerts[0].buttons, QStringList{"OK|OK"}) << c.name;
        }
        QStringList rows;
        // Accepted files on both sides of a refused one must all have arrived, so a refusal does
        // not end the batch.
        for (int row = 0; row < view_.numberOfRows(); ++row)
            rows << cell(row, 1);
        EXPECT_EQ(rows, c.rows) << c.name;
        // Rows would add up from case to case, so the tree and the files are cleared for the next
        // one.
        MainFormAction().clearAllFile(&view_);
        for (const auto &[name, fixture] : c.files)
            QFile::remove(QString::fromStdString(dir_.File(name)));
    }
}

// Files that hold nothing to convert into a video are refused when they
// are added, each with its reason under the alert: still pictures (a JPEG,
// which probes as one picture of 0.04 s, a 16-bit PNG and a WebP, which
// probe with no length) and a sound file whose header gives no length. A
// clip among them is added.
TEST_F(BasicTree, StillPicturesAndFilesOfNoLengthAreRefusedWithTheirReasons)
{
    const char *refused[] = {"photo.jpg", "deep.png", "photo.webp", "no-sample-size.wav"};
    QList<QUrl> urls;
    for (const char *name : refused) {
        const std::string path = testsupport::MakeNoVideoFile(dir_.path(), name);
        // An empty path means that the file could not be made; the test stops here rather than
        // adding a file that does not exist.
        ASSERT_FALSE(path.empty()) << name;
        urls << QUrl::fromLocalFile(QString::fromStdString(path));
    }
    // Placed last, so it gets in only if four refusals in a row do not stop the loop.
    urls << fileNamed("clip.mp4", "clip.mp4");
    const std::vector<SeenAlert> alerts = add(urls);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text,
              "There are 4 files:\nphoto.jpg\ndeep.png\nphoto.webp\nno-sample-size.wav\nunsupported");
    // One reason per line, in the order of the names above. The pictures are refused for what they
    // are and the sound file for its lack of a length.
    EXPECT_EQ(alerts[0].informative,
              "photo.jpg is a still picture: only video and sound files can be converted\n"
              "deep.png is a still picture: only video and sound files can be converted\n"
              "photo.webp is a still picture: only video and sound files can be converted\n"
              "no-sample-size.wav has no length: there is nothing in it to convert");
    ASSERT_EQ(view_.numberOfRows(), 1);
    EXPECT_EQ(cell(0, 1), "clip.mp4");
}

TEST_F(BasicTree, APathTooLongForTheConverterIsRefusedAndListed)
{
    std::string folder = dir_.path();
    // Each pass adds a slash and 200 letters, short enough for one folder name, until the path has
    // at least 1040 characters. From a start of 20, six passes give 1226, since five would give
    // just 1025.
    while (folder.size() < 1040) {
        folder += "/" + std::string(200, 'd');
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    }
    const QString path = QString::fromStdString(folder + "/long.mp4");
    // The clip is one that other tests add without trouble, so the length of its path is the only
    // reason left to refuse it.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Fixture("clip.mp4")), path));
    const std::vector<SeenAlert> alerts = add({QUrl::fromLocalFile(path)});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "There is 1 file:\nlong.mp4\nunsupported");
    EXPECT_EQ(view_.numberOfRows(), 0);
}

TEST_F(BasicTree, LengthsInWholeSeconds)
{
    // Lengths are kept in whole seconds. A clip shown as 00:00:00 is still accepted, unlike the
    // file without any length in the test before.
    const struct {
        const char *fixture;
        int seconds;
        const char *shown;
    } cases[] = {{"len29.mp4", 2, "00:00:02"}, {"len05.mp4", 0, "00:00:00"}, {"clip.mp4", 6, "00:00:06"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(add({QUrl::fromLocalFile(QString::fromStdString(Fixture(c.fixture)))}).empty());
        ASSERT_EQ(view_.numberOfRows(), 1);
        // Refers into the node's own settings, so it is valid only until the tree is cleared at
        // the end of the pass.
        const TrimSettingInfo &trim = *node(0)->trimSettingInfo();
        EXPECT_EQ(trim.startTime(), 0) << c.fixture;
        EXPECT_EQ(trim.endTime(), c.seconds) << c.fixture;
        EXPECT_EQ(trim.totalTime(), c.seconds) << c.fixture;
        EXPECT_EQ(cell(0, 3), c.shown) << c.fixture;
        EXPECT_EQ(cell(0, 2), c.shown) << c.fixture;  // the source's whole length
        // A trim changes the trimmed length only.
        node(0)->trimSettingInfo()->setStartTime(c.seconds);
        // The trimmed length is end minus start, and the start was just moved to the end: for
        // clip.mp4 that is 6 - 6 = 0, while column 2 stays at 6.
        EXPECT_EQ(cell(0, 3), "00:00:00") << c.fixture;
        EXPECT_EQ(cell(0, 2), c.shown) << c.fixture;
        // The next pass reads row 0 again and expects it to be the only row.
        MainFormAction().clearAllFile(&view_);
    }
}

TEST_F(BasicTree, ANewRowIsCheckedWithItsDestinationAndProbeValues)
{
    ASSERT_TRUE(add({fileNamed("clip.avi", "clip.mp4")}).empty());
    ASSERT_EQ(view_.numberOfRows(), 1);
    NodeInfo *row = node(0);
    EXPECT_EQ(view_.model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(cell(0, 1), "clip.avi");
    // The destination takes the source's base name and the profile's extension, so "clip.avi"
    // becomes "clip.mp4". This has nothing to do with the file's contents.
    EXPECT_EQ(cell(0, 4), "clip.mp4");
    EXPECT_EQ(row->getType(), 1);
    // The node keeps the full path, while the cell shows just the file name.
    EXPECT_EQ(row->getInputFilename(), dir_.File("clip.avi"));
    // A new file starts uncropped: the crop area begins at the left edge and has the full 320 by
    // 240 of the probed picture.
    EXPECT_EQ(row->cropSettingInfo()->w(), 320);
    EXPECT_EQ(row->cropSettingInfo()->h(), 240);
    EXPECT_EQ(row->cropSettingInfo()->videoWidth(), 320);
    EXPECT_EQ(row->cropSettingInfo()->x(), 0);
    ASSERT_NE(row->decoderInfo(), nullptr);
    EXPECT_EQ(row->decoderInfo()->m_Width, 320);
    EXPECT_EQ(row->getParentNode(), OutlineViewController::rootNode());
    // The thumbnail path holds the source's folders under the images folder.
    EXPECT_TRUE(row->imageName().startsWith(QString::fromStdString(dir_.path() + "/" + dir_.File("clip"))));
    EXPECT_TRUE(row->imageName().endsWith(".bmp"));
    // The delegate heard of it before it joined the tree.
    EXPECT_EQ(giver_.rowsWhenTold, std::vector<int>{0});
}

TEST_F(BasicTree, TypedDestinationsLoseTheirLastExtension)
{
    ASSERT_TRUE(add({fileNamed("clip.avi", "clip.mp4")}).empty());
    // Only what follows the last dot is cut: "a.b.c" is stored as "a.b" and shown as "a.b.mp4". A
    // name without a dot is stored whole.
    const struct {
        const char *typed, *stored, *shown;
    } cases[] = {{"holiday.mov", "holiday", "holiday.mp4"}, {"a.b.c", "a.b", "a.b.mp4"}, {"plain", "plain", "plain.mp4"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(view_.model()->setData(view_.model()->index(0, 4), QString(c.typed), Qt::EditRole));
        EXPECT_EQ(node(0)->outputFilename(), c.stored);
        EXPECT_EQ(cell(0, 4), c.shown);
    }
    // Other columns drop edits.
    view_.model()->setData(view_.model()->index(0, 1), QString("other.mp4"), Qt::EditRole);
    // Checked by the cell's text alone; the result of setData is left open here.
    EXPECT_EQ(cell(0, 1), "clip.avi");
}

TEST_F(BasicTree, UncheckingChangesThatRowAlone)
{
    const QUrl clip = QUrl::fromLocalFile(QString::fromStdString(Fixture("clip.mp4")));
    // One call with the same address three times gives three rows, so nothing filters out repeats
    // within a batch.
    ASSERT_TRUE(add({clip, clip, clip}).empty());
    ASSERT_EQ(view_.numberOfRows(), 3);
    ASSERT_TRUE(view_.model()->setData(view_.model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    const int expected[] = {Qt::Checked, Qt::Unchecked, Qt::Checked};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(view_.model()->index(row, 0).data(Qt::CheckStateRole).toInt(), expected[row]) << row;
    // The root's own mark stays on while one of its children is off, so it cannot be read as "all
    // rows are checked".
    EXPECT_TRUE(OutlineViewController::rootNode()->getIsSelected());
    ASSERT_TRUE(view_.model()->setData(view_.model()->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(node(1)->getIsSelected());
}

TEST_F(BasicTree, TheSameFileTwiceGivesTwoIndependentRows)
{
    const QUrl clip = QUrl::fromLocalFile(QString::fromStdString(Fixture("clip.mp4")));
    ASSERT_TRUE(add({clip}).empty());
    ASSERT_TRUE(add({clip}).empty());
    ASSERT_EQ(view_.numberOfRows(), 2);
    EXPECT_NE(node(0), node(1));
    // Brightness and start time are changed on the first row only. The second must keep 0 and its
    // full length, which fails if both rows share one settings object.
    node(0)->effectSettingInfo()->setBrightness(30);
    node(0)->trimSettingInfo()->setStartTime(2);
    EXPECT_EQ(node(1)->effectSettingInfo()->brightness(), 0);
    // Six seconds less the two cut from the start.
    EXPECT_EQ(cell(0, 3), "00:00:04");
    EXPECT_EQ(cell(1, 3), "00:00:06");
}

TEST_F(BasicTree, ClearingThenAddingMakesANewRoot)
{
    ASSERT_TRUE(add({QUrl::fromLocalFile(QString::fromStdString(Fixture("clip.mp4")))}).empty());
    // Holding this pointer keeps the old root alive after the clearing, so a new root cannot be
    // given the same address and the inequality below means something.
    const NodeInfoPtr first = OutlineViewController::rootNode();
    ASSERT_TRUE(first);
    MainFormAction().clearAllFile(&view_);
    EXPECT_EQ(OutlineViewController::rootNode(), nullptr);
    EXPECT_EQ(view_.numberOfRows(), 0);
    ASSERT_TRUE(add({QUrl::fromLocalFile(QString::fromStdString(Fixture("silent.mp4")))}).empty());
    const NodeInfoPtr second = OutlineViewController::rootNode();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    ASSERT_EQ(view_.numberOfRows(), 1);
    EXPECT_EQ(cell(0, 1), "silent.mp4");
    // An empty list adds nothing and shows nothing, but makes the root.
    MainFormAction().clearAllFile(&view_);
    // The root is made even when no file arrives, so code that runs after an add can count on
    // finding one.
    EXPECT_TRUE(add({}).empty());
    EXPECT_TRUE(OutlineViewController::rootNode());
    EXPECT_EQ(view_.numberOfRows(), 0);
}

TEST_F(BasicTree, TheTreeAnswersByItsComponentNameAndTellsItsDelegate)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&view_);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "winKstMain.otlvMain");
    EXPECT_EQ(view_.objectName(), "winKstMain.otlvMain");

    struct Selections : OutlineViewControllerDelegate {
        void outlineViewSelectChange(VRXSampleOutlineView *) override { ++count; }
        int count = 0;
    } selections;
    // Set before the files are added, so the count of 1 below also shows that adding and reloading
    // rows report no selection change.
    controller_.setDelegate(&selections);
    const QUrl clip = QUrl::fromLocalFile(QString::fromStdString(Fixture("clip.mp4")));
    ASSERT_TRUE(add({clip, clip}).empty());
    view_.selectRow(1);
    EXPECT_EQ(view_.selectedRow(), 1);
    EXPECT_EQ(selections.count, 1);
    // The delegate is a local object and the controller outlives it, so the pointer is taken back
    // before the test returns.
    controller_.setDelegate(nullptr);
}

TEST(BasicTreeText, ThumbnailPathAndAlertTexts)
{
    // The expected stamp is eight hours ahead of this UTC time: 20:30:05 on the 13th becomes
    // 04:30:05 on the 14th. The late hour is chosen so that the date changes too.
    const QDateTime utc(QDate(2026, 12, 13), QTime(20, 30, 5), Qt::UTC);
    // The source's full path is appended after a slash, hence the double one. Only the last
    // extension is replaced by the stamp, so "clip.final" stays.
    EXPECT_EQ(MainFormAction::thumbnailPath("/run/Reelshift/Images", "/home/u/clip.final.mp4", utc),
              "/run/Reelshift/Images//home/u/clip.final20261214043005.bmp");
    // The dot belongs to a folder and not to the file name, so nothing is cut.
    EXPECT_EQ(MainFormAction::thumbnailPath("/i", "/a.b/noext", utc), "/i//a.b/noext20261214043005.bmp");
    EXPECT_EQ(MainFormAction::rejectionText(0, ""), "");
    // The names arrive as one text with a line break after each, which is why "unsupported" lands
    // on its own line. The count alone decides between "There is" and "There are".
    EXPECT_EQ(MainFormAction::rejectionText(1, "a.xyz\n"), "There is 1 file:\na.xyz\nunsupported");
    EXPECT_EQ(MainFormAction::rejectionText(3, "a\nb\nc\n"), "There are 3 files:\na\nb\nc\nunsupported");
    // 3725 is 1 x 3600 + 2 x 60 + 5.
    EXPECT_EQ(OutlineViewController::timeFormatBySecond(3725), "01:02:05");
}

TEST(BasicTreeText, WithoutARootEveryAnswerIsEmpty)
{
    // No table is filled here, so the test depends on earlier ones having cleared the tree. The
    // view and item are null as well, so each answer must come without touching either.
    OutlineViewController controller;
    EXPECT_EQ(controller.outlineViewNumberOfChildrenOfItem(nullptr, nullptr), 0);
    EXPECT_FALSE(controller.outlineViewIsItemExpandable(nullptr, nullptr));
    EXPECT_EQ(controller.outlineViewChildOfItem(nullptr, 0, nullptr), nullptr);
    // An invalid QVariant, not an empty text, is the answer when there is no node.
    EXPECT_FALSE(controller.outlineViewObjectValue(nullptr, "source", nullptr).isValid());
    // Has no result to check; it must simply return with nothing to set.
    controller.outlineViewSetObjectValue(nullptr, true, "isSelect", nullptr);
    // Selecting is allowed by default, even for an item that is null.
    EXPECT_TRUE(controller.outlineViewShouldSelectItem(nullptr, nullptr));
}

}  // namespace
