// The main window's panel switches (list tabs, settings kinds, the settings
// tab per item type) on the registered components of "winMain", and the
// template catalogue readers over catalogues written by the test.
#include "ShellFixture.h"

#include "MainFormAction.h"
#include "MediaValueObjects.h"
#include "TemplateCatalogue.h"
#include "TextInfo.h"

#include <QBuffer>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

// Checks that the panel switches set exactly the expected buttons and panels, and that the
// catalogue readers turn Config.xml files into records. The main switch test finds widgets through
// part(), puts them in a known state, runs one operation and compares whole sets of names, so a
// widget changed by mistake fails as surely as one left unchanged. The catalogue tests instead
// write a folder under the fixture's resources and then call a reader, in that order for each
// case. The names here lack the "windMain_" prefix, which part() adds. A button or panel missing
// from these two lists is not covered by the set comparisons.
const char *const kButtons[] = {"videosButton", "imagesButton", "audioButton", "transitionButton",
                                "textsButton", "settingsButton", "settingVideoButton", "settingAudioButton",
                                "settingEffectButton", "settingCropButton"};
const char *const kPanels[] = {"scrollView", "templateScrollView", "transitionBox", "textBox", "videoBox",
                               "videoBoxView", "videoABox", "audioBox", "effectBox", "cropBox"};

// Gives null when the component found is not a widget. shownPanels() and enabledButtons() use the
// result without a check, so they need the window registered by start() first.
QWidget *part(const std::string &shortName)
{
    return qobject_cast<QWidget *>(
        UIAction::getComponentFromForm("winMain", QString::fromStdString("windMain_" + shortName)));
}

using Set = std::set<std::string>;

Set selectedButtons()
{
    Set selected;
    for (const char *name : kButtons)
        if (MainFormAction::isSelected(part(name)))
            selected.insert(name);
    return selected;
}

// Reads each panel's own hidden flag instead of isVisible(), which would be false for every panel
// while the window itself is not on screen.
Set shownPanels()
{
    Set shown;
    for (const char *name : kPanels)
        if (!part(name)->isHidden())
            shown.insert(name);
    return shown;
}

Set enabledButtons()
{
    Set enabled;
    for (const char *name : kButtons)
        if (part(name)->isEnabled())
            enabled.insert(name);
    return enabled;
}

using MainFormActionTest = ShellFixture;

