#include "XmlDocument.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

namespace {

// Elements inside each other in a document read or written: far above any
// settings file (3), far below what the recursive copy and printing of
// QDomDocument survive.
constexpr int kMaxElementDepth = 64;

const QString kXmlTarget = QStringLiteral("xml");

// The encoding attribute of a declaration's text; group 1 or 2 is its value.
const QRegularExpression &encodingAttribute()
{
    static const QRegularExpression pattern(QStringLiteral("encoding\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
    return pattern;
}

QString encodingNamedIn(const QString &declaration)
{
    const QRegularExpressionMatch match = encodingAttribute().match(declaration);
    if (!match.hasMatch())
        return {};
    return match.hasCaptured(1) ? match.captured(1) : match.captured(2);
}

// The encoding a byte-oriented declaration at the start of the text names.
QString declaredEncoding(const QByteArray &text)
{
    const QByteArray utf8Bom("\xef\xbb\xbf");
    const qsizetype start = text.startsWith(utf8Bom) ? utf8Bom.size() : 0;
    if (text.mid(start, 5) != "<?xml")
        return {};
    const qsizetype end = text.indexOf("?>", start);
    return end < 0 ? QString() : encodingNamedIn(QString::fromLatin1(text.mid(start, end - start)));
}

QDomDocument parse(QXmlStreamReader &reader)
{
    QDomDocument document;
    // The element being filled; null while at the top of the document (a
    // default document has no storage yet, so it is asked for each time).
    QDomNode current;
    QString pending;  // character data not yet placed
    int depth = 0;    // elements open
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
                if (reader.isStandaloneDocument())
                    declaration += QStringLiteral(" standalone=\"yes\"");
                document.appendChild(document.createProcessingInstruction(kXmlTarget, declaration));
            }
            break;
        case QXmlStreamReader::StartElement: {
            // Checked before the element is made: a deeper text is not read on.
            if (++depth > kMaxElementDepth)
                return {};
            flush(false);
            QDomElement element = document.createElement(reader.qualifiedName().toString());
            // Names stay as written (prefix included), so the declarations
            // that give the prefixes their meaning are kept beside them.
            for (const QXmlStreamNamespaceDeclaration &ns : reader.namespaceDeclarations()) {
                const QString name = ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                           : QStringLiteral("xmlns:") + ns.prefix().toString();
                element.setAttribute(name, ns.namespaceUri().toString());
            }
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            current = append(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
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

// Whether no element of the node is nested deeper than the bound (walked
// without recursion).
bool withinDepth(const QDomNode &top)
{
    QDomNode node = top.firstChild();
    int depth = 1;
    while (!node.isNull() && depth > 0) {
        if (node.isElement() && depth > kMaxElementDepth)
            return false;
        if (node.hasChildNodes()) {
            node = node.firstChild();
            ++depth;
            continue;
        }
        while (depth > 0 && node.nextSibling().isNull()) {
            node = node.parentNode();
            --depth;
        }
        if (depth > 0)
            node = node.nextSibling();
    }
    return true;
}

QStringConverter::Flags encoderFlags(const QString &encoding)
{
    const QString name = encoding.toUpper();
    const bool orderUnstated = name == QLatin1String("UTF-16") || name == QLatin1String("UTF-32");
    return orderUnstated ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default;
}

}  // namespace

QDomDocument parseXmlKeepingText(const QByteArray &text)
{
    if (text.size() > kMaxXmlDocumentBytes)
        return {};
    QXmlStreamReader reader(text);
    QDomDocument document = parse(reader);
    if (!document.isNull())
        return document;

    // Only a declared encoding that no decoder here knows gets a second
    // reading, as UTF-8; the writer then declares UTF-8.
    const QString encoding = declaredEncoding(text);
    if (encoding.isEmpty() || QStringDecoder(encoding.toLatin1().constData()).isValid())
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(text);
    if (utf8.hasError())
        return {};
    QXmlStreamReader fromText(decoded);
    return parse(fromText);
}

QByteArray xmlBytesAsDeclared(const QDomDocument &document, int indent)
{
    if (document.documentElement().isNull() || !withinDepth(document))
        return {};
    // The declaration is written here, not by QDomDocument, which knows only
    // a few encodings by name.
    QDomDocument copy = document.cloneNode(true).toDocument();
    QDomProcessingInstruction declaration = copy.firstChild().toProcessingInstruction();
    if (!declaration.isNull() && declaration.target() != kXmlTarget)
        declaration.clear();
    if (!declaration.isNull())
        copy.removeChild(declaration);
    const QString body = copy.toString(indent);
    if (declaration.isNull())
        return body.toUtf8();

    auto withDeclaration = [&body](const QString &data) { return QStringLiteral("<?xml %1?>\n").arg(data) + body; };
    QString data = declaration.data();
    const QString encoding = encodingNamedIn(data);
    if (!encoding.isEmpty()) {
        QStringEncoder encoder(encoding.toLatin1().constData(), encoderFlags(encoding));
        if (encoder.isValid()) {
            QByteArray bytes = encoder.encode(withDeclaration(data));
            if (!encoder.hasError())
                return bytes;
        }
        data.replace(encodingAttribute(), QStringLiteral("encoding=\"UTF-8\""));
    }
    return withDeclaration(data).toUtf8();
}
