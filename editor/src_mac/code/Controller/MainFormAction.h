#pragma once
// The main window's panel helpers that keep no state of their own: the five
// list tabs and the four settings kinds switch the panels of the form
// "winMain" (components looked up by name in the registry; a name not
// registered is passed over), the multi-file open panel of the import
// commands starts in the folder remembered under a user-defaults key and
// remembers the folder of the first chosen file, and the three template
// catalogues (TemplateCatalogue.h) become the template lists' records.
// Called by MainController on the main thread.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class EffectInfo;
class QObject;
class QWidget;
class TextInfo;
class TransitionInfo;

class MainFormAction {
public:
    // List tabs: select that tab, deselect the others, the settings tab and
    // the effect and crop settings kinds, and show the tab's list.
    static void videosButtonClick();
    static void imagesButtonClick();
    static void audioButtonClick();
    static void transitionButtonClick();
    static void textsButtonClick();
    // Settings kinds of a clip: select that kind and show its box.
    static void settingVideoButtonClick();
    static void settingAudioButtonClick();
    static void settingEffectButtonClick();
    static void settingCropButtonClick();
    // Opens the settings tab for the selected timeline item's type: 1 video,
    // 2 audio, 3 picture, 4 transition, 5 caption (other values as video).
    static void settingsButtonClick(int32_t kind);

    // The template catalogues under the resource folder, as list records
    // (possibly none). EffectInfo: title, imageName = the picture's file
    // name; TransitionInfo and TextInfo: imageName = the title.
    static std::vector<std::shared_ptr<EffectInfo>> getEffectTemplate();
    static std::vector<std::shared_ptr<TransitionInfo>> getTransitionTemplate();
    static std::vector<std::shared_ptr<TextInfo>> getTextTemplate();

    // The select state that the panel operations set on a button of the
    // form (a text button's select mark, else its checked state).
    static bool isSelected(const QObject *button);
    // Sets that select state (a plain button becomes checkable).
    static void setSelected(QObject *button, bool select);

    // Runs the open panel over `parent` for files of `types` (extensions
    // without the dot) from `startFolder`: the chosen paths, or none when
    // cancelled.
    using OpenPanel = std::function<QStringList(QWidget *parent, const QString &startFolder, const QStringList &types)>;

    // The chosen files, or none when the panel was cancelled; on a choice
    // the first file's folder is stored under `pathKey`.
    static QStringList openFiles(QWidget *parent, const QStringList &types, const QString &pathKey);
    // The folder the panel starts in for `pathKey`: the remembered one, else
    // the user's Movies folder.
    static QString startFolder(const QString &pathKey);
    // Replaces the panel (tests); an empty one restores it.
    static void setOpenPanel(OpenPanel panel);
};
