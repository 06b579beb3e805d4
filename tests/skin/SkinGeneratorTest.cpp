// The skin generator: the default skin generates, its sheets have the sizes
// its description gives and hold its shapes; a small sample shows by pixels
// that every state lands where skinning cuts it, in both layouts and for
// combo boxes; descriptions that do not fit together are refused.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "PropertyList.h"
#include "SkinGenerator.h"
#include "SkinLint.h"
#include "SkinTestSupport.h"
#include "TestApplication.h"
#include "TestSupport.h"

namespace {

using skingen::Description;
using skingen::GeneratedSkin;

// The folder of the application's own description, passed in by the build as a macro. The tests of
// the default skin and of the build output read it; the others write the small samples below into
// temporary folders.
const QString kDescription = QStringLiteral(CUTDESK_SKIN_DESCRIPTION);

// The box has a different pure colour in each state, so one pixel tells which state was painted:
// normal takes the plain fill, red, hover is blue and pressed is green. The shared sheet states
// its size and the language sheet does not, which gives the size test one of each. The tests of
// refused descriptions search and replace exact pieces of this text, so a change in its wording or
// spacing can break their tables.
const char kSampleStyle[] = R"(<style key="sample" imagePath="pictures">
  <palette>
    <colour name="red" value="FF0000"/>
    <colour name="blue" value="0000FF"/>
    <colour name="green" value="00FF00"/>
  </palette>
  <fonts><font name="label" value="DejaVu Sans, 8"/></fonts>
  <shapes>
    <shape name="box"><rect inset="2" fill="red" fill.hover="blue" fill.pressed="green"/></shape>
    <shape name="bar"><rect fill="red" fill.fill="blue"/></shape>
    <shape name="word"><text font="label" colour="blue"/></shape>
  </shapes>
  <sharedSheet width="64" height="32">
    <image name="button" shape="box" size="12, 10" states="normal hover pressed"/>
  </sharedSheet>
  <languageSheet>
    <image name="word" shape="word" size="20, 10" text="Word"/>
  </languageSheet>
</style>
)";

// Each component stands for one way to get an image: painted on the form's own sheet
// (main.stacked), identical to another one (main.same), a combo box in either layout, taken by
// name from the shared or language sheet (main.shared, main.word), or a slider's parts, of which
// "-circle" has no image at all. Coordinates and names are repeated as plain numbers and strings
// in the tests, so both must change together.
const char kSampleForm[] = R"(<form name="main" sheet="main.png">
  <component name="main" kind="window" rect="0, 0, 200, 100"/>
  <component name="main.stacked" kind="button" rect="10, 10, 12, 10" shape="box"
             states="normal hover pressed" imgLevel="2"/>
  <component name="main.same" kind="button" rect="30, 10, 12, 10" shape="box"
             states="normal hover pressed" imgLevel="2"/>
  <component name="main.combo" kind="comboBox" rect="10, 30, 30, 10" shape="box"
             states="normal hover pressed" layout="combo" button="8"/>
  <component name="main.comboStacked" kind="comboBox" rect="10, 50, 30, 10" shape="box"
             states="normal hover pressed" layout="combo" button="8" imgLevel="2"/>
  <component name="main.shared" kind="textButton" label="OK" rect="50, 10, 12, 10" image="button"/>
  <component name="main.word" kind="imageView" rect="70, 10, 20, 10" image="word"/>
  <component name="main.slider" kind="slider" rect="0, 80, 100, 10">
    <part suffix="-bt" rect="0, 80, 10, 10" shape="bar"/>
    <part suffix="-circle" rect="5, 6, 30, 40" roundLeft="90" roundRight="180"/>
  </component>
</form>
)";

// A sample description folder; `edit` changes the texts first.
QString WriteSample(const testsupport::TempDir &dir, QByteArray style = kSampleStyle, QByteArray form = kSampleForm)
{
    // The folder layout is what readDescription expects: style.xml at the top and one file per
    // form below "forms". Tests that need more add files below "folders" afterwards, before they
    // read the description.
    skintest::WriteText(dir, "description/style.xml", style);
    skintest::WriteText(dir, "description/forms/main.xml", form);
    return QString::fromStdString(dir.File("description"));
}

// Runs the whole chain of reading, generating and writing for the tests. The application object
// comes first among the members, so it exists before the rest and is destroyed after it; painting
// text with Qt needs a running QGuiApplication.
class SkinGenerator : public ::testing::Test {
protected:
    // Reads, generates and writes the description in `folder` into `skin`.
    std::optional<GeneratedSkin> Generate(const QString &folder, const QString &skin)
    {
        // EXPECT is used throughout because the ASSERT macros return without a value and do not
        // compile in a function that returns one. Callers wrap the call in ASSERT_TRUE to stop
        // there when no skin came out.
        QString error;
        const std::optional<Description> d = skingen::readDescription(folder, &error);
        EXPECT_TRUE(d) << error.toStdString();
        if (!d)
            return std::nullopt;
        // Kept so that a test can compare the written files with the description's own sizes and
        // palette colours instead of repeating them.
        description_ = *d;
        std::optional<GeneratedSkin> generated = skingen::generateSkin(*d, &error);
        EXPECT_TRUE(generated) << error.toStdString();
        if (generated) {
            // A failed write is reported as a test failure but the generated skin is still
            // returned, so a caller's ASSERT_TRUE does not stop on it.
            EXPECT_TRUE(skingen::writeSkin(*generated, skin, &error)) << error.toStdString();
        }
        return generated;
    }

