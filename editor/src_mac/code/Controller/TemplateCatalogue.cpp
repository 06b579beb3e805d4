/*
 * Turns a folder's Config.xml into a list of template entries. read loads the file, walks the item
 * elements under the root and resolves their paths against the folder, while readId parses the ids
 * leniently. An item that fails its checks is skipped on its own, and the ones after it are still
 * read.
 */
#include "TemplateCatalogue.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace templatecatalogue {

namespace {

// Only regular files count: a folder (an empty "image") is never a picture.
bool readFile(const QString &path, QByteArray &data)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return true;
}

}  // namespace

int32_t readId(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        // Capping inside the loop keeps a long run of digits from overflowing the 64-bit value.
        // The cap is one above the 32-bit maximum, 2147483648, so that "-2147483648" still comes
        // out exact; the clamp at the end brings the positive case down to 2147483647.
        if (value > qint64(std::numeric_limits<int32_t>::max()) + 1)
            value = qint64(std::numeric_limits<int32_t>::max()) + 1;
    }
    if (negative)
        value = -value;
    return int32_t(std::clamp<qint64>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::vector<Entry> read(const QString &folder)
{
    std::vector<Entry> entries;
    QByteArray xml;
    if (!readFile(folder + QLatin1Char('/') + kFileName, xml))
        return entries;
    QDomDocument document;
    if (!document.setContent(xml))
        return entries;
    const QDomElement root = document.documentElement();
    for (QDomElement item = root.firstChildElement(QStringLiteral("item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("item"))) {
        Entry entry;
        entry.id = readId(item.attribute(QStringLiteral("id")));
        entry.title = item.attribute(QStringLiteral("title"));
        entry.image = item.attribute(QStringLiteral("image"));
        entry.imagePath = folder + QLatin1Char('/') + entry.image;
        entry.videoPath = folder + QLatin1Char('/') + item.attribute(QStringLiteral("video"));
        QByteArray picture;
        // The id is tested first, so no picture is read for an item that is dropped anyway.
        // Without an "image" attribute the path is the folder itself, which readFile refuses.
        if (entry.id <= 0 || !readFile(entry.imagePath, picture))
            continue;
        entry.picture = QImage::fromData(picture);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace templatecatalogue
