// The alerts of the update checker.
#include "UpdateCheck.h"

#include <QMessageBox>
#include <QPushButton>

namespace updatecheck {

// Builds the alert for one answer and returns while it is still open. conclude() calls it after
// setting newerPage_, which the "Learn More..." button depends on.
void UpdateChecker::show(const Answer &answer)
{
    // At most one alert is open: the earlier one goes first. A box closed by the user has deleted
    // itself (WA_DeleteOnClose), which leaves the QPointer null, and deleting null does nothing.
    delete alert_;
    auto *box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("updateAlert"));
    box->setAccessibleDescription(QStringLiteral("updateAlert"));
    box->setWindowTitle(productName_);
    switch (answer.kind) {
    case Answer::Kind::Newer: {
        box->setIcon(QMessageBox::Information);
        box->setText(QStringLiteral("A new version of %1 is available!").arg(productName_));
        box->setInformativeText(QStringLiteral("%1 %2 is now available; you have %3.")
                                    .arg(productName_, answer.latestVersion, currentVersion_));
        QPushButton *more = box->addButton(QStringLiteral("Learn More..."), QMessageBox::AcceptRole);
        more->setObjectName(QStringLiteral("updateAlert.learnMore"));
        more->setAccessibleDescription(more->objectName());
        // The page is not captured here: openNewerPage() reads newerPage_ at the moment of the
        // click.
        connect(more, &QPushButton::clicked, this, [this] { openNewerPage(); });
        box->addButton(QStringLiteral("Not Now"), QMessageBox::RejectRole)
            ->setObjectName(QStringLiteral("updateAlert.notNow"));
        break;
    }
    case Answer::Kind::UpToDate:
        box->setIcon(QMessageBox::Information);
        box->setText(QStringLiteral("You're up to date!"));
        box->setInformativeText(
            QStringLiteral("%1 %2 is the newest version available.").arg(productName_, currentVersion_));
        box->addButton(QMessageBox::Ok)->setObjectName(QStringLiteral("updateAlert.ok"));
        break;
    case Answer::Kind::Failed:
        box->setIcon(QMessageBox::Warning);
        box->setText(QStringLiteral("Update Error!"));
        box->setInformativeText(
            QStringLiteral("An error occurred in retrieving update information. Please try again later."));
        box->addButton(QMessageBox::Ok)->setObjectName(QStringLiteral("updateAlert.ok"));
        break;
    }
    // Comes after the switch because it copies the object names given there, whichever buttons the
    // kind of answer has added.
    for (QAbstractButton *button : box->buttons())
        button->setAccessibleDescription(button->objectName());
    alert_ = box;
    box->open();
}

}  // namespace updatecheck
