#include "MainFormAction.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

MainFormAction::OpenPanel &openPanel()
{
    static MainFormAction::OpenPanel panel;
    return panel;
}

QStringList runFileDialog(QWidget *parent, const QString &startFolder, const QStringList &types)
{
    QStringList patterns;
    for (const QString &type : types)
        patterns << QStringLiteral("*.") + type;
    patterns.removeDuplicates();
    return QFileDialog::getOpenFileNames(parent, QString(), startFolder,
                                         QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' '))));
}

}  // namespace

QString MainFormAction::startFolder(const QString &pathKey)
{
    const QString remembered = QSettings().value(pathKey).toString();
    if (!remembered.isEmpty())
        return remembered;
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QLatin1Char('/');
}

QStringList MainFormAction::openFiles(QWidget *parent, const QStringList &types, const QString &pathKey)
{
    const QString start = startFolder(pathKey);
    const QStringList chosen = openPanel() ? openPanel()(parent, start, types) : runFileDialog(parent, start, types);
    if (!chosen.isEmpty())
        QSettings().setValue(pathKey, QFileInfo(chosen.first()).absolutePath());
    return chosen;
}

void MainFormAction::setOpenPanel(OpenPanel panel)
{
    openPanel() = std::move(panel);
}
