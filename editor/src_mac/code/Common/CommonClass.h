#pragma once
// Class-level helpers shared by the three applications: keyed-archive round
// trips, folder and file checks, open and save panels, opening a web page,
// XML attribute text, time text and the product information record. The panels run on the main
// thread with a QApplication; everything else is reentrant.
#include "KeyedArchive.h"

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class ProductInfo;
class QFileDialog;

class CommonClass {
public:
    // The record in the file "ProductInfo" beside the running executable;
    // null when the file is missing or holds no ProductInfo archive.
    static std::shared_ptr<ProductInfo> readProductInfo();
    static std::shared_ptr<ProductInfo> readProductInfoAt(const QString &path);

    // The root object of a keyed archive, of any class of the shared
    // libraries (the product information, the project and its parts, which
    // it makes known to the archive reader itself) or of a class registered
    // with the reader; null for null data or anything that is no readable
    // archive. Readers check the class they expect themselves.
    static keyedarchive::ArchivablePtr DatatoObj(const QByteArray &data);
    // A keyed archive with the object as root; empty for null.
    static QByteArray objectToData(const keyedarchive::Archivable *object);

    // False for an empty path; true when a folder is there already; otherwise
    // creates that one folder (its parent must exist) and says whether it did.
    static bool creatOutputDirectory(const QString &path);
    // Whether a file or folder exists at the path; false for an empty path.
    static bool isFileExists(const QString &path);

    // A modal save panel showing the message (as its title and file-name
    // label; an empty message keeps the panel's own), allowing only the
    // extension of the pattern ("*.QXProj" allows "QXProj"); the chosen file
    // or an empty URL.
    static QUrl OpenSavePanel(const QString &pattern, const QString &message);
    // A modal open panel for one file of the given types (extensions); the
    // chosen path or "" when cancelled.
    static QString openSingleFiles(const QStringList &fileTypes);
    // How the two panels are set up (so that it can be checked without
    // running them modally).
    static void prepareSavePanel(QFileDialog &dialog, const QString &pattern, const QString &message);
    static void prepareOpenPanel(QFileDialog &dialog, const QStringList &fileTypes);

    // Opens an address with the desktop's handler for it (the browser for a
    // web page), never through a shell; false for an empty or invalid one.
    static bool openPage(const QString &address);

    // The attribute's text, "" when the element has no such attribute.
    static QString getNodeAtrValue(const QDomElement &element, const QString &name);
    // "%02d:%02d:%02d" of the whole seconds (hours may run past two digits).
    static QString formatTimeForDouble(double seconds);

    // The folder of the running executable.
    static QString executableFolder();
};
