// Helpers of the skin tests: writing sample files, catching the skin's log
// messages, and where tests leave pictures for a person to look at.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>

#include "TestSupport.h"
#include "vrxSkinXmlRead.h"

namespace skintest {

// Writes `text` as the file `name` in `dir`; its path.
inline QString WriteText(const testsupport::TempDir &dir, const std::string &name, const QByteArray &text)
{
    const QString path = QString::fromStdString(dir.File(name));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
    return path;
}

// Collects the warnings logged in the category "cutdesk.skin" while it
// lives (one at a time).
class WarningCatcher {
public:
    WarningCatcher() { previous_ = qInstallMessageHandler(&WarningCatcher::handle); }
    ~WarningCatcher()
    {
        qInstallMessageHandler(previous_);
        caught().clear();
    }
    WarningCatcher(const WarningCatcher &) = delete;
    WarningCatcher &operator=(const WarningCatcher &) = delete;

    const QStringList &messages() const { return caught(); }
    void clear() { caught().clear(); }

private:
    static QStringList &caught()
    {
        static QStringList messages;
        return messages;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg && context.category && QByteArray(context.category) == "cutdesk.skin")
            caught().append(message);
    }
    QtMessageHandler previous_ = nullptr;
};

// The area of the sheet that skinning reads for an image kind 1 to 7 of the
// entry (the table in platform/skinxmlread/README.md), or a null rectangle.
inline QRect CutArea(const SkinComponentInfo &c, int kind)
{
    const QRect a = c.imageRect().toRect();
    const int x = a.x(), y = a.y(), w = a.width(), h = a.height(), r = c.roundRight();
    const bool sideBySide = c.imgLevel() == 1;
    switch (kind) {
    case 1:
        return a;
    case 2:
        return sideBySide ? QRect(x + w, y, w, h) : QRect(x, y + h, w, h);
    case 3:
        return sideBySide ? QRect(x + 2 * w, y, w, h) : QRect(x, y + 2 * h, w, h);
    case 4:
        return {x, y, w - r, h};
    case 5:
        return {x + w - r, y, r, h};
    case 6:
        return sideBySide ? QRect(x + w, y, r, h) : QRect(x + w - r, y + h, r, h);
    case 7:
        return sideBySide ? QRect(x + w + r, y, r, h) : QRect(x + w - r, y + 2 * h, r, h);
    default:
        return {};
    }
}

// A folder of the build tree kept after the test, for pictures a person
// looks at: "<build>/tests/skin/output/<name>", emptied first.
inline QString OutputFolder(const QString &name)
{
    QDir folder(QStringLiteral(CUTDESK_SKIN_TEST_OUTPUT "/") + name);
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    return folder.path();
}

}  // namespace skintest