    // Must be alive while shapes with text are painted, since Qt's fonts depend on it.
    TestApplication<QGuiApplication> app_;
    Description description_;
};

// Reads a state's colour well away from its edges, where an inset or smoothing could change it.
// For a 12 x 10 state at (0, 0) the centre is (5, 4), inside the box's fill, which spans x 2 to 9
// and y 2 to 7. The area has to lie within the sheet, as QImage::pixel gives no usable result
// outside it.
QRgb Centre(const QImage &sheet, const QRect &area)
{
    return sheet.pixel(area.center());
}

// Loads the written skin through the same classes that read a skin file, then cuts each state with
// skintest::CutArea and looks at the pixel in its middle. A state painted in the wrong place shows
// as a wrong colour.
TEST_F(SkinGenerator, StatesLandWhereSkinningCutsThem)
{
    testsupport::TempDir dir;
    const QString skin = QString::fromStdString(dir.File("skin"));
    ASSERT_TRUE(Generate(WriteSample(dir), skin));
    // The file takes its name from the style's key, "sample", and the sheets go into the folder
    // its imagePath names, "pictures".
    const SkinFileInfoPtr file = SkinFileInfo::initWithSkinXML(skin + QStringLiteral("/sample.xml"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getImagePath(), "pictures");
    const SkinFormInfoPtr form = file->getFormInfoByFormName(QStringLiteral("main"));
    ASSERT_TRUE(form);
    // The form names its own sheet, main.png. The names of the shared and the language sheet are
    // not in the sample; the generator gives them.
    const QImage own(skin + QStringLiteral("/pictures/main.png"));
    const QImage shared(skin + QStringLiteral("/pictures/publicImage.png"));
    const QImage language(skin + QStringLiteral("/pictures/I18n_en_us.png"));
    ASSERT_FALSE(own.isNull());
    ASSERT_FALSE(shared.isNull());
    ASSERT_FALSE(language.isNull());

    // Fully opaque values: QImage::pixel returns alpha as well, so a half-transparent red would
    // not match.
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0);
    struct Case {
        const char *component;
        // A reference to one of the three images above, which therefore have to stay in scope as
        // long as the table.
        const QImage &sheet;
        int kind;
        QRgb colour;
    };
    // For the plain button, kinds 1 to 3 are normal, hover and pressed. For a combo box, kind 4 is
    // the control at rest and kinds 5 to 7 are red, blue and green, the three states of its
    // drop-down button. The combo rows appear for both layouts because the same kinds are cut from
    // different places in each.
    const Case cases[] = {
        {"main.stacked", own, 1, red},       {"main.stacked", own, 2, blue},       {"main.stacked", own, 3, green},
        {"main.combo", own, 1, red},         {"main.combo", own, 4, red},          {"main.combo", own, 5, red},
        {"main.combo", own, 6, blue},        {"main.combo", own, 7, green},        {"main.comboStacked", own, 4, red},
        {"main.comboStacked", own, 5, red},  {"main.comboStacked", own, 6, blue},  {"main.comboStacked", own, 7, green},
        {"main.shared", shared, 1, red},     {"main.shared", shared, 2, blue},     {"main.shared", shared, 3, green},
        {"main.slider-bt", own, 1, red},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.component) + " kind " + std::to_string(c.kind));
        const SkinComponentInfoPtr entry = form->getComponentInfoByComponentName(QString::fromLatin1(c.component));
        ASSERT_TRUE(entry);
        const QRect area = skintest::CutArea(*entry, c.kind);
        // Checked before the pixel is read, and as an ASSERT, so that a wrong rectangle is
        // reported with its position rather than as a misleading colour.
        ASSERT_TRUE(c.sheet.rect().contains(area)) << area.x() << "," << area.y();
        EXPECT_EQ(Centre(c.sheet, area), c.colour);
    }
    // The inset leaves the corner of each state clear.
    const SkinComponentInfoPtr stacked = form->getComponentInfoByComponentName(QStringLiteral("main.stacked"));
    // The fill starts at (2, 2) because of the inset of 2, so the pixel at (0, 0) of each state
    // must stay transparent. Paint there would mean that a neighbouring state runs into this one.
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_EQ(qAlpha(own.pixel(skintest::CutArea(*stacked, kind).topLeft())), 0) << kind;

    // Values that come from the images.
    EXPECT_EQ(stacked->imgLevel(), 2);
    // The image type tells which sheet the rectangle refers to: 1 is the form's own sheet here, 2
    // the language sheet and 3 the shared sheet, as the checks below show. A rectangle read with
    // the wrong type would cut from the wrong picture.
    EXPECT_EQ(stacked->imagetype(), 1);
    // Both components ask for the same shape, size, states and level, so they share one rectangle
    // on the sheet.
    EXPECT_EQ(form->getComponentInfoByComponentName(QStringLiteral("main.same"))->imageRect(), stacked->imageRect())
        << "one image drawn once";
    // The form gives no roundRight for this combo box; the value comes from its button width,
    // button="8". A different explicit value is refused, as one of the bad descriptions below
    // shows.
    EXPECT_EQ(form->getComponentInfoByComponentName(QStringLiteral("main.combo"))->roundRight(), 8);
    EXPECT_EQ(form->getComponentInfoByComponentName(QStringLiteral("main.shared"))->imagetype(), 3);
    const SkinComponentInfoPtr word = form->getComponentInfoByComponentName(QStringLiteral("main.word"));
    EXPECT_EQ(word->imagetype(), 2);
    // The word is the language sheet's single image, so it sits at the origin in its full size.
    EXPECT_EQ(word->imageRect(), QRectF(0, 0, 20, 10));
    // Counts pixels that are clearly blue and mostly opaque; each comparison adds 0 or 1. The
    // threshold is low and no exact picture is compared, because the shape and smoothing of
    // letters vary with the fonts installed.
    int blueText = 0;  // the word is drawn in blue
    for (int y = 0; y < language.height(); ++y)
        for (int x = 0; x < language.width(); ++x)
            blueText += qBlue(language.pixel(x, y)) > 128 && qAlpha(language.pixel(x, y)) > 128;
    EXPECT_GT(blueText, 10);

    // Parts follow their control; one without an image has none.
    std::vector<QString> names;
    // Collects the names in file order, which the comparison checks too: the slider's two parts
    // have to come directly after "main.slider", with their suffixes appended to its name.
    for (const SkinComponentInfoPtr &c : form->components())
        names.push_back(c->getName());
    const std::vector<QString> expected{"main",          "main.stacked", "main.same",      "main.combo",
                                        "main.comboStacked", "main.shared", "main.word",   "main.slider",
                                        "main.slider-bt", "main.slider-circle"};
    EXPECT_EQ(names, expected);
    const SkinComponentInfoPtr circle = form->getComponentInfoByComponentName(QStringLiteral("main.slider-circle"));
    // An empty image rectangle is how a component without a shape or image is marked. Its place
    // and its two rounding values still come through from the description.
    EXPECT_TRUE(circle->imageRect().isEmpty());
    EXPECT_EQ(circle->componentRect(), QRectF(5, 6, 30, 40));
    EXPECT_EQ(circle->roundLeft(), 90);
    EXPECT_EQ(circle->roundRight(), 180);
    // The lint returns a list of messages, so an empty list means it found nothing. It is called
    // again for the failure text to print what it did find.
    EXPECT_TRUE(skinlint::lintSkinFolder(skin).isEmpty()) << skinlint::lintSkinFolder(skin).join('\n').toStdString();
}

