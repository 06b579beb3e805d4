#pragma once
// The launcher's application delegate and window controller: sets up the
// window "winMain" (awakeFromNib, in its twelve steps), offers the two
// editions, starts the chosen one with the launcher's arguments or brings
// it to the front, remembers the choice ("Auto Open") for automatic
// opening, switches the slide shows as the pointer enters a button, and
// answers the menu commands (About, help, update check, hide, quit).
// After starting or activating an edition the launcher quits itself: 0.1 s
// after an activation, 1.0 s after a successful start; a start that fails
// leaves it open, silently. Main thread only.
//
// Set-up: see awakeFromNib() in AppDelegate.cpp; editions: AppDelegateEditions.cpp;
// menus: AppDelegateMenus.cpp.
#include "AboutFormController.h"
#include "AppRunning.h"
#include "LauncherWindow.h"
#include "VRXOpenButton.h"

#include <QObject>

#include <optional>

class ProductInfo;

namespace updatecheck {
class UpdateChecker;
}

class AppDelegate : public QObject, public VRXOpenButtonDelegate, public AboutFormDelegate {
    Q_OBJECT
public:
    // The names of the window's form, the remembered edition's user default
    // and the editions' folders.
    static inline const QString kFormName = QStringLiteral("winMain");
    static inline const QString kAutoOpenKey = QStringLiteral("Auto Open");
    static inline const QString kBasic = QStringLiteral("Basic");
    static inline const QString kPro = QStringLiteral("Pro");
    // Delays before the launcher quits, in milliseconds.
    static constexpr int kQuitAfterActivationMs = 100;
    static constexpr int kQuitAfterStartMs = 1000;

    // `executablePath`: the launcher's executable, whose folder holds
    // "Suite" (the running executable when empty).
    explicit AppDelegate(const QString &executablePath = QString(), QObject *parent = nullptr);
    ~AppDelegate() override;

    const LauncherWindow &outlets() const { return w_; }
    QString executablePath() const { return executablePath_; }

    void awakeFromNib();
    // Applies the skin form "winMain" to the window (set-up step 3).
    void applySkin();
    void registerAllComponent();
    void setMainItem();
    void applicationDidFinishLaunching();
    bool applicationShouldTerminate() { return true; }
    bool windowShouldClose() { return true; }

    // The edition's executable path: the first "*.app" entry (sorted) of
    // "<launcher folder>/Suite/<type>", then "<entry>/<entry less .app>";
    // null when there is none.
    QString getBundelNameByType(const QString &type) const;
    std::optional<apprunning::RunningApplication> findGivenExecutablePath(const QString &path) const;
    // Remembers the choice (or forgets it), then activates or starts the
    // edition and schedules the quit.
    void runApplicationWithPath(const QString &path);
    void fillImageSlider(VRXImageSlideView *view, const QString &nameFormat);
    void mouseDidEntered(VRXOpenButton *button) override;
    void aboutWindowClose() override {}

    // Opens the record's help address by the help rule ("#from=" + link id).
    static bool openHelpPage(const ProductInfo &info);

    // The quit scheduled by the last start or activation, if any (ms).
    std::optional<int> scheduledQuitMs() const { return scheduledQuitMs_; }
    AboutFormController *aboutFormController() const { return aboutForm_; }
    updatecheck::UpdateChecker *updateChecker() const { return updater_; }

public slots:
    void openSampleMode();
    void openAdvancedMode();
    void openAboutForm();
    void openHomePage();
    void chekcForUpdate();
    void hideApplication();
    void terminate();

signals:
    void quitScheduled(int milliseconds);

private:
    void connectActions();
    void openAutomatically();
    void scheduleQuit(int milliseconds);

    QString executablePath_;
    LauncherWindow w_;
    AboutFormController *aboutForm_ = nullptr;
    updatecheck::UpdateChecker *updater_ = nullptr;
    std::optional<int> scheduledQuitMs_;
};
