#pragma once
// The preferences sheet of the Pro editor (form "winCurrPrewin", layout
// "preferenceFrm"): the default output and input folders, each with a
// folder chooser, and the automatic update check. OK writes the settings
// file; Cancel leaves everything as it was. Created once by MainController
// and kept; the layout is built at the first showing. The sheet is modal to
// the main window, each folder chooser modal to the sheet.
// Main thread only.
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class VRXCheckBox;
class VRXImageView;
class VRXTextButton;
class VRXTextField;
class VRXWindow;

struct PreferenceWindow {
    VRXWindow *currPrewin = nullptr;
    VRXImageView *bgimageView = nullptr;
    VRXTextField *outPutPathLab = nullptr, *outPutPathText = nullptr;
    VRXTextButton *outPutPathBtn = nullptr;
    VRXTextField *downPathlab = nullptr, *downPathText = nullptr;
    VRXTextButton *downPathBtn = nullptr;
    VRXCheckBox *autoCheckBox = nullptr;
    VRXTextButton *okButton = nullptr, *cancelButton = nullptr;

    static PreferenceWindow load();
};

class perfencontroller : public QObject {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("winCurrPrewin");

    explicit perfencontroller(QObject *parent = nullptr);
    ~perfencontroller() override;

    // Fills the sheet from the settings and shows it modal to `mainWindow`.
    void showWindowModal(QWidget *mainWindow);
    bool windowShouldClose() { return true; }
    void skinDidChange() { skinIsChange_ = true; }

    const PreferenceWindow &fields() const { return w_; }
    bool isLayoutLoaded() const { return w_.currPrewin != nullptr; }

    // The folder chooser: shown modal to `sheet`, starting in `folder`; it
    // calls `done` with the chosen folder only when one was chosen. Tests
    // answer it instead of a person.
    using FolderChooser =
        std::function<void(const QString &folder, QWidget *sheet, std::function<void(const QString &)> done)>;
    static void setFolderChooser(FolderChooser chooser);

public slots:
    void oKBtnClick();
    void cancelBtnClick();
    void outPutPathBtnClick();
    void downPathBtnClick();
    void closePre();

private:
    void awakeFromNib();
    void registerAllComponent();
    void broswer(VRXTextField *field);

    PreferenceWindow w_;
    QPointer<QWidget> sheet_;
    bool skinIsChange_ = false;
};
