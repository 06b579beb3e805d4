#pragma once
// The About window that the launcher and both editors show (form
// "winAbout"): the product's version, build date, copyright and its home
// and support pages from the product information record beside the
// executable. Created once by its owner and kept; the layout "AboutWindow"
// is loaded and its texts filled at the first showing only, later showings
// reuse them. The window runs application-modally until it is closed. The
// form "winAbout" of the current skin table (LoadSkinAction) is applied at
// the first showing; after a skin change ("skinDidChange") the table is
// reloaded and the form applied again at the next showing.
// Main thread only.
#include "AboutWindow.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QEventLoop;
class ProductInfo;

// Told when the About window closes (aboutWindowClose:).
class AboutFormDelegate {
public:
    virtual ~AboutFormDelegate() = default;
    virtual void aboutWindowClose() {}
};

class AboutFormController : public QObject {
    Q_OBJECT
public:
    // The form's name and the labels' font sizes, in points.
    static inline const QString kFormName = QStringLiteral("winAbout");
    static constexpr double kVersionFontSize = 14.0;
    static constexpr double kBuildDateFontSize = 12.0;

    explicit AboutFormController(QObject *parent = nullptr);
    ~AboutFormController() override;

    void setDelegate(AboutFormDelegate *delegate) { delegate_ = delegate; }
    // Shows the window and returns when it has been closed. `sender` is the
    // command's sender (unused).
    void showWindowModal(QObject *sender = nullptr);
    // Closing: tells the delegate, ends the modal run; always allowed.
    bool windowShouldClose();
    // "skinDidChange": re-skin at the next showing.
    void skinDidChange() { skinIsChange_ = true; }

    // The layout's fields, once loaded (null before the first showing).
    const AboutWindow &fields() const { return w_; }
    bool isLayoutLoaded() const { return w_.winAbout != nullptr; }
    bool skinIsChange() const { return skinIsChange_; }
    bool isRunningModal() const { return loop_ != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void awakeFromNib();
    void registerAllComponent();
    void fillTexts(const ProductInfo &info);
    void skinWindow();

    AboutWindow w_;
    AboutFormDelegate *delegate_ = nullptr;
    bool skinIsChange_ = false;
    QEventLoop *loop_ = nullptr;
};
