#pragma once
// The settings file "Config.xml" that the launcher and both editors keep:
// where its two copies are, reading (with repair), and writing. Each
// application's own UIAction reads and writes its settings through it.
// Main thread only; nothing is locked.
//
// The user copy lives in the application's private data folder
// (QStandardPaths::AppDataLocation, created when missing) and is repaired
// from the bundle copy in the bundle's "Resources" folder whenever it is
// missing or cannot be parsed, which includes a copy larger or deeper than
// any settings file (see XmlDocument.h) and anything but a regular file (a
// FIFO is refused without waiting on it; no more than the bound is read).
// Reading keeps what the reader does not know (see XmlDocument.h), and
// writing writes it back. Writing (repair included) replaces the user copy's
// entry: a link in its place is replaced, the file it leads to never written.
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QPair>
#include <QString>

class SettingsFile {
public:
    // The parsed user copy, repaired first when needed; a null document when
    // not even the bundle copy parses.
    static QDomDocument readConfigXml();
    // The parsed bundle copy, or a null document.
    static QDomDocument readAppConfigXml();
    // Replaces the user copy by the bundle copy in one atomic write; false,
    // leaving the user copy there was, when the bundle copy cannot be read or
    // the write fails. Readers ignore the result.
    static bool restoreConfigXml();
    // Writes the document pretty-printed and atomically to the user copy, in
    // the encoding it declares; false, leaving the old copy, on failure and
    // for a document without a root or nested deeper than a settings file.
    static bool saveConfigXml(const QDomDocument &document);
    // The text of the first child element of that name, "" when none.
    static QString getNodeValue(const QDomElement &element, const QString &nodeName);
    // When the user copy has a "product" element: stores the bundle copy's
    // product "name", "buildver" and "builddate" (so they follow the installed
    // application) in the user defaults "appName", "buildver" and
    // "builddate", "" for each one missing. Says whether it did.
    static bool storeProductValues(const QDomDocument &userCopy);

    // The first child element of that name, made (appended) when there is none.
    static QDomElement childElement(QDomDocument &document, QDomElement &parent, const QString &name);
    // Replaces the text of the parent's first child of that name (made when
    // there is none).
    static void setChildText(QDomDocument &document, QDomElement &parent, const QString &name, const QString &text);

    // Opens the user copy, replaces the texts of the "user" element's
    // children in the order given (elements made where missing, the "user"
    // element too) and saves it; everything else stays as read. False when
    // there is no document or the write fails.
    static bool saveUserValues(const QList<QPair<QString, QString>> &values);

    // Where the two copies are.
    static QString configPath();
    static QString bundleConfigPath();
    // The bundle's resource folder; by default "Resources" beside the executable.
    static void setResourceFolder(const QString &folder);
    static QString resourceFolder();
};