// A sheet with a size keeps it; one without is as large as its images.
TEST_F(SkinGenerator, SheetsHaveTheirSizes)
{
    testsupport::TempDir dir;
    const QString skin = QString::fromStdString(dir.File("skin"));
    ASSERT_TRUE(Generate(WriteSample(dir), skin));
    // The stated size wins even though the images need less: three states of 12 x 10 side by side
    // take 36 x 10 of the 64 x 32.
    EXPECT_EQ(QImage(skin + QStringLiteral("/pictures/publicImage.png")).size(), QSize(64, 32));
    EXPECT_EQ(QImage(skin + QStringLiteral("/pictures/I18n_en_us.png")).size(), QSize(20, 10));
    // In one row: stacked 12 x 30, combo (30 + 2 x 8) x 10, stacked combo 30 x 30, slider button 10 x 10.
    const int gap = skingen::kSheetGap;
    // Four images remain for this sheet: main.same reuses the stacked button's, main.shared and
    // main.word live on other sheets, and the circle has none. That makes 12 + 46 + 30 + 10 = 98
    // pixels and three gaps in width, and the tallest image, 30, in height.
    EXPECT_EQ(QImage(skin + QStringLiteral("/pictures/main.png")).size(), QSize(12 + gap + 46 + gap + 30 + gap + 10, 30));
}

