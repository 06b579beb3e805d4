/*
 * Runs the shared helpers on small tables of inputs and compares the exact results, from time
 * texts and folder checks to panels, image sizes and rounded outlines. The tests share no objects,
 * so each builds what it needs; those that use widgets, pixmaps or icons first create a
 * TestApplication, which has to outlive them. A table loop usually prints the input of its case on
 * failure, since all cases go through the same assertion. Where a null and an empty string could
 * be confused, the two are checked apart.
 */
#include "AlertPanel.h"
#include "BezierPathRounded.h"
#include "CommonClass.h"
#include "ImageTransform.h"
#include "StringExtensions.h"
#include "TestApplication.h"
#include "VRXPathBookMarkMgr.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CommonClass, TimeText)
{
    // Fractions of a second are dropped, not rounded: 59.999 stays at 59 seconds, and 3661.9 is
    // one hour, one minute and one second. Hours have no upper limit, so 360000 / 3600 gives
    // "100". NaN and infinity need an answer of their own, because converting them to an integer
    // is undefined in C++.
    const struct {
        double seconds;
        const char *text;
    } cases[] = {
        {3661.9, "01:01:01"}, {0.5, "00:00:00"},  {360000, "100:00:00"}, {59.999, "00:00:59"},
        {3600, "01:00:00"},   {0, "00:00:00"},    {NAN, "00:00:00"},     {INFINITY, "00:00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommonClass::formatTimeForDouble(c.seconds), c.text) << c.seconds;
}

TEST(AlertPanel, AMessageOfSeveralLinesShowsItsFirstLineInTheTitleBarAndEveryLineInTheAlert)
{
    TestApplication<QApplication> app;
    // The title takes the message up to its first line break, while the text keeps all of its
    // lines. A message of one line appears in both places.
    const struct {
        const char *message, *title;
    } cases[] = {
        {"There are 2 files:\na.xyz\nb.gif\nunsupported", "There are 2 files:"},
        {"Please add files !", "Please add files !"},
    };
    for (const auto &c : cases) {
        QString title, text;
        // The timer has to be set before run(), which does not return until a button is pressed.
        // The callback then fires from the event loop of the open box.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Title and text are copied out before the click, because the click ends the box.
            title = box->windowTitle();
            text = box->text();
            box->buttons().first()->click();
        });
        // The result is the position of the pressed button in the list, so the single "OK" gives
        // 0.
        EXPECT_EQ(AlertPanel::run({c.message, QString(), {QStringLiteral("OK")}}), 0) << c.message;
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(text, c.message);
    }
}

TEST(CommonClass, FileAndFolderChecks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("file.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_FALSE(CommonClass::isFileExists(""));
    EXPECT_FALSE(CommonClass::isFileExists(QString()));
    EXPECT_TRUE(CommonClass::isFileExists(file));
    // A folder counts as an existing "file" as well.
    EXPECT_TRUE(CommonClass::isFileExists(dir.path()));
    EXPECT_FALSE(CommonClass::isFileExists(dir.filePath("missing")));

    EXPECT_FALSE(CommonClass::creatOutputDirectory(""));
    EXPECT_TRUE(CommonClass::creatOutputDirectory(dir.path())) << "a folder already there";
    EXPECT_TRUE(CommonClass::creatOutputDirectory(dir.filePath("one")));
    EXPECT_TRUE(QFileInfo(dir.filePath("one")).isDir());
    // Only the last part of a path is created: with "a" missing the call fails, and it must not
    // leave "a" behind either.
    EXPECT_FALSE(CommonClass::creatOutputDirectory(dir.filePath("a/b/c"))) << "no intermediate folders";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("a")));
    EXPECT_FALSE(CommonClass::creatOutputDirectory(file)) << "a file is in the way";
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST(CommonClass, AttributeText)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QByteArray("<e a=\"1\" b=\"\" c=\" x \"/>")));
    const QDomElement e = document.documentElement();
    // An attribute that is absent and one that is present but empty give the same text, so a
    // caller cannot tell them apart by the value.
    const struct {
        const char *name;
        const char *text;
    } cases[] = {{"a", "1"}, {"b", ""}, {"c", " x "}, {"missing", ""}};
    for (const auto &c : cases) {
        QString value = CommonClass::getNodeAtrValue(e, c.name);
        EXPECT_EQ(value, c.text) << c.name;
        // A null QString compares equal to "", so the comparison above would let one pass; this
        // check requires an empty string that is not null.
        EXPECT_FALSE(value.isNull()) << c.name;
    }
    EXPECT_EQ(CommonClass::getNodeAtrValue(QDomElement(), "a"), "");
}

