// The launcher's window and the About window wear their skin forms
// ("winMain", "winAbout"): frames and images from a small skin written by
// the test (sheets of plain colours, frames unlike the code's layout), the
// About window's re-skin after "skinDidChange", and the default skin's
// finished look (screenshots in this build folder).
#include "AboutFormController.h"
#include "LauncherFixture.h"
#include "LauncherWindow.h"
#include "LoadSkinAction.h"
#include "NotificationCenter.h"
#include "UISkinAction.h"
#include "VRXImageView.h"
#include "VRXOpenButton.h"
#include "VRXTextField.h"
#include "VRXURLButton.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QTest>

namespace {

// Colours of the test sheets, one per image.
const QColor kTitleBar(200, 30, 30);
// The sheet colours are opaque and all differ, so one pixel of a skinned image tells which area of
// which sheet it was cut from. PNG stores them without loss, which is why the tests compare for
// equality.
const QColor kBackground(30, 160, 40);
const QColor kNormal(20, 40, 220);
const QColor kHover(230, 200, 20);
const QColor kPressed(150, 20, 160);
const QColor kAboutPanel(10, 200, 200);
const QColor kAboutPanelAfter(240, 120, 0);

// Where the test skin's images lie in its sheets.
constexpr QRect kTitleArea{0, 0, 200, 22};
// Areas of one sheet must not overlap, since a later fill would cover an earlier one: the title
// takes rows 0 to 21, the background 30 to 89, the buttons 100 to 119. kPanelArea may reuse the
// top left corner because it goes into a sheet of its own.
constexpr QRect kBackgroundArea{0, 30, 100, 60};
constexpr QRect kButtonArea{0, 100, 40, 20};  // normal, hover, pressed side by side
constexpr QRect kPanelArea{0, 0, 60, 40};

// Returns void because a fatal gtest assertion needs that. A failed save ends only this helper,
// and the calling test goes on.
void paintSheet(const QString &path, const QList<std::pair<QRect, QColor>> &areas)
{
    QImage sheet(300, 200, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the sheet is cleared first; whatever no area covers
    // stays transparent.
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    for (const auto &[area, colour] : areas)
        painter.fillRect(area, colour);
    painter.end();
    ASSERT_TRUE(sheet.save(path));
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1, %2, %3, %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A skin folder with one style: the forms "winMain" and "winAbout".
// `aboutSize` is the About window's content size, `panel` its background.
void writeTestSkin(const QString &folder, const QSize &aboutSize, const QColor &panel)
{
    ASSERT_TRUE(QDir().mkpath(folder + "/classical"));
    // The form names only the normal image's rectangle, 0, 100, 40, 20. The hover and pressed
    // images are painted one and two widths to its right, at x 40 and x 80, where the test expects
    // the skin loader to find them.
    const QRect button = kButtonArea;
    paintSheet(folder + "/classical/winMain.png",
               {{kTitleArea, kTitleBar},
                {kBackgroundArea, kBackground},
                {button, kNormal},
                {button.translated(button.width(), 0), kHover},
                {button.translated(2 * button.width(), 0), kPressed}});
    paintSheet(folder + "/classical/winAbout.png", {{kPanelArea, panel}});
    // The first arg call fills %1 to %4 together, then the next two fill %5 and %6, so a 380 by
    // 220 window gives "0, 0, 380, 220". The check box has no imageRect and takes only a frame
    // from the form.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<skin key=\"default\" imagePath=\"classical\">\n"
        " <form name=\"winMain\" imgName=\"winMain.png\">\n"
        "  <component name=\"winMain\" componentRect=\"0, 0, 600, 380\" imageRect=\"%1\" circleRadius=\"5\"/>\n"
        "  <component name=\"winMain.imgvBackground\" componentRect=\"0, 0, 600, 380\" imageRect=\"%2\"/>\n"
        "  <component name=\"winMain.btOpenSample\" componentRect=\"20, 300, 250, 50\" imageRect=\"%3\"/>\n"
        "  <component name=\"winMain.btOpenAdvance\" componentRect=\"330, 300, 250, 50\" imageRect=\"%3\"/>\n"
        "  <component name=\"winMain.cbRemeber\" componentRect=\"20, 356, 300, 20\"/>\n"
        " </form>\n"
        " <form name=\"winAbout\" imgName=\"winAbout.png\">\n"
        "  <component name=\"winAbout\" componentRect=\"0, 0, %5, %6\"/>\n"
        "  <component name=\"winAbout.winAboutBackground\" componentRect=\"0, 0, %5, %6\" imageRect=\"%4\"/>\n"
        "  <component name=\"winAbout.txfldVersionTitle\" componentRect=\"120, 30, 200, 30\""
        " textFont=\"DejaVu Sans, 30\"/>\n"
        " </form>\n"
        "</skin>\n")
                            .arg(rectText(kTitleArea), rectText(kBackgroundArea), rectText(kButtonArea),
                                 rectText(kPanelArea))
                            .arg(aboutSize.width())
                            .arg(aboutSize.height());
    // QSaveFile writes to a temporary file, so default.xml appears only once commit succeeds.
    QSaveFile file(folder + "/default.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    ASSERT_TRUE(file.commit());
}

QColor middleOf(const QImage &image)
{
    // The middle pixel lies clear of rounded corners and blended edges. A null image has no pixel
    // to read and gives an invalid colour, which equals none of the sheet colours, so the
    // comparison fails.
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// Shows the About window and hands it to `whileShown` inside its modal run.
// The size the current skin's form gives its window (its own entry).
QSize formSize(const QString &form)
{
    const SkinFormInfoPtr info = UISkinAction::currentForm(form);
    const SkinComponentInfoPtr own = info ? info->getComponentInfoByComponentName(form) : nullptr;
    // A missing form or entry is recorded here, and the invalid size returned then fails the
    // caller's comparison too. ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(own, nullptr) << form.toStdString();
    return own ? LoadSkinAction::frameOf(own->componentRect()).size() : QSize();
}

// The modal call blocks until the window closes, so the checks are queued first on a zero timer
// and run from the event loop inside it. A fatal assertion in `whileShown` leaves only that
// callback, so the window is still closed and the run still ends.
void showAbout(AboutFormController &controller, const std::function<void(const AboutWindow &)> &whileShown)
{
    QTimer::singleShot(0, [&] {
        whileShown(controller.fields());
        controller.fields().winAbout->close();
    });
    controller.showWindowModal(nullptr);
}

class FormSkin : public LauncherFixture {
protected:
    // The launcher's bundle holds the test skin in place of the default.
    void useTestSkin(const QSize &aboutSize = {380, 220}, const QColor &panel = kAboutPanel)
    {
        // SetUp made this entry a link to the suite's real skin. Removing it takes away the link
        // and leaves its target alone. It has to go before the test skin is written, or the new
        // files would land in the real skin's folder.
        ASSERT_TRUE(QFile::remove(resources_ + "/skin"));
        writeTestSkin(resources_ + "/skin", aboutSize, panel);
    }
};

TEST_F(FormSkin, TheLaunchersWindowTakesFramesAndImagesFromItsForm)
{
    useTestSkin();
    // Both editions are present because a button whose edition is not found is disabled.
    addEdition("Pro", "CutDesk.app");
    addEdition("Basic", "CutDeskLite.app");
    auto launcher = makeLauncher();
    launcher->awakeFromNib();
    const LauncherWindow &w = launcher->outlets();

    EXPECT_EQ(w.window->contentGeometry().size(), QSize(600, 380));
    EXPECT_EQ(middleOf(w.window->titleBarImage()), kTitleBar);
    EXPECT_EQ(w.imgvBackground->geometry(), QRect(0, 0, 600, 380));
    EXPECT_EQ(middleOf(w.imgvBackground->image()), kBackground);
    // Skin rectangles count y from the top of the window, as Qt does, so 20, 300, 250, 50 arrives
    // unchanged.
    EXPECT_EQ(w.btOpenSample->geometry(), QRect(20, 300, 250, 50));
    EXPECT_EQ(w.btOpenAdvance->geometry(), QRect(330, 300, 250, 50));
    EXPECT_EQ(w.cbRemeber->geometry(), QRect(20, 356, 300, 20));
    for (VRXOpenButton *button : {w.btOpenSample, w.btOpenAdvance}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(middleOf(button->getNormalImage()), kNormal);
        EXPECT_EQ(middleOf(button->getMoveImage()), kHover);
        EXPECT_EQ(middleOf(button->getAlternateImage()), kPressed);
        EXPECT_EQ(button->imagePosition(), VRXButtonBase::ImageOverlaps) << "the title shows over the image";
    }
    // Set-up leaves the Basic edition's button in its hover image.
    EXPECT_EQ(middleOf(w.btOpenSample->shownImage()), kHover);
    EXPECT_EQ(middleOf(w.btOpenAdvance->shownImage()), kNormal);
    // setDown changes the look without emitting clicked, so no edition is started here.
    w.btOpenAdvance->setDown(true);
    EXPECT_EQ(middleOf(w.btOpenAdvance->shownImage()), kPressed) << "the pressed image while held";
    w.btOpenAdvance->setDown(false);
}

TEST_F(FormSkin, TheAboutWindowWearsItsFormAndIsReskinnedAfterASkinChange)
{
    useTestSkin();
    // No launcher is made in this case, so the skin is loaded by hand before the controller needs
    // it.
    LoadSkinAction::loadSkinXml(resources_ + "/skin");
    AboutFormController controller;
    showAbout(controller, [](const AboutWindow &w) {
        EXPECT_EQ(w.winAbout->contentGeometry().size(), QSize(380, 220));
        EXPECT_EQ(middleOf(w.winAboutBackground->image()), kAboutPanel);
        EXPECT_EQ(w.txVersionTitle->geometry(), QRect(120, 30, 200, 30));
        EXPECT_DOUBLE_EQ(w.txVersionTitle->font().pointSizeF(), 14.0)
            << "the version keeps its size over the skin's font";
    });

    // Another skin in the same folder: applied at the next showing only.
    QDir(resources_ + "/skin").removeRecursively();
    writeTestSkin(resources_ + "/skin", {400, 240}, kAboutPanelAfter);
    // Nothing here calls loadSkinXml again, so the new size and colour can reach the window only
    // by way of this notification. The same controller is shown twice, which makes this a re-skin
    // of an existing window and not a first set-up.
    notifications::NotificationCenter::defaultCenter().postNotificationImmediately(
        notifications::Notification(QStringLiteral("skinDidChange")));
    EXPECT_EQ(controller.fields().winAbout->contentGeometry().size(), QSize(380, 220)) << "not before it shows";
    showAbout(controller, [](const AboutWindow &w) {
        EXPECT_EQ(w.winAbout->contentGeometry().size(), QSize(400, 240));
        EXPECT_EQ(middleOf(w.winAboutBackground->image()), kAboutPanelAfter);
        EXPECT_DOUBLE_EQ(w.txVersionTitle->font().pointSizeF(), 14.0);
    });
}

// The default skin gives both windows a finished look: every image its
// form names is there, and the hover image is not the normal one.
TEST_F(FormSkin, TheDefaultSkinsFormsAreComplete)
{
    // useTestSkin is not called, so the launcher reads the suite's own skin through the link SetUp
    // made.
    addEdition("Pro", "CutDesk.app");
    addEdition("Basic", "CutDeskLite.app");
    auto launcher = makeLauncher();
    launcher->awakeFromNib();
    launcher->applicationDidFinishLaunching();
    const LauncherWindow &w = launcher->outlets();
    EXPECT_EQ(w.window->contentGeometry().size(), formSize("winMain")) << "the window takes its form's size";
    EXPECT_FALSE(w.window->titleBarImage().isNull());
    EXPECT_FALSE(w.imgvBackground->image().isNull());
    for (VRXOpenButton *button : {w.btOpenSample, w.btOpenAdvance}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->getNormalImage().isNull());
        EXPECT_FALSE(button->getMoveImage().isNull());
        EXPECT_FALSE(button->getAlternateImage().isNull());
        EXPECT_NE(button->getNormalImage(), button->getMoveImage());
    }
    // Gives queued events time to run before the picture is taken.
    QTest::qWait(50);
    w.window->grab().save(QStringLiteral(CUTDESK_SCREENSHOT_DIR "/launcher-skinned.png"));

    AboutFormController about;
    showAbout(about, [](const AboutWindow &a) {
        EXPECT_EQ(a.winAbout->contentGeometry().size(), formSize("winAbout")) << "the window takes its form's size";
        EXPECT_FALSE(a.winAbout->titleBarImage().isNull());
        EXPECT_FALSE(a.winAboutBackground->image().isNull());
        // Every product's addresses and copyright are shown whole.
        for (const char *texts : {CUTDESK_PRO_PRODUCT_TEXTS, CUTDESK_BASIC_PRODUCT_TEXTS}) {
            QFile file(QString::fromUtf8(texts));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << texts;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                // Each line is split at its first equals sign only: "homeURL=a?b=c" gives the key
                // "homeURL" and the value "a?b=c". Lines with other keys find no widget below and
                // are skipped.
                const QString key = line.section(QLatin1Char('='), 0, 0);
                const QString value = line.section(QLatin1Char('='), 1);
                QWidget *shownIn = key == "homeURL"      ? static_cast<QWidget *>(a.btHomePage)
                                   : key == "supportURL" ? static_cast<QWidget *>(a.btSupportPage)
                                   : key == "copyright"  ? static_cast<QWidget *>(a.txCopyright)
                                                         : nullptr;
                if (shownIn) {
                    // Measured in the widget's own font, the text must leave 8 pixels spare: a
                    // field 200 wide takes at most 192.
                    EXPECT_LE(shownIn->fontMetrics().horizontalAdvance(value), shownIn->width() - 8)
                        << texts << ": " << value.toStdString();
                }
            }
        }
        a.winAbout->grab().save(QStringLiteral(CUTDESK_SCREENSHOT_DIR "/about-skinned.png"));
    });
}

}  // namespace