// Every operation starts from one of two states: all selected, shown and
// enabled, or none; so what an operation leaves alone keeps either state.
TEST_F(MainFormActionTest, EachTabAndSettingsKindSwitchesItsPanels)
{
    const Set allButtons(std::begin(kButtons), std::end(kButtons));
    // Expected selections and shown panels after starting from "none"; from
    // "all" the `keep` sets stay too (what the operation does not touch).
    const Set none;
    // From none, only `selected` and `shown` may be set after the call; from all, the `keep` sets
    // are added. For videos, starting from all leaves videosButton, settingVideoButton and
    // settingAudioButton selected, so the operation must have cleared the other seven buttons.
    // scrollView, templateScrollView and videoBoxView stay shown, so it must have hidden the other
    // seven panels.
    const struct {
        const char *name;
        std::function<void()> run;
        Set selected, shown, keepSelected, keepShown;
        // Two empty sets mean that the operation leaves enabling alone. For the audio item,
        // starting from none enables settingsButton and settingAudioButton, while starting from
        // all disables only settingVideoButton and leaves nine enabled.
        Set enabled, disabled;  // enabled from none; disabled from all
    } cases[] = {
        {"videos", MainFormAction::videosButtonClick, {"videosButton"}, {"scrollView"},
         {"settingVideoButton", "settingAudioButton"}, {"templateScrollView", "videoBoxView"}, {}, {}},
        {"pictures", MainFormAction::imagesButtonClick, {"imagesButton"}, {"scrollView"},
         {"settingVideoButton", "settingAudioButton"}, {"templateScrollView", "videoBoxView"}, {}, {}},
        {"audio", MainFormAction::audioButtonClick, {"audioButton"}, {"scrollView"},
         {"settingVideoButton", "settingAudioButton"}, {"templateScrollView", "videoBoxView"}, {}, {}},
        {"transitions", MainFormAction::transitionButtonClick, {"transitionButton"}, {"transitionBox"},
         {"settingVideoButton", "settingAudioButton"}, {"videoBoxView"}, {}, {}},
        {"captions", MainFormAction::textsButtonClick, {"textsButton"}, {"templateScrollView"},
         {"settingVideoButton", "settingAudioButton"}, {"videoBoxView"}, {}, {}},
        {"video kind", MainFormAction::settingVideoButtonClick, {"settingVideoButton"}, {"videoABox", "videoBox"},
         {"videosButton", "imagesButton", "audioButton", "transitionButton", "textsButton", "settingsButton"},
         {"videoBoxView"}, {}, {}},
        {"audio kind", MainFormAction::settingAudioButtonClick, {"settingAudioButton"}, {"audioBox"},
         {"videosButton", "imagesButton", "audioButton", "transitionButton", "textsButton", "settingsButton"},
         {"videoBox", "videoBoxView"}, {}, {}},
        {"effect kind", MainFormAction::settingEffectButtonClick, {"settingEffectButton"}, {"effectBox"}, {},
         {"videoBoxView"}, {}, {}},
        {"crop kind", MainFormAction::settingCropButtonClick, {"settingCropButton"}, {"cropBox"}, {},
         {"videoBoxView"}, {}, {}},
        // The settings tab per item type.
        {"video item", [] { MainFormAction::settingsButtonClick(1); }, {"settingsButton", "settingVideoButton"},
         {"videoBox", "videoBoxView", "videoABox"}, {}, {},
         {"settingsButton", "settingVideoButton", "settingAudioButton"}, none},
        {"audio item", [] { MainFormAction::settingsButtonClick(2); }, {"settingsButton", "settingAudioButton"},
         {"videoBox", "videoBoxView", "audioBox"}, {}, {}, {"settingsButton", "settingAudioButton"},
         {"settingVideoButton"}},
        {"picture item", [] { MainFormAction::settingsButtonClick(3); }, {"settingsButton", "settingVideoButton"},
         {"videoBox", "videoBoxView", "videoABox"}, {}, {}, {"settingsButton", "settingVideoButton"},
         {"settingAudioButton"}},
        {"transition item", [] { MainFormAction::settingsButtonClick(4); }, {"settingsButton"}, {"transitionBox"},
         {"settingVideoButton", "settingAudioButton"}, {"videoBoxView"}, {"settingsButton"}, none},
        {"caption item", [] { MainFormAction::settingsButtonClick(5); }, {"settingsButton"}, {"textBox"},
         {"settingVideoButton", "settingAudioButton"}, {"videoBoxView"}, {"settingsButton"}, none},
    };
    start();
    const auto with = [](Set a, const Set &b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const auto without = [](Set a, const Set &b) {
        for (const std::string &name : b)
            a.erase(name);
        return a;
    };
    for (const auto &k : cases) {
        for (const bool all : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (all ? " from all" : " from none"));
            for (const char *name : kButtons) {
                auto *button = qobject_cast<QAbstractButton *>(part(name));
                ASSERT_NE(button, nullptr);
                // A button that is not checkable ignores setChecked(true), so without this the
                // "all" state might not be reached.
                button->setCheckable(true);
                button->setChecked(all);
                part(name)->setEnabled(all);
            }
            for (const char *name : kPanels)
                part(name)->setHidden(!all);
            k.run();
            EXPECT_EQ(selectedButtons(), all ? with(k.selected, k.keepSelected) : k.selected);
            EXPECT_EQ(shownPanels(), all ? with(k.shown, k.keepShown) : k.shown);
            EXPECT_EQ(enabledButtons(), all ? without(allButtons, k.disabled) : k.enabled);
        }
    }
}

// The settings tab's item types as the Part's edge cases name them.
TEST_F(MainFormActionTest, PictureAndAudioItemsLeaveTheOtherKindDisabled)
{
    start();
    MainFormAction::settingsButtonClick(3);
    EXPECT_FALSE(MainFormAction::isSelected(part("settingAudioButton")));
    EXPECT_FALSE(part("settingAudioButton")->isEnabled());
    EXPECT_FALSE(part("videoABox")->isHidden());

    // Runs straight after the picture item with no reset, so this call itself has to hide
    // videoABox, which the picture item had just shown.
    MainFormAction::settingsButtonClick(2);
    EXPECT_FALSE(part("videoBox")->isHidden());
    EXPECT_FALSE(part("settingVideoButton")->isEnabled());
    EXPECT_FALSE(part("audioBox")->isHidden());
    EXPECT_TRUE(part("videoABox")->isHidden());
}

// Without a registered form the switches touch nothing and do not fail.
TEST_F(MainFormActionTest, UnregisteredComponentsAreSkipped)
{
    // start() has not been called, so the component lookups have no form to search; the test
    // passes if the calls simply return.
    MainFormAction::videosButtonClick();
    MainFormAction::settingCropButtonClick();
    MainFormAction::settingsButtonClick(3);
    EXPECT_FALSE(MainFormAction::isSelected(nullptr));
}

