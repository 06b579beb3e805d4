#include "VRXLog.h"

#include "UIAction.h"

#include <QDateTime>
#include <QFile>

bool VRXLog::Log(const QString &message)
{
    return LogIn(UIAction::sysTmpPath, message);
}

bool VRXLog::LogIn(const QString &folder, const QString &message)
{
    if (folder.isEmpty())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    QFile file(folder + QLatin1Char('/') + now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt"));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return false;
    const QByteArray line =
        (now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\t') + message + QLatin1Char('\n')).toUtf8();
    return file.write(line) == line.size();
}
