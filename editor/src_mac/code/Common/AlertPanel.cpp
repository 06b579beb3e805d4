#include "AlertPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

AlertPanel::Answerer &answerer()
{
    static AlertPanel::Answerer instance;
    return instance;
}

QMessageBox::Icon iconOf(AlertPanel::Style style)
{
    switch (style) {
    case AlertPanel::Style::Warning:
        return QMessageBox::Warning;
    case AlertPanel::Style::Critical:
        return QMessageBox::Critical;
    case AlertPanel::Style::Informational:
        break;
    }
    return QMessageBox::Information;
}

}  // namespace

QString AlertPanel::windowTitleOf(const QString &messageText)
{
    // A title bar holds one line: a message of several lines (a list of
    // files) shows them in the alert, its first line above.
    return messageText.section(QLatin1Char('\n'), 0, 0).trimmed();
}

int AlertPanel::run(const Alert &alert)
{
    Alert shown = alert;
    if (shown.buttons.isEmpty())
        shown.buttons << QStringLiteral("OK");
    if (answerer())
        return answerer()(shown);
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return -1;

    QMessageBox box;
    box.setIcon(iconOf(shown.style));
    box.setWindowTitle(windowTitleOf(shown.messageText));
    box.setText(shown.messageText);
    box.setInformativeText(shown.informativeText);
    // Heard as it reads: the title and text as the box's name and
    // description, each button by its title.
    box.setAccessibleName(shown.messageText);
    box.setAccessibleDescription(shown.informativeText);
    QList<QAbstractButton *> buttons;
    for (const QString &title : shown.buttons) {
        buttons << box.addButton(title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        buttons.last()->setObjectName(title);
        buttons.last()->setAccessibleName(title);
    }
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    box.exec();
    return static_cast<int>(buttons.indexOf(box.clickedButton()));
}

void AlertPanel::setAnswerer(Answerer answerer_)
{
    answerer() = std::move(answerer_);
}
