/*
 * Gathers stateless helpers for archives, folders, file panels, web addresses, XML attributes and
 * time text. The product record is read by finding the executable's folder, loading the file,
 * unarchiving it and checking the class of the result. Each panel is set up by its own prepare
 * function and then run modally. Failure or cancelling is reported by null, false or an empty
 * value.
 */
#include "CommonClass.h"

#include "CutDeskInfo.h"
#include "ProductInfo.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <cmath>
#include <limits>

std::shared_ptr<ProductInfo> CommonClass::readProductInfo()
{
    return readProductInfoAt(executableFolder() + QStringLiteral("/ProductInfo"));
}

std::shared_ptr<ProductInfo> CommonClass::readProductInfoAt(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // The cast gives null both for an unreadable archive and for one whose root is of another
    // class.
    return std::dynamic_pointer_cast<ProductInfo>(DatatoObj(file.readAll()));
}

keyedarchive::ArchivablePtr CommonClass::DatatoObj(const QByteArray &data)
{
    if (data.isEmpty())
        return nullptr;
    // The archive reader creates only the classes it knows: the ones of the
    // shared libraries are made known here, so that no caller has to.
    ProductInfo::registerArchiveClass();
    registerProjectClasses();
    return keyedarchive::unarchiveObjectWithData(data);
}

QByteArray CommonClass::objectToData(const keyedarchive::Archivable *object)
{
    return keyedarchive::archivedDataWithRootObject(object);
}

bool CommonClass::creatOutputDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isDir())
        return true;
    // A plain file at the path is no folder, so it gets this far, and mkdir then fails and returns
    // false.
    return QDir().mkdir(path);
}

bool CommonClass::isFileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo::exists(path);
}

void CommonClass::prepareSavePanel(QFileDialog &dialog, const QString &pattern, const QString &message)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The project commands pass no message; the panel then keeps its own
    // title and file-name label.
    if (!message.isEmpty()) {
        dialog.setWindowTitle(message);
        dialog.setLabelText(QFileDialog::FileName, message);
    }
    // "*.QXProj" gives "QXProj". Without a dot lastIndexOf() is -1, so the text is taken from 0
    // and "mov" stays whole. "*.*" gives "*", which sets no filter or suffix.
    const QString extension = pattern.mid(pattern.lastIndexOf(QLatin1Char('.')) + 1);
    if (!extension.isEmpty() && !extension.contains(QLatin1Char('*'))) {
        dialog.setNameFilter(QStringLiteral("*.") + extension);
        // Added by the dialog when the typed name has no suffix.
        dialog.setDefaultSuffix(extension);
    }
}

void CommonClass::prepareOpenPanel(QFileDialog &dialog, const QStringList &fileTypes)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList patterns;
    for (const QString &type : fileTypes) {
        // ".mov" and "mov" both become "*.mov"; an empty type or a lone dot is dropped.
        QString extension = type.startsWith(QLatin1Char('.')) ? type.mid(1) : type;
        if (!extension.isEmpty())
            patterns << QStringLiteral("*.") + extension;
    }
    // Joined by spaces the patterns form one filter that shows all the types together. With no
    // usable type the dialog keeps its own filter.
    if (!patterns.isEmpty())
        dialog.setNameFilter(patterns.join(QLatin1Char(' ')));
}

QUrl CommonClass::OpenSavePanel(const QString &pattern, const QString &message)
{
    QFileDialog dialog;
    prepareSavePanel(dialog, pattern, message);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QUrl::fromLocalFile(dialog.selectedFiles().constFirst());
}

QString CommonClass::openSingleFiles(const QStringList &fileTypes)
{
    QFileDialog dialog;
    prepareOpenPanel(dialog, fileTypes);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QStringLiteral("");
    return dialog.selectedFiles().constFirst();
}

bool CommonClass::openPage(const QString &address)
{
    const QUrl url(address);
    // The checks come first, so the desktop is not asked to open an empty or invalid address.
    return !address.isEmpty() && url.isValid() && QDesktopServices::openUrl(url);
}

QString CommonClass::getNodeAtrValue(const QDomElement &element, const QString &name)
{
    if (element.isNull() || !element.hasAttribute(name))
        return QStringLiteral("");
    return element.attribute(name);
}

QString CommonClass::formatTimeForDouble(double seconds)
{
    // Whole seconds, truncated; what no integer can hold reads as 0.
    long long whole = 0;
    // The bound lies just under the largest long long, about 9.22e18; converting a value beyond
    // the range, an infinity or NaN would be undefined.
    if (std::isfinite(seconds) && std::fabs(seconds) < 9.0e18)
        whole = static_cast<long long>(seconds);
    // 3725.9 is cut to 3725 and reads "01:02:05".
    return QString::asprintf("%02lld:%02lld:%02lld", whole / 3600, whole % 3600 / 60, whole % 60);
}

QString CommonClass::executableFolder()
{
    // The link names the running binary itself, whatever the working directory or the command used
    // to start it.
    const QString executable = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QFileInfo(executable).absolutePath();
}
