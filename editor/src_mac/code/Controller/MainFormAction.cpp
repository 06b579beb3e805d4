/*
 * Switches the main window's panels by name, turns template catalogues into list records and runs
 * the import file dialog. The click handlers pass lists of short names to switchPanels(), which
 * looks them up in the registry and selects, shows or hides what it finds. settingsButtonClick()
 * builds on the handlers of the video and audio kinds, so a change to those also changes what
 * opening a clip's settings shows. The only state held here is the replaceable open panel; the
 * remembered folder lives in QSettings.
 */
#include "MainFormAction.h"

#include "MediaValueObjects.h"
#include "TemplateCatalogue.h"
#include "TextInfo.h"
#include "UIAction.h"
#include "VRXTextButton.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The static is made on the first call, empty, and returned by reference so that setOpenPanel()
// can assign to it and openFiles() can test it.
MainFormAction::OpenPanel &openPanel()
{
    static MainFormAction::OpenPanel panel;
    return panel;
}

// Builds one name filter from the extensions: "mp4" and "mov" give "(*.mp4 *.mov)", the form Qt
// reads as patterns separated by spaces. A cancelled dialog returns an empty list.
QStringList runFileDialog(QWidget *parent, const QString &startFolder, const QStringList &types)
{
    QStringList patterns;
    for (const QString &type : types)
        patterns << QStringLiteral("*.") + type;
    patterns.removeDuplicates();
    return QFileDialog::getOpenFileNames(parent, QString(), startFolder,
                                         QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' '))));
}

const QString kForm = QStringLiteral("winMain");

// Registry names carry a prefix that callers leave out: "scrollView" is looked up as
// "windMain_scrollView".
QObject *component(const char *shortName)
{
    return UIAction::getComponentFromForm(kForm, QStringLiteral("windMain_") + QLatin1String(shortName));
}

// A name that is not found reaches setSelected() as null, where both casts fail and nothing
// happens.
void selectByName(const char *shortName, bool select)
{
    MainFormAction::setSelected(component(shortName), select);
}

// Works on widgets only; the cast turns null or a non-widget into a skipped step.
void setShown(const char *shortName, bool shown)
{
    if (auto *widget = qobject_cast<QWidget *>(component(shortName)))
        widget->setHidden(!shown);
}

void setEnabled(const char *shortName, bool enabled)
{
    if (auto *widget = qobject_cast<QWidget *>(component(shortName)))
        widget->setEnabled(enabled);
}

using Names = std::initializer_list<const char *>;

// One panel switch: deselected, then selected, shown and hidden, in order.
void switchPanels(Names deselect, Names select, Names show, Names hide)
{
    // The later list wins for a name given twice: one in both `deselect` and `select` ends up
    // selected, one in both `show` and `hide` ends up hidden.
    for (const char *name : deselect)
        selectByName(name, false);
    for (const char *name : select)
        selectByName(name, true);
    for (const char *name : show)
        setShown(name, true);
    for (const char *name : hide)
        setShown(name, false);
}

// A list tab: the settings tab and the effect and crop kinds go, the
// tab is the only one selected.
void listTab(const char *tab, Names show, Names hide)
{
    // The tabs other than `tab`. The names are compared by content, since equal literals need not
    // share an address.
    std::vector<const char *> others;
    for (const char *name : {"videosButton", "imagesButton", "audioButton", "transitionButton", "textsButton"})
        if (qstrcmp(name, tab) != 0)
            others.push_back(name);
    switchPanels({"settingEffectButton", "settingCropButton"}, {}, {}, {});
    selectByName(tab, true);
    for (const char *name : others)
        selectByName(name, false);
    // The boxes change last, after the tab buttons have their new state.
    switchPanels({"settingsButton"}, {}, show, hide);
}

}  // namespace

// Videos, pictures and audio share the one list "scrollView"; these handlers only choose the tab
// and the panels, and do not fill the list.
void MainFormAction::videosButtonClick()
{
    listTab("videosButton", {"scrollView"},
            {"videoABox", "audioBox", "transitionBox", "videoBox", "textBox", "effectBox", "cropBox"});
}

void MainFormAction::imagesButtonClick()
{
    listTab("imagesButton", {"scrollView"},
            {"effectBox", "cropBox", "videoABox", "audioBox", "videoBox", "textBox", "transitionBox"});
}

