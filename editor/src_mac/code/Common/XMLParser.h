#pragma once
// The Pro editor's XML list store: a document "<folder>/<name>.xml" with the
// root element "info" holding lists ("videoData", ..., "transitionViewsInfo")
// of "dataInfo" elements numbered by their attribute "row" from 1. No
// command of the editor uses it; the project file does not depend on it.
// The folder is the caller's (never the read-only bundle resources). One
// object per document; main thread or any single thread.
#include <QDomDocument>
#include <QString>
#include <QStringList>

class XMLParser {
public:
    // The nine list names the store accepts.
    static const QStringList &listNames();

    explicit XMLParser(const QString &folder);

    // Reads "<folder>/<name>.xml"; false (and no document) when the name is
    // empty or holds a path separator, the file is missing, no XML, or its
    // root is not "info".
    bool openXMLFile(const QString &name);
    // A new document for "<folder>/<name>.xml" with the root "info"
    // (version "1.0", encoding "UTF-8"); written by saveXml. False for a
    // name as above.
    bool createXmlFile(const QString &name);
    bool isOpen() const { return !document_.isNull(); }

    // Appends one "dataInfo" child per value to the list element `list`
    // (made when missing), numbered on from its existing children. False
    // without a document or for an unknown list name.
    bool addList(const QString &list, const QStringList &values);
    // The texts of the list's "dataInfo" children in document order; empty
    // for a missing list.
    QStringList getList(const QString &list) const;

    // Writes the document atomically; false without a document or when the
    // write failed (an earlier file is then left as it was).
    bool saveXml() const;
    QString filePath() const { return path_; }

private:
    bool setPath(const QString &name);

    QString folder_;
    QString path_;
    QDomDocument document_;
};