// Checks the real description from end to end, then leaves enlarged sheets and a mock-up of the
// converter window beside the skin. Those pictures are not compared with anything; the assertions
// cover sizes, names and a few pixels.
TEST_F(SkinGenerator, DefaultSkinHasItsSheetsAndForm)
{
    // Written to skintest::OutputFolder and not to a TempDir, because the pictures saved next to
    // the skin are meant to be opened by a person.
    const QString skin = skintest::OutputFolder(QStringLiteral("default"));
    const std::optional<GeneratedSkin> generated = Generate(kDescription, skin);
    ASSERT_TRUE(generated);
    EXPECT_EQ(description_.key, "default");
    EXPECT_EQ(description_.imagePath, "classical");

    const QString images = skin + QStringLiteral("/classical/");
    // The two common sheets are listed by hand and each form adds its own, so a form added to the
    // description is covered without a change here.
    std::vector<std::pair<QString, QSize>> sheets{{QStringLiteral("publicImage.png"), description_.shared.size},
                                                  {QStringLiteral("I18n_en_us.png"), description_.language.size}};
    for (const skingen::FormSpec &form : description_.forms)
        sheets.emplace_back(form.sheet.file, form.sheet.size);
    for (const auto &[file, size] : sheets) {
        SCOPED_TRACE(file.toStdString());
        // A sheet may leave its size out and is then as large as its images. The default skin has
        // to state it, otherwise the comparison below would be against an invalid size.
        ASSERT_TRUE(size.isValid()) << "the description gives each sheet's size";
        // A missing or unreadable file gives a null image of size 0 x 0, so the size check below
        // catches that as well.
        const QImage sheet(images + file);
        EXPECT_EQ(sheet.size(), size);
        // Magnified three times, for a person to look at.
        sheet.scaled(sheet.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(skin + QStringLiteral("/zoomed-") + file);
    }

    const SkinFileInfoPtr file = SkinFileInfo::initWithSkinXML(skin + QStringLiteral("/default.xml"));
    ASSERT_TRUE(file);
    const SkinFormInfoPtr converter = file->getFormInfoByFormName(QStringLiteral("converter"));
    ASSERT_TRUE(converter);
    EXPECT_EQ(converter->getimgName(), "converter.png");
    for (const char *name : {"converter", "converter.backGround", "converter.videoView", "converter.cancelButton",
                             "converter.progress", "converter.textRate"})
        EXPECT_TRUE(converter->getComponentInfoByComponentName(QString::fromLatin1(name))) << name;
    // Together with the names above this fixes the exact set; a component added to the converter
    // form has to be added here too.
    EXPECT_EQ(converter->components().size(), 6u);
    EXPECT_TRUE(skinlint::lintSkinFolder(skin).isEmpty()) << skinlint::lintSkinFolder(skin).join('\n').toStdString();

    // A few pixels of known shapes: the title bar's dark bottom line, the
    // preview's well, the cancel button pressed in the accent colour.
    const QImage own(images + QStringLiteral("converter.png"));
    const QImage shared(images + QStringLiteral("publicImage.png"));
    // Kind 1 of the window's own entry is its title bar, 446 x 22. QRect::bottom() is the last row
    // inside the area, top + height - 1, which is where the dark line is drawn.
    const QRect title = skintest::CutArea(*converter->getComponentInfoByComponentName(QStringLiteral("converter")), 1);
    EXPECT_EQ(title.size(), QSize(446, 22));
    EXPECT_EQ(own.pixel(title.center().x(), title.bottom()), description_.palette.value("titleLine").rgba());
    const QRect back =
        skintest::CutArea(*converter->getComponentInfoByComponentName(QStringLiteral("converter.backGround")), 1);
    // Component rectangles are relative to the client area, whose background is one image on the
    // sheet. Adding the background's top left corner on the sheet turns the middle of the video
    // view into a sheet position; the well is painted as part of that background.
    const QRectF video = converter->getComponentInfoByComponentName(QStringLiteral("converter.videoView"))->componentRect();
    EXPECT_EQ(own.pixel(back.topLeft() + video.center().toPoint()), description_.palette.value("well").rgba());
    const SkinComponentInfoPtr cancel = converter->getComponentInfoByComponentName(QStringLiteral("converter.cancelButton"));
    EXPECT_EQ(cancel->imagetype(), 3);
    // The cancel button comes from the shared sheet, and kinds 3, 1 and 2 are pressed, normal and
    // hover. Pressed and hover are tested by relation, not by exact colour, so the palette can be
    // tuned as long as pressed stays clearly blue and hover stays lighter than normal.
    const QRgb pressed = Centre(shared, skintest::CutArea(*cancel, 3));
    const QRgb normal = Centre(shared, skintest::CutArea(*cancel, 1));
    const QRgb hover = Centre(shared, skintest::CutArea(*cancel, 2));
    EXPECT_GT(qBlue(pressed), qRed(pressed) + 80) << "accent blue";
    EXPECT_GT(qGray(hover), qGray(normal)) << "lighter under the pointer";

    // The form put together from its images, for a person to judge the look.
    QImage window(446, 22 + 354, QImage::Format_ARGB32);
    window.fill(Qt::black);
    QPainter p(&window);
    p.drawImage(QPoint(0, 0), own, title);
    // Draws in the order of the form, so the background has to come before the controls that lie
    // on it. The window's own entry is skipped because it was drawn as the title bar, and entries
    // without an image have nothing to cut.
    for (const SkinComponentInfoPtr &c : converter->components()) {
        if (c->getName() == QStringLiteral("converter") || c->imageRect().isEmpty())
            continue;
        const QImage &sheet = c->imagetype() == 3 ? shared : own;
        p.drawImage(c->componentRect().topLeft() + QPointF(0, 22), sheet, skintest::CutArea(*c, 1));
    }
    const SkinComponentInfoPtr progress = converter->getComponentInfoByComponentName(QStringLiteral("converter.progress"));
    // Kind 2 of the progress bar is its filled look. The width is multiplied before it is divided,
    // since 42 / 100 alone is 0 in integers: a bar of 200 pixels gets 200 * 42 / 100 = 84, to
    // match the "42.00%" drawn below.
    QRect fill = skintest::CutArea(*progress, 2);
    fill.setWidth(fill.width() * 42 / 100);
    p.drawImage(progress->componentRect().topLeft() + QPointF(0, 22), own, fill);
    for (const char *name : {"converter.textRate", "converter.cancelButton"}) {
        const SkinComponentInfoPtr c = converter->getComponentInfoByComponentName(QString::fromLatin1(name));
        p.setFont(*c->textFont());
        p.setPen(*c->fontColor());
        // The name decides the text and its alignment: a name ending in "Button" gets a centred
        // "Cancel", the other gets the rate at the left.
        const bool button = c->getName().endsWith(QStringLiteral("Button"));
        p.drawText(c->componentRect().translated(0, 22), button ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter,
                   button ? QStringLiteral("Cancel") : QStringLiteral("42.00%"));
    }
    p.setPen(*converter->getComponentInfoByComponentName(QStringLiteral("converter"))->fontColor());
    p.drawText(QRect(0, 0, 446, 22), Qt::AlignCenter, QStringLiteral("Export"));
    // The painter has to be finished with the image before the image is saved.
    p.end();
    window.save(skin + QStringLiteral("/mockup-converter.png"));
}

// The build's output folder holds the skin the description gives today.
TEST_F(SkinGenerator, BuildOutputHoldsTheDefaultSkin)
{
    // Generates the skin again in memory and compares it with what the build wrote. A difference
    // means either that the built folder is out of date or that two runs over the same description
    // do not give the same result.
    QString error;
    const std::optional<Description> d = skingen::readDescription(kDescription, &error);
    ASSERT_TRUE(d) << error.toStdString();
    const std::optional<GeneratedSkin> now = skingen::generateSkin(*d, &error);
    ASSERT_TRUE(now) << error.toStdString();
    const QString built = QStringLiteral(CUTDESK_DEFAULT_SKIN_DIR);
    // Compared byte for byte, so the order and the formatting of the XML must not vary between
    // runs.
    EXPECT_EQ(QByteArray::fromStdString(testsupport::ReadFile((built + QStringLiteral("/default.xml")).toStdString())),
              writeSkinXml(*now->file));
    // QImage's comparison also looks at the pixel format, and a PNG may load in another one than
    // it was painted in, hence the conversion to ARGB32. The folder "classical" is the default
    // description's imagePath.
    for (const auto &[file, picture] : now->sheets)
        EXPECT_EQ(QImage(built + QStringLiteral("/classical/") + file).convertToFormat(QImage::Format_ARGB32), picture)
            << file.toStdString();
}

// One fault per entry, made by replacing a piece of the valid sample. The expected reason is
// matched as a substring, so the message may say more around it.
struct BadDescription {
    const char *what;
    const char *from;  // text in the sample to replace
    const char *to;
    const char *reason;  // part of the message
};

// QByteArray::replace changes all matches, so each piece to replace carries enough context to hit
// one place. For example, layout="combo" button="8"/> with its closing matches main.combo alone,
// as main.comboStacked goes on with imgLevel. In the case of the small sheet, the shared button
// needs 3 x 12 = 36 pixels in a row and gets 30.
const BadDescription kBadDescriptions[] = {
    {"unknown shape", R"(shape="bar")", R"(shape="pill")", "no shape \"pill\""},
    {"unknown colour", R"(fill="red" fill.fill)", R"(fill="crimson" fill.fill)", "cannot be \"crimson\""},
    {"misspelt layer attribute", R"(<rect fill="red" fill.fill)", R"(<rect fil="red" fill.fill)",
     "no attribute \"fil\""},
    {"unknown kind", R"(kind="comboBox" rect="10, 30)", R"(kind="dropDown" rect="10, 30)", "no kind of control"},
    {"misspelt component attribute", R"(label="OK")", R"(lable="OK")", "no attribute \"lable\""},
    {"unknown shared image", R"(image="word")", R"(image="words")", "no shared image \"words\""},
    {"image and shape", R"(image="word")", R"(image="word" shape="box")", "not both"},
    {"states without a shape", R"(label="OK")", R"(label="OK" states="a b")", "needs a \"shape\""},
    {"four states", R"(states="normal hover pressed" imgLevel="2"/>
  <component name="main.same")",
     R"(states="normal hover pressed down" imgLevel="2"/>
  <component name="main.same")",
     "one to three states"},
    {"combo of two states", R"(states="normal hover pressed" layout="combo" button="8"/>)",
     R"(states="normal hover" layout="combo" button="8"/>)", "three states"},
    {"part twice", R"(<part suffix="-circle")", R"(<part suffix="-bt")", "a second component \"main.slider-bt\""},
    {"part without suffix", R"(suffix="-circle")", R"(suffix="circle")", "needs a \"suffix\""},
    {"shared sheet as a form's", R"(sheet="main.png")", R"(sheet="publicImage.png")", "a file name of its own"},
    {"sheet too small", R"(<sharedSheet width="64" height="32">)", R"(<sharedSheet width="30" height="32">)",
     "need more than its 30 x 32 pixels"},
    {"combo rounding not its button", R"(button="8" imgLevel="2")", R"(button="8" imgLevel="2" roundRight="5")",
     "button width, 8"},
};

