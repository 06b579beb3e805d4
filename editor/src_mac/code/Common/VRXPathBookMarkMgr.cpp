/*
 * Keeps bookmark calls without effect: one shared object takes them, and its table stays empty
 * because nothing fills it.
 */
#include "VRXPathBookMarkMgr.h"

VRXPathBookMarkMgr &VRXPathBookMarkMgr::shareBookMarkMgr()
{
    static VRXPathBookMarkMgr instance;
    return instance;
}

void VRXPathBookMarkMgr::startPath(const QString &, const QByteArray &) {}

void VRXPathBookMarkMgr::stopPathBookmark(const QString &) {}

void VRXPathBookMarkMgr::removeAllBookMark() {}

QByteArray bookmarkData(const QUrl &)
{
    return {};
}
