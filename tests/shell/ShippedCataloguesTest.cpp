// The template catalogues shipped in the Pro editor's bundle, read as the
// editor reads them: 44 effects, 17 transitions and 14 captions, every id
// accepted by the module that serves it, every cell picture decoded and every
// transition's sample clip a 2 s video that ffprobe reads; no two caption
// cells alike.
#include "MainFormAction.h"
#include "MediaValueObjects.h"
#include "SettingsFile.h"
#include "TestApplication.h"
#include "TextInfo.h"

#include "FxBank.h"
#include "blendbank/BlendBank.h"
#include "captionbank/CaptionBank.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

#include <set>

#include <gtest/gtest.h>

namespace {

// Each test loads one catalogue through MainFormAction and holds it against the bank that serves
// its ids: counts, distinct ids, names and pictures. Google Test builds a new fixture object for
// each test, so the application member exists before SetUp runs, and SetUp sets the resource
// folder before a test body asks for a template.
class ShippedCataloguesTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsFile::setResourceFolder(CUTDESK_PRO_RESOURCES); }

    TestApplication<QApplication> app_;
};

TEST_F(ShippedCataloguesTest, EffectsAreTheModulesFortyFour)
{
    const auto effects = MainFormAction::getEffectTemplate();
    ASSERT_EQ(effects.size(), 44u);
    // The set drops repeats, so 44 entries with one id used twice would leave 43 here and fail the
    // last check.
    std::set<int32_t> ids;
    for (const auto &effect : effects) {
        SCOPED_TRACE(effect->effectID);
        ids.insert(effect->effectID);
        // The instance is made only to show that the module accepts the id, and is released at
        // once.
        void *instance = FxBank_NewInstance(effect->effectID);
        EXPECT_NE(instance, nullptr);
        FxBank_Destory(instance);
        EXPECT_EQ(effect->title, QString::fromUtf8(FxBank_EffectName(effect->effectID)));
        EXPECT_FALSE(effect->image.isNull());
        EXPECT_TRUE(QFileInfo(effect->path).isFile());
    }
    EXPECT_EQ(ids.size(), 44u);
}

TEST_F(ShippedCataloguesTest, TransitionsAreTheModulesSeventeenWithTwoSecondSamples)
{
    const auto transitions = MainFormAction::getTransitionTemplate();
    ASSERT_EQ(transitions.size(), 17u);
    std::set<int32_t> ids;
    for (const auto &transition : transitions) {
        SCOPED_TRACE(transition->effectID);
        ids.insert(transition->effectID);
        TransitionHandle handle = GetTransitionByID(transition->effectID, 16, 16, 1000);
        EXPECT_NE(handle, nullptr);
        TransitionDestory(handle);
        EXPECT_EQ(transition->imageName, QString::fromUtf8(GetTransitionName(transition->effectID)));
        EXPECT_FALSE(transition->image.isNull());

        QProcess probe;
        // Only the first video stream is selected, and nw=1 leaves out the section wrappers, so
        // the output is plain key=value lines that can be searched as text.
        probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                "stream=codec_type,width,height:format=duration", "-of", "default=nw=1",
                                transition->videoPath});
        // This also fails when ffprobe can't be started; the exit code and output mean something
        // only once the process has ended.
        ASSERT_TRUE(probe.waitForFinished(30000));
        EXPECT_EQ(probe.exitCode(), 0);
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        EXPECT_TRUE(out.contains("codec_type=video")) << out.toStdString();
        EXPECT_TRUE(out.contains("width=160") && out.contains("height=120")) << out.toStdString();
        const int at = out.indexOf("duration=");
        ASSERT_GE(at, 0) << out.toStdString();
        // 9 is the length of "duration=": from "duration=2.000000" the cut up to the line end
        // gives 2.0. Values from 1.85 to 2.15 pass, and text that isn't a number becomes 0 and
        // fails.
        EXPECT_NEAR(out.mid(at + 9).section('\n', 0, 0).toDouble(), 2.0, 0.15);
    }
    EXPECT_EQ(ids.size(), 17u);
}

TEST_F(ShippedCataloguesTest, CaptionsAreTheModulesFourteen)
{
    const auto captions = MainFormAction::getTextTemplate();
    ASSERT_EQ(captions.size(), 14u);
    std::set<int32_t> ids;
    for (const auto &caption : captions) {
        SCOPED_TRACE(caption->effectID);
        ids.insert(caption->effectID);
        SubtitleHandle handle = getSubtitleEffectById(caption->effectID, 16, 16, 1000);
        EXPECT_NE(handle, nullptr);
        SubtitleEffectDestroy(handle);
        // The name only has to be present; it isn't compared with the module as the other two
        // catalogues' names are.
        EXPECT_FALSE(caption->imageName.isEmpty());
        EXPECT_FALSE(caption->image.isNull());
    }
    EXPECT_EQ(ids.size(), 14u);
}

TEST_F(ShippedCataloguesTest, EachCaptionCellShowsItsOwnMotion)
{
    const auto captions = MainFormAction::getTextTemplate();
    ASSERT_EQ(captions.size(), 14u);
    for (size_t i = 0; i < captions.size(); ++i) {
        // Starting at i + 1 compares each pair once and no cell with itself: 14 * 13 / 2 = 91
        // pairs.
        for (size_t j = i + 1; j < captions.size(); ++j) {
            SCOPED_TRACE(captions[i]->imageName.toStdString() + " / " + captions[j]->imageName.toStdString());
            // QImage counts images of different formats as unequal, so both are converted first;
            // otherwise identical pictures stored differently would pass.
            EXPECT_NE(captions[i]->image.convertToFormat(QImage::Format_ARGB32),
                      captions[j]->image.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

}  // namespace
