/*
 * Keeps named lists of texts in one XML document per object. Opening or creating a document first
 * sets the path through the same name check; lists are then added to and read in memory, and
 * nothing reaches the disk until saveXml. A failed open or create leaves no document, so adding
 * and saving are refused and reading gives an empty list.
 */
#include "XMLParser.h"

#include "AtomicFile.h"
#include "XmlDocument.h"

#include <QDir>
#include <QFile>

namespace {

const QString kRoot = QStringLiteral("info");
const QString kItem = QStringLiteral("dataInfo");
const QString kRow = QStringLiteral("row");
constexpr int kIndent = 2;

QDomElement childElement(const QDomElement &parent, const QString &name)
{
    // Passing a null parent through as a null result lets getList chain two lookups without
    // checking the first.
    return parent.isNull() ? QDomElement() : parent.firstChildElement(name);
}

}  // namespace

const QStringList &XMLParser::listNames()
{
    static const QStringList names = {
        QStringLiteral("videoData"),       QStringLiteral("imageData"),       QStringLiteral("audioData"),
        QStringLiteral("saveInfo"),        QStringLiteral("videoAViewsInfo"), QStringLiteral("videoBViewsInfo"),
        QStringLiteral("textViewsInfo"),   QStringLiteral("audioViewsInfo"),  QStringLiteral("transitionViewsInfo"),
    };
    return names;
}

XMLParser::XMLParser(const QString &folder) : folder_(folder) {}

bool XMLParser::setPath(const QString &name)
{
    // Cleared before the name is checked, so a refused name cannot leave an earlier document open
    // to be changed or saved.
    document_ = QDomDocument();
    path_.clear();
    // A slash in the name could lead out of the folder, so such names are refused before a path is
    // built.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || folder_.isEmpty())
        return false;
    path_ = QDir(folder_).filePath(name + QStringLiteral(".xml"));
    return true;
}

bool XMLParser::openXMLFile(const QString &name)
{
    if (!setPath(name))
        return false;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDomDocument read = parseXmlKeepingText(file.readAll());
    if (read.isNull() || read.documentElement().tagName() != kRoot)
        return false;
    // Kept only once the root matches. After a failed read path_ still names the file, but
    // isOpen() is false and saveXml will not write to it.
    document_ = read;
    return true;
}

bool XMLParser::createXmlFile(const QString &name)
{
    if (!setPath(name))
        return false;
    // Goes in ahead of the root, since the writer looks for the declaration, and the encoding it
    // names, in the document's first child.
    document_.appendChild(
        document_.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    document_.appendChild(document_.createElement(kRoot));
    return true;
}

bool XMLParser::addList(const QString &list, const QStringList &values)
{
    if (!isOpen() || !listNames().contains(list))
        return false;
    QDomElement root = document_.documentElement();
    QDomElement element = childElement(root, list);
    if (element.isNull())
        element = root.appendChild(document_.createElement(list)).toElement();
    int row = 0;
    // Counts the items and does not read their row attributes: with 3 present, two new values get
    // rows 4 and 5.
    for (QDomElement item = element.firstChildElement(kItem); !item.isNull(); item = item.nextSiblingElement(kItem))
        ++row;
    for (const QString &value : values) {
        QDomElement item = document_.createElement(kItem);
        item.setAttribute(kRow, QString::number(++row));
        item.appendChild(document_.createTextNode(value));
        element.appendChild(item);
    }
    return true;
}

QStringList XMLParser::getList(const QString &list) const
{
    QStringList values;
    for (QDomElement item = childElement(childElement(document_.documentElement(), list), kItem); !item.isNull();
         item = item.nextSiblingElement(kItem))
        values << item.text();
    return values;
}

bool XMLParser::saveXml() const
{
    if (!isOpen() || path_.isEmpty())
        return false;
    const QByteArray bytes = xmlBytesAsDeclared(document_, kIndent);
    // Empty bytes mean the document could not be turned into text; writing them would replace an
    // earlier file with an empty one.
    return !bytes.isEmpty() && atomicfile::writeAll(path_, bytes);
}