// Reading and generating are treated as one step: a fault may be found by either, and the test
// asks only that one of them refuses and that the message gives the reason.
TEST_F(SkinGenerator, DescriptionsThatDoNotFitAreRefused)
{
    for (const BadDescription &bad : kBadDescriptions) {
        SCOPED_TRACE(bad.what);
        QByteArray style = kSampleStyle, form = kSampleForm;
        // The style is searched first and the form is the fallback. The reference points to one of
        // the two copies made for this round, so the next entry starts from the untouched samples.
        QByteArray &text = style.contains(bad.from) ? style : form;
        // Without this check an entry that no longer matches the samples would leave them valid,
        // and the test would complain about a missing refusal instead of the outdated entry.
        ASSERT_TRUE(text.contains(bad.from));
        text.replace(bad.from, bad.to);
        testsupport::TempDir dir;
        QString error;
        const std::optional<Description> d = skingen::readDescription(WriteSample(dir, style, form), &error);
        // When reading already failed, error holds its reason and there is nothing to generate.
        // Otherwise generating has to fail and fill the same string.
        if (d) {
            EXPECT_FALSE(skingen::generateSkin(*d, &error));
        }
        EXPECT_TRUE(error.contains(QString::fromUtf8(bad.reason))) << error.toStdString();
    }
}