TEST(CommonClass, ArchiveHelpersRejectNonArchives)
{
    // Bytes that are no archive give a null pointer, and a null object gives empty data.
    EXPECT_FALSE(CommonClass::DatatoObj(QByteArray()));
    EXPECT_FALSE(CommonClass::DatatoObj(QByteArray("not an archive at all")));
    EXPECT_TRUE(CommonClass::objectToData(nullptr).isEmpty());
}

TEST(CommonClass, PanelsAllowOnlyTheirTypes)
{
    TestApplication<QApplication> app;
    QFileDialog save;
    CommonClass::prepareSavePanel(save, "*.QXProj", "Save the project");
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    // The default suffix is the pattern without its "*.", while the name filter keeps the whole
    // pattern.
    EXPECT_EQ(save.defaultSuffix(), "QXProj");
    EXPECT_EQ(save.nameFilters(), QStringList{"*.QXProj"});
    EXPECT_EQ(save.windowTitle(), "Save the project");
    EXPECT_EQ(save.labelText(QFileDialog::FileName), "Save the project");

    QFileDialog open;
    // An extension may come with or without its dot. Both end up in one filter, so files of either
    // type are listed together.
    CommonClass::prepareOpenPanel(open, {"mp4", ".mov"});
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open.nameFilters(), QStringList{"*.mp4 *.mov"});
}

// The project commands pass an empty message: the panel then keeps its own
// file-name label and title instead of showing nothing.
TEST(CommonClass, SavePanelShowsOnlyAGivenMessage)
{
    TestApplication<QApplication> app;
    QFileDialog plain;
    plain.setAcceptMode(QFileDialog::AcceptSave);
    const QString defaultLabel = plain.labelText(QFileDialog::FileName);
    const QString defaultTitle = plain.windowTitle();
    // With an empty default, the first case below could not tell a kept label from a blanked one.
    ASSERT_FALSE(defaultLabel.isEmpty());

    const struct {
        const char *message;
        QString label;
        QString title;
    } cases[] = {
        {"", defaultLabel, defaultTitle},
        {"Save the project as", "Save the project as", "Save the project as"},
    };
    for (const auto &c : cases) {
        QFileDialog dialog;
        CommonClass::prepareSavePanel(dialog, "*.QXProj", c.message);
        EXPECT_EQ(dialog.labelText(QFileDialog::FileName).toStdString(), c.label.toStdString()) << c.message;
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.title.toStdString()) << c.message;
        EXPECT_EQ(dialog.nameFilters(), QStringList{"*.QXProj"}) << c.message;
    }
    // A null message behaves like an empty one and leaves the default label.
    QFileDialog nullMessage;
    CommonClass::prepareSavePanel(nullMessage, "*.QXProj", QString());
    EXPECT_EQ(nullMessage.labelText(QFileDialog::FileName).toStdString(), defaultLabel.toStdString());
}

TEST(ClassExtensions, ImageSizeTakesTheLargestOfEachSide)
{
    // Width and height are taken separately, so the result may be a size that no single image has:
    // 100x50 and 200x40 give 200x50.
    const struct {
        std::vector<QSize> reps;
        QSizeF size;
    } cases[] = {
        {{}, {0, 0}},
        {{{100, 50}}, {100, 50}},
        {{{100, 50}, {200, 40}}, {200, 50}},
        {{{1, 300}, {200, 40}, {30, 30}}, {200, 300}},
    };
    for (const auto &c : cases) {
        std::vector<QImage> images;
        for (QSize s : c.reps)
            images.emplace_back(s, QImage::Format_ARGB32);
        EXPECT_EQ(imageSize(images), c.size);
    }
    EXPECT_EQ(imageSize(QImage()), QSizeF(0, 0));

    // Pixmaps and icons need a QGuiApplication; the QImage cases above work without one.
    TestApplication<QGuiApplication> app;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(QImage(100, 50, QImage::Format_ARGB32)));
    icon.addPixmap(QPixmap::fromImage(QImage(200, 40, QImage::Format_ARGB32)));
    EXPECT_EQ(imageSize(icon), QSizeF(200, 50));
    EXPECT_EQ(imageSize(QIcon()), QSizeF(0, 0));
}