void MainFormAction::audioButtonClick()
{
    listTab("audioButton", {"scrollView"},
            {"effectBox", "cropBox", "videoABox", "audioBox", "transitionBox", "videoBox", "textBox"});
}

// This tab shows a property box instead of a list, so both scroll views are hidden. The same box
// serves as the settings of a transition, kind 4 in settingsButtonClick().
void MainFormAction::transitionButtonClick()
{
    listTab("transitionButton", {"transitionBox"},
            {"cropBox", "effectBox", "videoABox", "audioBox", "videoBox", "textBox", "scrollView",
             "templateScrollView"});
}

void MainFormAction::textsButtonClick()
{
    listTab("textsButton", {"templateScrollView"},
            {"cropBox", "effectBox", "videoABox", "audioBox", "transitionBox", "videoBox", "textBox",
             "scrollView"});
}

// Leaves the list tabs and the settings tab as they are, because this kind is a subdivision of the
// settings tab. settingsButtonClick() relies on that: it selects the tab first and then calls
// this.
void MainFormAction::settingVideoButtonClick()
{
    switchPanels({"settingAudioButton", "settingEffectButton", "settingCropButton"}, {"settingVideoButton"},
                 {"videoABox", "videoBox"},
                 {"cropBox", "audioBox", "effectBox", "transitionBox", "textBox", "scrollView", "templateScrollView"});
}

// "videoBox" is in neither list, so it keeps the visibility it had; settingsButtonClick() shows it
// before coming here.
void MainFormAction::settingAudioButtonClick()
{
    switchPanels({"settingEffectButton", "settingVideoButton", "settingCropButton"}, {"settingAudioButton"},
                 {"audioBox"},
                 {"videoABox", "effectBox", "cropBox", "transitionBox", "textBox", "scrollView", "templateScrollView"});
}

// Unlike the video and audio kinds, this one and the crop kind replace the settings tab, so
// "settingsButton" is deselected along with the list tabs.
void MainFormAction::settingEffectButtonClick()
{
    switchPanels({"videosButton", "imagesButton", "audioButton", "transitionButton", "textsButton",
                  "settingVideoButton", "settingAudioButton", "settingCropButton", "settingsButton"},
                 {"settingEffectButton"}, {"effectBox"},
                 {"videoABox", "audioBox", "cropBox", "transitionBox", "videoBox", "textBox", "scrollView",
                  "templateScrollView"});
}

void MainFormAction::settingCropButtonClick()
{
    switchPanels({"videosButton", "imagesButton", "audioButton", "transitionButton", "textsButton",
                  "settingVideoButton", "settingAudioButton", "settingEffectButton", "settingsButton"},
                 {"settingCropButton"}, {"cropBox"},
                 {"videoABox", "audioBox", "effectBox", "transitionBox", "videoBox", "textBox", "scrollView",
                  "templateScrollView"});
}

// First the steps common to all kinds, then a branch by kind. Transitions and captions have a
// single box and return early; the rest go on to the video or audio kind, whose handler has the
// last word on the boxes.
void MainFormAction::settingsButtonClick(int32_t kind)
{
    switchPanels({"videosButton", "imagesButton", "audioButton", "transitionButton", "textsButton",
                  "settingEffectButton", "settingCropButton"},
                 {"settingsButton"}, {}, {"scrollView", "templateScrollView", "cropBox"});
    setEnabled("settingsButton", true);
    if (kind == 4) {
        switchPanels({}, {}, {"transitionBox"}, {"videoBox", "audioBox", "textBox", "videoABox", "effectBox"});
        return;
    }
    if (kind == 5) {
        switchPanels({}, {}, {"textBox"}, {"videoBox", "audioBox", "transitionBox", "videoABox", "effectBox"});
        return;
    }
    // An earlier item may have left one of these disabled (2 disables video, 3 disables audio), so
    // both are enabled before the kind decides.
    setEnabled("settingVideoButton", true);
    setEnabled("settingAudioButton", true);
    switchPanels({}, {}, {"videoBox", "videoBoxView"}, {"audioBox", "transitionBox", "textBox", "effectBox"});
    // Sound has no picture settings: the video kind is disabled and the audio handler shows
    // "audioBox", which the switch above has just hidden.
    if (kind == 2) {
        setEnabled("settingVideoButton", false);
        settingAudioButtonClick();
        return;
    }
    settingVideoButtonClick();
    setEnabled("settingAudioButton", true);
    // A picture has no sound, so only the video kind stays available.
    if (kind == 3) {
        selectByName("settingAudioButton", false);
        setEnabled("settingAudioButton", false);
    }
}

