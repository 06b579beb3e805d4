// Where an application's activation server listens.
#include "AppRunning.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/un.h>

namespace apprunning {

namespace {

// Hex digits of the digest kept in the name: unique enough, and short
// enough for a socket path in a deep runtime folder.
constexpr int kDigestDigits = 32;

}  // namespace

QString serverNameFor(const QString &executablePath)
{
    if (executablePath.isEmpty())
        return {};
    const QString canonical = QFileInfo(executablePath).canonicalFilePath();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (canonical.isEmpty() || runtime.isEmpty())
        return {};
    const QByteArray digest =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(kDigestDigits);
    const QString name = runtime + QStringLiteral("/cutdesk-app-") + QString::fromLatin1(digest);
    // A socket path longer than the address can hold would be cut short.
    if (name.toLocal8Bit().size() >= int(sizeof(sockaddr_un::sun_path)))
        return {};
    return name;
}

}  // namespace apprunning