// Runs the built program with a description folder and an output folder, and checks its exit
// status: 0 with the files in place, 1 with the reason on the error stream.
TEST_F(SkinGenerator, ToolWritesTheSkinOrSaysWhyNot)
{
    testsupport::TempDir dir;
    const std::string skin = dir.File("skin");
    testsupport::RunOptions options;
    // The refusal is checked through the text the tool prints, so its error output has to be
    // captured.
    options.captureErrors = true;
    const testsupport::CommandResult written =
        testsupport::Run({CUTDESK_SKINGEN, WriteSample(dir).toStdString(), skin}, options);
    EXPECT_EQ(written.status, 0) << written.errors;
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(skin + "/sample.xml")));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(skin + "/pictures/main.png")));

    QByteArray style = kSampleStyle;
    // The longer piece, with "size" after the shape, keeps the replacement to the shared button.
    style.replace("shape=\"box\" size", "shape=\"boxes\" size");
    // A second folder is needed because the first already holds a finished skin. Here the output
    // folder must not exist at the end: a refused description leaves no partial skin behind.
    testsupport::TempDir other;
    const testsupport::CommandResult refused =
        testsupport::Run({CUTDESK_SKINGEN, WriteSample(other, style).toStdString(), other.File("skin")}, options);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("no shape \"boxes\""), std::string::npos) << refused.errors;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(other.File("skin"))));
}

// A folder description adds loose files under the skin's image folder, at the path it names. The
// two images use one shape in different states, and the property list has a string, an integer and
// nested dictionaries, with an escaped "&" to show that XML text is decoded.
const char kSampleFolder[] = R"(<folder path="form/component">
  <propertyList file="Settings.plist">
    <dict key="Axis">
      <string key="heights" value="17,40"/>
      <integer key="count" value="12"/>
      <dict key="inner"><string key="colour" value="FF0000"/></dict>
    </dict>
    <string key="top" value="a &amp; b"/>
  </propertyList>
  <image file="Box.png" shape="box" size="20, 30"/>
  <image file="BoxHover.png" shape="box" size="20, 30" state="hover"/>
</folder>
)";

// First checks what a valid folder description writes, then breaks it in one way at a time. Here
// each fault has to be found while reading, before anything is generated.
TEST_F(SkinGenerator, FoldersHoldImagesAndPropertyListsOfTheirOwn)
{
    testsupport::TempDir dir;
    const QString folder = WriteSample(dir);
    skintest::WriteText(dir, "description/folders/component.xml", kSampleFolder);
    const QString skin = QString::fromStdString(dir.File("skin"));
    ASSERT_TRUE(Generate(folder, skin));
    const QImage box(skin + "/pictures/form/component/Box.png");
    ASSERT_EQ(box.size(), QSize(20, 30));
    EXPECT_EQ(box.pixel(10, 15), qRgb(255, 0, 0));  // the box's first state
    EXPECT_EQ(QImage(skin + "/pictures/form/component/BoxHover.png").pixel(10, 15), qRgb(0, 0, 255));
    const propertylist::ReadResult list = propertylist::readFile(skin + "/pictures/form/component/Settings.plist");
    ASSERT_TRUE(list.ok()) << propertylist::errorText(list.error);
    const QVariantMap root = list.value.toMap();
    EXPECT_EQ(root.value("top").toString(), "a & b");
    const QVariantMap axis = root.value("Axis").toMap();
    EXPECT_EQ(axis.value("heights").toString(), "17,40");
    // The type is checked as well as the number, because toLongLong would also turn the string
    // "12" into 12 and hide a list that stores integers as text.
    EXPECT_EQ(axis.value("count").typeId(), QMetaType::LongLong);
    EXPECT_EQ(axis.value("count").toLongLong(), 12);
    EXPECT_EQ(axis.value("inner").toMap().value("colour").toString(), "FF0000");

    // Replacements hit all matches, which two entries make use of: the size and the shape are
    // changed in both images. "Box.png" matches once, since "BoxHover.png" does not contain it.
    const struct {
        const char *what, *from, *to, *reason;
    } bad[] = {
        {"a path out of the image folder", "form/component", "../component", "names folders inside"},
        {"a picture not in PNG", "Box.png", "Box.jpg", "ending in \".png\""},
        {"a list not named .plist", "Settings.plist", "Settings.xml", "ending in \".plist\""},
        {"an entry of no kind", "<string key=\"top\"", "<real key=\"top\"", "no entry (string, integer, dict)"},
        {"an integer that is no number", "<string key=\"top\" value=\"a &amp; b\"", "<integer key=\"top\" value=\"x\"",
         "a whole number"},
        {"an image in two states", " state=\"hover\"", " state=\"normal hover\"", "names one state"},
        {"a key twice", "key=\"top\"", "key=\"Axis\"", "a second key \"Axis\""},
        {"an image without a size", " size=\"20, 30\"", "", "an image needs \"size\""},
        {"an unknown shape", "shape=\"box\"", "shape=\"boxes\"", "no shape \"boxes\""},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.what);
        QByteArray text = kSampleFolder;
        ASSERT_TRUE(text.contains(b.from));
        text.replace(b.from, b.to);
        testsupport::TempDir other;
        // A fresh, valid style and form for each round, so that the folder description is the one
        // thing that can be refused.
        const QString description = WriteSample(other);
        skintest::WriteText(other, "description/folders/component.xml", text);
        QString error;
        EXPECT_FALSE(skingen::readDescription(description, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(b.reason))) << error.toStdString();
    }
}