void MainFormAction::setSelected(QObject *button, bool select)
{
    if (auto *textButton = qobject_cast<VRXTextButton *>(button)) {
        textButton->setSelect(select);
    } else if (auto *plain = qobject_cast<QAbstractButton *>(button)) {
        // Must come before setChecked(), which Qt ignores on a button that is not checkable.
        plain->setCheckable(true);
        plain->setChecked(select);
    }
}

// Mirrors setSelected() in the order of the casts. Null or an object of another class counts as
// not selected.
bool MainFormAction::isSelected(const QObject *button)
{
    if (auto *textButton = qobject_cast<const VRXTextButton *>(button))
        return textButton->isSelect();
    if (auto *plain = qobject_cast<const QAbstractButton *>(button))
        return plain->isChecked();
    return false;
}

namespace {

QString catalogueFolder(const QString &relative)
{
    return UIAction::resourceFolder() + QLatin1Char('/') + relative;
}

}  // namespace

// One record per catalogue entry, in the order read. The loop takes entries by non-const reference
// so that the picture can be moved out instead of copied.
std::vector<std::shared_ptr<EffectInfo>> MainFormAction::getEffectTemplate()
{
    std::vector<std::shared_ptr<EffectInfo>> records;
    for (templatecatalogue::Entry &entry : templatecatalogue::read(catalogueFolder(templatecatalogue::kEffectFolder))) {
        auto record = std::make_shared<EffectInfo>();
        record->effectID = entry.id;
        record->image = std::move(entry.picture);
        record->imageName = entry.image;
        record->path = entry.imagePath;
        record->title = entry.title;
        records.push_back(std::move(record));
    }
    return records;
}

// Also carries the entry's video path, which the effect and caption records are not given.
std::vector<std::shared_ptr<TransitionInfo>> MainFormAction::getTransitionTemplate()
{
    std::vector<std::shared_ptr<TransitionInfo>> records;
    for (templatecatalogue::Entry &entry :
         templatecatalogue::read(catalogueFolder(templatecatalogue::kTransitionFolder))) {
        auto record = std::make_shared<TransitionInfo>();
        record->effectID = entry.id;
        record->image = std::move(entry.picture);
        record->imageName = entry.title;
        record->path = entry.imagePath;
        record->videoPath = entry.videoPath;
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::shared_ptr<TextInfo>> MainFormAction::getTextTemplate()
{
    std::vector<std::shared_ptr<TextInfo>> records;
    for (templatecatalogue::Entry &entry : templatecatalogue::read(catalogueFolder(templatecatalogue::kTextFolder))) {
        auto record = std::make_shared<TextInfo>();
        record->effectID = entry.id;
        record->image = std::move(entry.picture);
        record->imageName = entry.title;
        record->path = entry.imagePath;
        records.push_back(std::move(record));
    }
    return records;
}

// A key never stored reads as an empty string and falls through to the default folder.
QString MainFormAction::startFolder(const QString &pathKey)
{
    const QString remembered = QSettings().value(pathKey).toString();
    if (!remembered.isEmpty())
        return remembered;
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QLatin1Char('/');
}

// An empty std::function tests false, so the Qt dialog runs unless a replacement was set.
QStringList MainFormAction::openFiles(QWidget *parent, const QStringList &types, const QString &pathKey)
{
    const QString start = startFolder(pathKey);
    const QStringList chosen = openPanel() ? openPanel()(parent, start, types) : runFileDialog(parent, start, types);
    // Cancelling keeps the old folder. For "/a/b/c.mp4" the stored value is "/a/b".
    if (!chosen.isEmpty())
        QSettings().setValue(pathKey, QFileInfo(chosen.first()).absolutePath());
    return chosen;
}

void MainFormAction::setOpenPanel(OpenPanel panel)
{
    openPanel() = std::move(panel);
}