TEST(ClassExtensions, TrimRemovesSpaceAndLineBreaks)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {{"  a b  ", "a b"}, {"\n\t x\r\n", "x"}, {"", ""}, {" \n ", ""}, {"a", "a"}};
    for (const auto &c : cases)
        EXPECT_EQ(trim(c.in), c.out) << c.in;
}

// The first point of a rounded outline tells the radius in use.
TEST(ClassExtensions, RoundedRectRadiusRules)
{
    // The shorter side is 20. Radii of 20 and 30 are replaced by half of it, 10, yet 15 is used as
    // given although it is more than that half. Zero and negative radii give the plain rectangle.
    const QRectF rect(10, 20, 40, 20);
    const struct {
        float radius;
        qreal used;  // 0: a plain rectangle
    } cases[] = {{30, 10}, {15, 15}, {10, 10}, {20, 10}, {5, 5}, {0, 0}, {-3, 0}};
    for (const auto &c : cases) {
        QPainterPath path = bezierPathWithRoundedRect(rect, c.radius);
        ASSERT_GT(path.elementCount(), 0) << c.radius;
        EXPECT_EQ(path.boundingRect(), rect) << c.radius;
        if (c.used == 0) {
            // A plain rectangle is a move to the first corner and four lines, the last one closing
            // it.
            EXPECT_EQ(path.elementCount(), 5) << c.radius;
            EXPECT_EQ(QPointF(path.elementAt(0)), rect.topLeft()) << c.radius;
        } else {
            // The outline starts on the left edge, one radius below the top: radius 5 gives (10,
            // 25).
            EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(10, 20 + c.used)) << c.radius;
            EXPECT_FALSE(path.contains(QPointF(10.5, 20.5))) << c.radius;
        }
    }
    EXPECT_TRUE(bezierPathWithRoundedRect(QRectF(0, 0, 0, 10), 3).isEmpty());
    QPainterPath twice;
    appendBezierPathWithRoundedRect(twice, rect, 5);
    appendBezierPathWithRoundedRect(twice, rect.translated(100, 0), 5);
    // Appending keeps what the path already holds: x runs from 10 to 50 and from 110 to 150, 140
    // in all.
    EXPECT_EQ(twice.boundingRect(), QRectF(10, 20, 140, 20));
}

TEST(ClassExtensions, RoundedRectChosenCorners)
{
    const QRectF rect(0, 0, 100, 20);
    // Points just inside each corner: min x min y, max x min y, max x max y, min x max y.
    const QPointF near[] = {{0.4, 0.4}, {99.6, 0.4}, {99.6, 19.6}, {0.4, 19.6}};
    // The order must match the points above, as the loop pairs them by index.
    const int bits[] = {kCornerMinXMinY, kCornerMaxXMinY, kCornerMaxXMaxY, kCornerMinXMaxY};
    for (int corners : {0, 1, 2, 4, 8, 5, 15}) {
        QPainterPath path = bezierPathWithRoundedRect(rect, 5, corners);
        EXPECT_EQ(path.boundingRect(), rect) << corners;
        // A set bit rounds its corner and so leaves the point outside: (0.4, 0.4) lies about 6.5
        // from the arc's centre (5, 5), more than the radius 5. The value 5 sets two bits at once,
        // which shows that corners combine freely.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(path.contains(near[i]), !(corners & bits[i])) << corners << " corner " << i;
    }
    // Bits 0: the plain rectangle's four corners.
    QPainterPath plain = bezierPathWithRoundedRect(rect, 5, 0);
    EXPECT_EQ(plain.toFillPolygon(), QPolygonF(rect));
    // The radius is limited to half the shorter side.
    EXPECT_EQ(QPointF(bezierPathWithRoundedRect(rect, 50, 15).elementAt(0)), QPointF(0, 10));
}

TEST(ClassExtensions, BookmarksArePlaceholders)
{
    // Both calls must return the same object, so its state is common to all callers.
    VRXPathBookMarkMgr &mgr = VRXPathBookMarkMgr::shareBookMarkMgr();
    EXPECT_EQ(&mgr, &VRXPathBookMarkMgr::shareBookMarkMgr());
    mgr.startPath("/tmp", QByteArray("x"));
    mgr.stopPathBookmark("/tmp");
    mgr.removeAllBookMark();
    EXPECT_TRUE(mgr.dictPathWithBM().isEmpty());
    EXPECT_TRUE(bookmarkData(QUrl::fromLocalFile("/tmp")).isNull());
}

}  // namespace
