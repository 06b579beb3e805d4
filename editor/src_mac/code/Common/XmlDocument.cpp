#include "XmlDocument.h"

#include <QXmlStreamReader>

QDomDocument parseXmlKeepingText(const QByteArray &text)
{
    QDomDocument document;
    QXmlStreamReader reader(text);
    // The element being filled; null while at the top of the document (a
    // default document has no storage yet, so it is asked for each time).
    QDomNode current;
    QString pending;  // character data not yet placed
    auto append = [&](const QDomNode &node) {
        return current.isNull() ? document.appendChild(node) : current.appendChild(node);
    };

    // Places pending text; white space alone only as the whole content of
    // an element that is being closed.
    auto flush = [&](bool closingEmptyElement) {
        if (pending.isEmpty())
            return;
        if (!pending.trimmed().isEmpty() || closingEmptyElement)
            append(document.createTextNode(pending));
        pending.clear();
    };

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (!reader.documentVersion().isEmpty()) {
                QString declaration = QStringLiteral("version=\"%1\"").arg(reader.documentVersion());
                if (!reader.documentEncoding().isEmpty())
                    declaration += QStringLiteral(" encoding=\"%1\"").arg(reader.documentEncoding());
                document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"), declaration));
            }
            break;
        case QXmlStreamReader::StartElement: {
            flush(false);
            QDomElement element = document.createElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            current = append(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            flush(!current.hasChildNodes());
            current = current.parentNode();
            if (current.isDocument())
                current = QDomNode();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA()) {
                flush(false);
                append(document.createCDATASection(reader.text().toString()));
            } else if (!current.isNull()) {
                pending += reader.text();
            }
            break;
        case QXmlStreamReader::Comment:
            flush(false);
            append(document.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            flush(false);
            append(document.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                                     reader.processingInstructionData().toString()));
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || document.documentElement().isNull())
        return {};
    return document;
}
