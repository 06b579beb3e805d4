#include "AboutFormController.h"

#include "CommonClass.h"
#include "LoadSkinAction.h"
#include "NotificationCenter.h"
#include "ProductInfo.h"
#include "UIRegistries.h"
#include "VRXImageView.h"
#include "VRXTextField.h"
#include "VRXURLButton.h"
#include "VRXWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScreen>

namespace {

// The notification after which a dialog re-skins at its next showing.
const QString kSkinDidChange = QStringLiteral("skinDidChange");

// The label font of the platform at a size.
QFont labelFont(double pointSize)
{
    QFont font = QApplication::font("QLabel");
    font.setPointSizeF(pointSize);
    return font;
}

}  // namespace

AboutFormController::AboutFormController(QObject *parent) : QObject(parent) {}

AboutFormController::~AboutFormController()
{
    notifications::NotificationCenter::defaultCenter().removeObserver(this);
    if (loop_)
        loop_->quit();
    delete w_.winAbout;
}

void AboutFormController::showWindowModal(QObject *)
{
    if (loop_)
        return;  // already showing
    if (!isLayoutLoaded()) {
        w_ = AboutWindow::load();
        awakeFromNib();
    }
    if (skinIsChange_) {
        UISkinAction::reloadSkinXml();
        skinWindow();
        skinIsChange_ = false;
    }
    w_.winAbout->setWindowModality(Qt::ApplicationModal);
    w_.winAbout->show();
    w_.winAbout->raise();
    w_.winAbout->activateWindow();
    QEventLoop loop;
    loop_ = &loop;
    QPointer<AboutFormController> self(this);
    loop.exec();
    if (self)
        loop_ = nullptr;
}

bool AboutFormController::windowShouldClose()
{
    if (delegate_)
        delegate_->aboutWindowClose();
    if (loop_)
        loop_->quit();
    return true;
}

bool AboutFormController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == w_.winAbout && event->type() == QEvent::Close && !windowShouldClose())
        event->ignore();
    return false;
}

void AboutFormController::awakeFromNib()
{
    registerAllComponent();
    skinIsChange_ = false;
    notifications::NotificationCenter::defaultCenter().addObserver(this, kSkinDidChange,
                                                                   [this](const auto &) { skinDidChange(); });
    // A missing record leaves the texts empty rather than the window unshown.
    const std::shared_ptr<ProductInfo> info = CommonClass::readProductInfo();
    fillTexts(info ? *info : ProductInfo());
    w_.winAbout->setWindowTitle(QStringLiteral(""));
    skinWindow();
    w_.btHomePage->setBordered(false);
    w_.btSupportPage->setBordered(false);
    w_.winAbout->installEventFilter(this);
}

void AboutFormController::registerAllComponent()
{
    // Names before registration: the registry keeps the name a component
    // bears when it is registered.
    w_.winAbout->setName(kFormName);
    w_.txVersionTitle->setName(QStringLiteral("winAbout.txfldVersionTitle"));
    w_.txBuildDateTitle->setName(QStringLiteral("winAbout.txfldBuildDate"));
    w_.txCopyright->setName(QStringLiteral("winAbout.txfldCopyright"));
    w_.btHomePage->setName(QStringLiteral("winAbout.btHomePage"));
    w_.btSupportPage->setName(QStringLiteral("winAbout.btSupportPage"));
    w_.labHomePage->setName(QStringLiteral("winAbout.labHomePage"));
    w_.labSupport->setName(QStringLiteral("winAbout.labSupport"));
    w_.txDeveloped->setName(QStringLiteral("winAbout.txtDeveloped"));
    w_.winAboutBackground->setName(QStringLiteral("winAbout.winAboutBackground"));
    UIComponentDB::getInstance().registerComponent(kFormName, w_.winAbout);
}

void AboutFormController::fillTexts(const ProductInfo &info)
{
    w_.txVersionTitle->setText(info.textOf(info.productVersion()));
    w_.txBuildDateTitle->setText(info.textOf(info.productBuildDate()));
    w_.btHomePage->initURLButtonWithTitle(info.textOf(info.homeURL()));
    w_.txCopyright->setText(info.textOf(info.copyright()));
    w_.btSupportPage->initURLButtonWithTitle(info.textOf(info.supportURL()));
    const QString linkID = info.textOf(info.linkID());
    w_.btHomePage->setLinkID(linkID);
    w_.btSupportPage->setLinkID(linkID);
}

void AboutFormController::skinWindow()
{
    // Until the form is skinned, the window keeps its layout's size and
    // stands in the middle of the screen.
    QRect content = AboutWindow::kContent;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        content.moveCenter(screen->availableGeometry().center());
    w_.winAbout->setContentGeometry(content);
    // The form "winAbout" of the current skin: frame, title bar, background
    // panel, the fields' colours and the link buttons. The version and the
    // build date keep their sizes whatever fonts a skin gives them.
    LoadSkinAction::loadFormXmlInfo(w_.winAbout);
    w_.txVersionTitle->setFont(labelFont(kVersionFontSize));
    w_.txBuildDateTitle->setFont(labelFont(kBuildDateFontSize));
}
