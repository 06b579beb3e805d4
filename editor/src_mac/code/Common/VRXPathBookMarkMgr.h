#pragma once
// Placeholder for security-scoped bookmarks, which this platform does not
// have: every operation does nothing, and no address yields bookmark data.
// Callers around project open and save and the export settings use it
// unconditionally. Main thread.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

class VRXPathBookMarkMgr {
public:
    static VRXPathBookMarkMgr &shareBookMarkMgr();
    void startPath(const QString &path, const QByteArray &bookMark);
    void stopPathBookmark(const QString &path);
    void removeAllBookMark();
    const QHash<QString, QByteArray> &dictPathWithBM() const { return dictPathWithBM_; }

private:
    VRXPathBookMarkMgr() = default;
    QHash<QString, QByteArray> dictPathWithBM_;
};

// Bookmark data of a file address: always null here.
QByteArray bookmarkData(const QUrl &url);