// A key holding an empty string starts the panel in the Movies folder, and a
// cancelled panel leaves the key as it was.
TEST_F(MainFormActionTest, TheOpenPanelStartsInMoviesForAnEmptyKeyAndCancelKeepsIt)
{
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + "/";
    QStringList starts;
    // Stands in for the file dialog: it records the folder it is asked to start in and returns no
    // files, which is how a cancelled panel answers.
    MainFormAction::setOpenPanel([&](QWidget *, const QString &start, const QStringList &) {
        starts << start;
        return QStringList();
    });
    for (const char *key : {"videoPath", "audioPath", "imagePath"}) {
        SCOPED_TRACE(key);
        QSettings().setValue(key, QString(""));
        EXPECT_TRUE(MainFormAction::openFiles(nullptr, {"mp4"}, key).isEmpty());
        EXPECT_EQ(starts.takeLast(), movies);
        EXPECT_EQ(QSettings().value(key).toString(), "");

        QSettings().setValue(key, temp("kept"));
        EXPECT_TRUE(MainFormAction::openFiles(nullptr, {"mp4"}, key).isEmpty());
        EXPECT_EQ(starts.takeLast(), temp("kept"));
        EXPECT_EQ(QSettings().value(key).toString(), temp("kept"));
    }
    // The panel function is shared state that outlives this test and holds a reference to its
    // local list, so it has to be replaced before the test returns.
    MainFormAction::setOpenPanel({});
}