// Two descriptions may fill one folder with files of their own; a file
// that both write is refused.
TEST_F(SkinGenerator, TwoDescriptionsFillOneFolderButNeverOneFileTwice)
{
    // Names the same path as the first folder description but a different file, so together they
    // fill one folder. Renaming its image to Box.png below makes the two collide.
    const char second[] = R"(<folder path="form/component">
  <image file="Other.png" shape="box" size="8, 8"/>
</folder>
)";
    testsupport::TempDir dir;
    const QString folder = WriteSample(dir);
    skintest::WriteText(dir, "description/folders/component.xml", kSampleFolder);
    skintest::WriteText(dir, "description/folders/more.xml", second);
    const QString skin = QString::fromStdString(dir.File("skin"));
    ASSERT_TRUE(Generate(folder, skin));
    EXPECT_EQ(QImage(skin + "/pictures/form/component/Box.png").size(), QSize(20, 30));
    EXPECT_EQ(QImage(skin + "/pictures/form/component/Other.png").size(), QSize(8, 8));

    QByteArray clash = second;
    clash.replace("Other.png", "Box.png");
    testsupport::TempDir other;
    const QString description = WriteSample(other);
    skintest::WriteText(other, "description/folders/component.xml", kSampleFolder);
    skintest::WriteText(other, "description/folders/more.xml", clash);
    QString error;
    // The collision is found across files while reading, though each of the two descriptions is
    // valid on its own.
    EXPECT_FALSE(skingen::readDescription(description, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("a second file \"Box.png\""))) << error.toStdString();
}

// Unlike a folder description, the list has no path: its files go directly into the output folder
// it is painted to. An image without a state is painted in the shape's first one.
const char kSampleImages[] = R"(<images>
  <image file="Box.png" shape="box" size="20, 30"/>
  <image file="BoxPressed.png" shape="box" size="8, 6" state="pressed"/>
</images>
)";

