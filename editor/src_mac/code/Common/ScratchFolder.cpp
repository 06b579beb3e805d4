/*
 * Finds a place for scratch images that this user owns, trying the wanted base first and then a
 * folder of the same name under the runtime and cache locations. Each candidate passes through one
 * check covering the folder and its Images subfolder, and the first to pass is used.
 */
#include "ScratchFolder.h"

#include "StdFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

namespace {

const QString kImages = QStringLiteral("/Images");

bool ownPrivateFolders(const QString &base)
{
    using stdfolders::WiderRights;
    // The base comes first because Images is made inside it; if the base is refused, nothing
    // beneath it is touched.
    return stdfolders::makePrivateFolder(base, WiderRights::Tighten) &&
           stdfolders::makePrivateFolder(base + kImages, WiderRights::Tighten);
}

}  // namespace

QString ScratchFolder::prepareImagesFolder(const QString &base)
{
    if (base.isEmpty())
        return {};
    if (ownPrivateFolders(base))
        return base + kImages;
    const QString name = QFileInfo(base).fileName();
    for (QStandardPaths::StandardLocation location : {QStandardPaths::RuntimeLocation, QStandardPaths::CacheLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (folder.isEmpty() || !QDir().mkpath(folder))
            continue;
        const QString own = folder + QLatin1Char('/') + name;
        if (ownPrivateFolders(own)) {
            qWarning("The scratch folder %s is not a folder of this user's own; %s stands in for it",
                     qPrintable(base), qPrintable(own));
            return own + kImages;
        }
    }
    qWarning("The scratch folder %s is not a folder of this user's own, and no folder can stand in for it",
             qPrintable(base));
    return {};
}