// The 4 by 3 size is what the field checks below expect from a decoded picture, as QSize(4, 3).
// The format is named because a buffer has no file name to derive it from.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class CatalogueTest : public ShellFixture {
protected:
    // Writes files (name → contents) into the effect catalogue's folder.
    QString writeCatalogue(const QString &folder, const std::map<QString, QByteArray> &files)
    {
        const QString path = resources_ + "/" + folder;
        // Clears what an earlier case wrote, since the table test reuses one folder; otherwise a
        // leftover Config.xml could feed a later case.
        QDir(path).removeRecursively();
        // EXPECT is used because the ASSERT macros need a function returning void, and this one
        // returns the path.
        EXPECT_TRUE(QDir().mkpath(path));
        for (const auto &[name, contents] : files) {
            QFile file(path + "/" + name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        return path;
    }
};

TEST_F(CatalogueTest, TakesItemsByIdAndReadablePictureInDocumentOrder)
{
    const QByteArray png = pngBytes();
    const std::map<QString, QByteArray> pictures{{"a.png", png}, {"b.png", png}, {"bad.png", "not a picture"}};
    // Copies the three pictures and adds the XML, so a case that does not use this has pictures
    // but no Config.xml.
    const auto withConfig = [&](const QByteArray &xml) {
        auto files = pictures;
        files["Config.xml"] = xml;
        return files;
    };
    const struct {
        const char *name;
        std::map<QString, QByteArray> files;
        // An item is expected only if its id is above 0 and its picture can be read. Of the ids 0,
        // -3, abc, a missing one and " 42x", only the last remains, read as 42; 99999999999 is
        // held at 2147483647. A repeated id is kept twice.
        std::vector<int32_t> ids;
        // Runs parallel to `ids`. bad.png can be read as a file but not decoded, so its record is
        // expected with a null image; gone.png cannot be read, so it yields no record.
        std::vector<bool> decoded;
    } cases[] = {
        {"no catalogue", pictures, {}, {}},
        {"empty file", withConfig(""), {}, {}},
        {"malformed", withConfig("<root><item id=\"1001\" image=\"a.png\"></root>"), {}, {}},
        {"items one level deeper", withConfig("<root><list><item id=\"1001\" image=\"a.png\"/></list></root>"),
         {}, {}},
        {"document order and a duplicated id",
         withConfig("<templates><item id=\"1005\" image=\"b.png\"/><item id=\"1001\" image=\"a.png\"/>"
                    "<item id=\"1005\" image=\"a.png\"/></templates>"),
         {1005, 1001, 1005}, {true, true, true}},
        {"other children ignored, root name free",
         withConfig("<x><note id=\"7\" image=\"a.png\"/><item id=\"8\" image=\"a.png\">text</item></x>"), {8},
         {true}},
        {"ids of 0, below 0 and not a number",
         withConfig("<r><item id=\"0\" image=\"a.png\"/><item id=\"-3\" image=\"a.png\"/>"
                    "<item id=\"abc\" image=\"a.png\"/><item image=\"a.png\"/><item id=\" 42x\" image=\"a.png\"/></r>"),
         {42}, {true}},
        {"missing, empty or unreadable picture",
         withConfig("<r><item id=\"1\" image=\"gone.png\"/><item id=\"2\" image=\"\"/><item id=\"3\"/>"
                    "<item id=\"4\" image=\"../Config.xml/x\"/><item id=\"5\" image=\"a.png\"/></r>"),
         {5}, {true}},
        {"a picture that does not decode still counts",
         withConfig("<r><item id=\"1\" image=\"bad.png\"/></r>"), {1}, {false}},
        {"ids beyond 32 bits are clamped", withConfig("<r><item id=\"99999999999\" image=\"a.png\"/></r>"),
         {2147483647}, {true}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        writeCatalogue(templatecatalogue::kEffectFolder, k.files);
        const auto records = MainFormAction::getEffectTemplate();
        std::vector<int32_t> ids;
        std::vector<bool> decoded;
        for (const auto &record : records) {
            ids.push_back(record->effectID);
            decoded.push_back(!record->image.isNull());
        }
        EXPECT_EQ(ids, k.ids);
        EXPECT_EQ(decoded, k.decoded);
    }
}

TEST_F(CatalogueTest, FillsEachRecordKindsFields)
{
    const QByteArray png = pngBytes();
    // Each arg() call fills the lowest-numbered marker left, so arg(1001).arg(1002) gives the
    // first item 1001 and the second 1002. The second item has no video attribute.
    const QString xml = R"(<r><item id="%1" title="Slide" image="p.png" video="s.mp4"/>
                              <item id="%2" title="No clip" image="p.png"/></r>)";
    // Each folder gets its own ids, starting at 1001, 90000 and 99000, so a reader that opened the
    // wrong folder would show wrong ids.
    const QString effects = writeCatalogue(templatecatalogue::kEffectFolder,
                                           {{"Config.xml", xml.arg(1001).arg(1002).toUtf8()}, {"p.png", png}});
    const QString transitions = writeCatalogue(
        templatecatalogue::kTransitionFolder, {{"Config.xml", xml.arg(90000).arg(90001).toUtf8()}, {"p.png", png}});
    const QString texts = writeCatalogue(templatecatalogue::kTextFolder,
                                         {{"Config.xml", xml.arg(99000).arg(99001).toUtf8()}, {"p.png", png}});

    const auto effect = MainFormAction::getEffectTemplate();
    ASSERT_EQ(effect.size(), 2u);
    EXPECT_EQ(effect[0]->effectID, 1001);
    EXPECT_EQ(effect[0]->title, "Slide");
    // In an effect record imageName is the picture's file name and the title has its own field; in
    // the transition and text records below imageName holds the title.
    EXPECT_EQ(effect[0]->imageName, "p.png");
    EXPECT_EQ(effect[0]->path, effects + "/p.png");
    EXPECT_EQ(effect[0]->image.size(), QSize(4, 3));
    EXPECT_EQ(effect[0]->instanceID, 0);

    const auto transition = MainFormAction::getTransitionTemplate();
    ASSERT_EQ(transition.size(), 2u);
    EXPECT_EQ(transition[0]->effectID, 90000);
    EXPECT_EQ(transition[0]->imageName, "Slide");
    EXPECT_EQ(transition[0]->path, transitions + "/p.png");
    EXPECT_EQ(transition[0]->videoPath, transitions + "/s.mp4");
    // With no video attribute the path is just the folder and its slash, so a non-empty videoPath
    // does not mean that a clip exists.
    EXPECT_EQ(transition[1]->videoPath, transitions + "/");
    EXPECT_EQ(transition[0]->image.size(), QSize(4, 3));

    const auto text = MainFormAction::getTextTemplate();
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[1]->effectID, 99001);
    EXPECT_EQ(text[1]->imageName, "No clip");
    EXPECT_EQ(text[1]->path, texts + "/p.png");
    EXPECT_EQ(text[1]->context, "Sample Text");
    EXPECT_EQ(text[1]->image.size(), QSize(4, 3));
}

// Leading spaces and a sign are accepted, and reading stops at the first character that is not a
// digit: "12abc" gives 12. Text with no leading digits gives 0, an id whose items the effect
// catalogue test above expects to be dropped. Values outside 32 bits stop at the nearest limit, so
// 2147483648 becomes 2147483647.
TEST(TemplateCatalogueId, ReadsTheLeadingInteger)
{
    const struct {
        const char *text;
        int32_t id;
    } cases[] = {{"1001", 1001}, {"  +7", 7}, {"-12", -12}, {"12abc", 12}, {"abc", 0},
                 {"", 0},        {"-", 0},    {"-99999999999", INT32_MIN}, {"2147483648", INT32_MAX}};
    for (const auto &k : cases)
        EXPECT_EQ(templatecatalogue::readId(QString::fromLatin1(k.text)), k.id) << k.text;
}

}  // namespace