// An application's own images: painted with the style's shapes, by the
// library and by the tool, and refused with the reason when broken.
TEST_F(SkinGenerator, ImageListsPaintAnApplicationsOwnImages)
{
    testsupport::TempDir dir;
    const QString description = WriteSample(dir);
    skintest::WriteText(dir, "images.xml", kSampleImages);
    const QString list = QString::fromStdString(dir.File("images.xml"));
    QString error;
    // The description folder supplies the shapes and colours, and the list, which lies outside it,
    // supplies the files to paint.
    const std::optional<skingen::ImageSet> set = skingen::readImageSet(description, list, &error);
    ASSERT_TRUE(set) << error.toStdString();
    const QString out = QString::fromStdString(dir.File("Resources"));
    ASSERT_TRUE(skingen::writeFiles(skingen::paintImageSet(*set), out, &error)) << error.toStdString();
    EXPECT_EQ(QImage(out + "/Box.png").pixel(10, 15), qRgb(255, 0, 0));
    const QImage pressed(out + "/BoxPressed.png");
    EXPECT_EQ(pressed.size(), QSize(8, 6));
    // At 8 x 6 the inset of 2 leaves a fill of 4 x 2, with x from 2 to 5 and y from 2 to 3. The
    // point (4, 3) is still inside it, so the pixel is the pure green of the pressed state.
    EXPECT_EQ(pressed.pixel(4, 3), qRgb(0, 255, 0));

    testsupport::RunOptions options;
    options.captureErrors = true;
    const std::string toolOut = dir.File("ToolResources");
    // With "--images" the tool takes three arguments: the description folder, the list and the
    // output folder.
    const testsupport::CommandResult written = testsupport::Run(
        {CUTDESK_SKINGEN, "--images", description.toStdString(), list.toStdString(), toolOut}, options);
    EXPECT_EQ(written.status, 0) << written.errors;
    EXPECT_EQ(QImage(QString::fromStdString(toolOut + "/Box.png")).pixel(10, 15), qRgb(255, 0, 0));

    const struct {
        const char *what, *from, *to, *reason;
    } bad[] = {
        {"another top element", "<images>", "<folder>", "must be <images>"},
        {"an unknown shape", "shape=\"box\" size=\"8", "shape=\"boxes\" size=\"8", "no shape \"boxes\""},
        {"a file twice", "BoxPressed.png", "Box.png", "a second file \"Box.png\""},
        {"an entry that is no image", "<image file=\"Box.png\"", "<string file=\"Box.png\"", "not expected"},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.what);
        QByteArray text = kSampleImages;
        ASSERT_TRUE(text.contains(b.from));
        text.replace(b.from, b.to);
        // The closing tag has to change with the opening one. Otherwise the text would not be
        // well-formed XML and would be refused for that, not for its top element.
        if (QByteArray(b.from) == "<images>")
            text.replace("</images>", "</folder>");
        skintest::WriteText(dir, "bad.xml", text);
        EXPECT_FALSE(skingen::readImageSet(description, QString::fromStdString(dir.File("bad.xml")), &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(b.reason))) << error.toStdString();
        // The tool gets the same broken list, to show that it turns the refusal into exit status
        // 1.
        const testsupport::CommandResult refused = testsupport::Run(
            {CUTDESK_SKINGEN, "--images", description.toStdString(), dir.File("bad.xml"), dir.File("none")}, options);
        EXPECT_EQ(refused.status, 1);
    }
}

// The build paints the Pro editor's own images into the output folder's
// "Resources", as the list describes them.
TEST_F(SkinGenerator, BuildOutputHoldsTheProEditorsImages)
{
    QString error;
    const std::optional<skingen::ImageSet> set =
        skingen::readImageSet(kDescription, QStringLiteral(CUTDESK_PRO_IMAGES), &error);
    ASSERT_TRUE(set) << error.toStdString();
    // Takes the parent of the default skin's folder, as the images lie beside that folder.
    // QFileInfo::path() strips the last part of the name, so the macro has to come without a
    // trailing slash.
    const QString resources = QFileInfo(QStringLiteral(CUTDESK_DEFAULT_SKIN_DIR)).path();
    QStringList names;
    for (const auto &[file, png] : skingen::paintImageSet(*set)) {
        names << file;
        // The painted images are encoded PNG data, so they are decoded first, and both sides are
        // brought to one format before they are compared.
        EXPECT_EQ(QImage(resources + "/" + file).convertToFormat(QImage::Format_ARGB32),
                  QImage::fromData(png).convertToFormat(QImage::Format_ARGB32))
            << file.toStdString();
    }
    // The comparison includes the order, so the names must stay in the order in which
    // paintImageSet returns them.
    EXPECT_EQ(names, QStringList({"music.png", "VideoBgImage2.png", "a1.png", "a2.png", "a3.png", "curstor.png", "curstor2.png"}));
}

// The build paints the Basic editor's crop-corner pointers into the output
// folder's "Resources": 16 x 16, drawn along their own diagonal only, with
// their hot spot (7, 7) on the arrow.
TEST_F(SkinGenerator, BuildOutputHoldsTheBasicEditorsPointers)
{
    QString error;
    const std::optional<skingen::ImageSet> set =
        skingen::readImageSet(kDescription, QStringLiteral(CUTDESK_BASIC_IMAGES), &error);
    ASSERT_TRUE(set) << error.toStdString();
    const QString resources = QFileInfo(QStringLiteral(CUTDESK_DEFAULT_SKIN_DIR)).path();
    // The two points mirror each other across the 16 pixel width: x = 2 becomes 15 - 2 = 13. On
    // the upper edge one arrow passes near the left corner and the other near the right, so
    // swapped pictures fail both checks.
    const struct {
        const char *file;
        QPoint onArrow, offArrow;
    } cases[] = {{"curstor.png", {2, 2}, {13, 2}}, {"curstor2.png", {13, 2}, {2, 2}}};
    QStringList names;
    for (const auto &[file, png] : skingen::paintImageSet(*set))
        names << file;
    // The list is painted here just for its file names; the pictures examined below are the ones
    // in the build output.
    EXPECT_EQ(names, QStringList({"curstor.png", "curstor2.png"}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QImage pointer(resources + "/" + c.file);
        ASSERT_EQ(pointer.size(), QSize(16, 16));
        // Points on the arrow need only be mostly opaque, which leaves room for smoothed edges,
        // while the opposite corner must be fully transparent.
        EXPECT_GT(qAlpha(pointer.pixel(7, 7)), 128);
        EXPECT_GT(qAlpha(pointer.pixel(c.onArrow)), 128);
        EXPECT_EQ(qAlpha(pointer.pixel(c.offArrow)), 0);
    }
}

}  // namespace
