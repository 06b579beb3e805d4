// The form renderer on the default skin: "converter" written as a PNG into
// this build folder (output/converter.png) for a person to look at, its
// controls showing the skin's images.
#include "FormRenderer.h"

#include "LoadSkinAction.h"
#include "SkinLint.h"
#include "TestApplication.h"
#include "TestSupport.h"
#include "UIRegistries.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kDescription = QStringLiteral(CUTDESK_SKIN_DESCRIPTION);
const QString kSkin = QStringLiteral(CUTDESK_DEFAULT_SKIN_DIR);
const QString kOutput = QStringLiteral(CUTDESK_FORM_RENDER_OUTPUT);
constexpr int kTitleBar = 22;

class FormRendererTest : public ::testing::Test {
protected:
    FormRendererTest()
    {
        QDir().mkpath(kOutput);
        // No skin loaded by an earlier case of this program: a folder without
        // one must not find another case's.
        UIInfoDB::getInstance().removeTable(kAppXMLSkinInfo);
    }

    // The skin's image of an entry of "converter".
    static QImage Cut(const QString &name, int kind)
    {
        const SkinFormInfoPtr form = UISkinAction::currentForm("converter");
        EXPECT_TRUE(form);
        const SkinComponentInfoPtr entry = form ? form->getComponentInfoByComponentName(name) : nullptr;
        EXPECT_TRUE(entry) << name.toStdString();
        return LoadSkinAction::getFormImageByInfo(entry, kind);
    }

    TestApplication<QApplication> app_;
};

TEST_F(FormRendererTest, ConverterOfTheDefaultSkinShowsItsSkin)
{
    ASSERT_TRUE(skinlint::lintSkinFolder(kSkin).isEmpty()) << skinlint::lintSkinFolder(kSkin).join('\n').toStdString();
    const QString png = kOutput + "/converter.png";
    QFile::remove(png);
    QString error;
    ASSERT_TRUE(formrender::writeFormPng(kDescription, kSkin, "converter", png, &error)) << error.toStdString();
    const QImage picture = QImage(png).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(446, 354 + kTitleBar));

    // The sheets of the form just applied.
    const QImage title = Cut("converter", 1).convertToFormat(QImage::Format_ARGB32);
    const QImage panel = Cut("converter.backGround", 1).convertToFormat(QImage::Format_ARGB32);
    const QImage track = Cut("converter.progress", 1).convertToFormat(QImage::Format_ARGB32);
    const QImage fill = Cut("converter.progress", 2).convertToFormat(QImage::Format_ARGB32);
    const QImage button = Cut("converter.cancelButton", 1).convertToFormat(QImage::Format_ARGB32);
    for (const QImage *image : {&title, &panel, &track, &fill, &button})
        ASSERT_FALSE(image->isNull());

    // Title bar: the skin's image (away from the title and close button).
    EXPECT_EQ(picture.pixel(300, 20), title.pixel(300, 20));
    // The panel behind everything, the black preview in its well.
    EXPECT_EQ(picture.pixel(5, kTitleBar + 300), panel.pixel(5, 300));
    EXPECT_EQ(picture.pixel(223, kTitleBar + 149), qRgb(0, 0, 0));
    // Progress at 40 %: the fill, then the track (in the bar's middle row).
    EXPECT_EQ(picture.pixel(20 + 80, kTitleBar + 294 + 3), fill.pixel(80, 3));
    EXPECT_EQ(picture.pixel(20 + 300, kTitleBar + 294 + 3), track.pixel(300, 3));
    // The cancel button's normal image (at its left end, clear of the title).
    EXPECT_EQ(picture.pixel(346 + 8, kTitleBar + 308 + 13), button.pixel(8, 13));
    // The rate reads as a label: the panel shows through its field.
    EXPECT_EQ(picture.pixel(20 + 150, kTitleBar + 312 + 9), panel.pixel(20 + 150, 312 + 9));
    EXPECT_EQ(picture.pixel(20 + 1, kTitleBar + 312 + 1), panel.pixel(20 + 1, 312 + 1));
}

TEST_F(FormRendererTest, UnknownFormsAndFoldersAreReported)
{
    QString error;
    QFile::remove(kOutput + "/none.png");  // left by an earlier run
    EXPECT_FALSE(formrender::writeFormPng(kDescription, kSkin, "noSuchForm", kOutput + "/none.png", &error));
    EXPECT_NE(error.indexOf("noSuchForm"), -1) << error.toStdString();
    testsupport::TempDir empty;
    EXPECT_FALSE(formrender::writeFormPng(kDescription, QString::fromStdString(empty.path()), "converter",
                                          kOutput + "/none.png", &error));
    EXPECT_FALSE(QFile::exists(kOutput + "/none.png"));
}

TEST_F(FormRendererTest, ToolWritesThePicture)
{
    testsupport::TempDir dir;
    const std::string png = dir.File("converter.png");
    const testsupport::CommandResult done = testsupport::Run(
        {CUTDESK_FORMRENDER, kDescription.toStdString(), kSkin.toStdString(), "converter", png});
    EXPECT_EQ(done.status, 0);
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(446, 376));
    testsupport::RunOptions options;
    options.captureErrors = true;
    const testsupport::CommandResult wrong =
        testsupport::Run({CUTDESK_FORMRENDER, kDescription.toStdString(), kSkin.toStdString(), "x", png}, options);
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.errors.find("formrender:"), std::string::npos);
}

// An editor's own forms live in its further description folder: the tool
// takes it after the picture's name, as the skin generator does.
TEST_F(FormRendererTest, ToolRendersAnEditorsOwnFormWithItsFurtherFolder)
{
    const std::string proSkin = CUTDESK_PRO_SKIN_DIR;
    const std::string proDescription = (kDescription + "/pro").toStdString();
    struct Case {
        const char *what;
        std::vector<std::string> further;
        int status;
    };
    const Case cases[] = {
        {"with the editor's folder", {proDescription}, 0},
        {"without it the form is unknown", {}, 1},
        {"a further folder that does not exist", {proDescription + "/none"}, 1},
    };
    testsupport::TempDir dir;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const std::string png = dir.File("winMain.png");
        QFile::remove(QString::fromStdString(png));
        std::vector<std::string> command = {CUTDESK_FORMRENDER, kDescription.toStdString(), proSkin, "winMain", png};
        command.insert(command.end(), k.further.begin(), k.further.end());
        testsupport::RunOptions options;
        options.captureErrors = true;
        const testsupport::CommandResult done = testsupport::Run(command, options);
        EXPECT_EQ(done.status, k.status) << done.errors;
        EXPECT_EQ(!QImage(QString::fromStdString(png)).isNull(), k.status == 0);
        if (k.status == 0)
            QFile::copy(QString::fromStdString(png), kOutput + "/winMain.png");
    }
}

}  // namespace
