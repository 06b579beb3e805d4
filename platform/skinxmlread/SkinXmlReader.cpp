// Reading a skin description file: a streaming pass that refuses anything
// the syntax does not know at the point where it starts, so a hostile file
// costs at most one bounded read and one pass.
#include "vrxSkinXmlRead.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSet>
#include <QXmlStreamReader>

Q_LOGGING_CATEGORY(lcSkinRead, "cutdesk.skin")

namespace {

using skintext::parseBool;
using skintext::parseColour;
using skintext::parseFont;
using skintext::parseInt;
using skintext::parseNumber;
using skintext::parseRect;

// Builds one SkinFileInfo from one text. parse() walks the tokens; a start method checks its
// element and collects it, endForm() packs the collected components into a form, and the end of
// parse() packs the forms into the file. error_ doubles as the failure flag: once it is set the
// loop stops and the result is null. The forms are moved out at the end, so a parser serves one
// parse() call.
class Parser {
public:
    Parser(const QByteArray &text, const QString &source) : xml_(text), source_(source) {}

    SkinFileInfoPtr parse();
    const QString &error() const { return error_; }

private:
    bool fail(const QString &message);
    bool checkAttributes(std::initializer_list<QStringView> known);
    QString requiredName(const QString &attribute);
    bool startSkin();
    bool startForm();
    bool startComponent();
    bool endForm();

    QXmlStreamReader xml_;
    QString source_;
    QString error_;

    QString key_, imagePath_;
    std::vector<SkinFormInfoPtr> forms_;
    // Names already taken. SkinFileInfo would keep a duplicate but find only the first by name, so
    // the parser refuses it.
    QSet<QString> formNames_;
    // The form being read.
    QString formName_, formImage_;
    std::vector<SkinComponentInfoPtr> components_;
    QSet<QString> componentNames_;
};

// Keeps the first message only, as later ones may just follow from it, and puts the position in
// front, as in "a.xml:3:14: ...". Returns false so that a caller can fail and return in one
// statement.
bool Parser::fail(const QString &message)
{
    if (error_.isEmpty())
        error_ = QStringLiteral("%1:%2:%3: %4").arg(source_).arg(xml_.lineNumber()).arg(xml_.columnNumber()).arg(message);
    return false;
}

bool Parser::checkAttributes(std::initializer_list<QStringView> known)
{
    for (const QXmlStreamAttribute &attribute : xml_.attributes()) {
        // The qualified name keeps its prefix, so x:name does not pass for name.
        const QStringView name = attribute.qualifiedName();
        if (std::find(known.begin(), known.end(), name) == known.end())
            return fail(QStringLiteral("<%1> has no attribute \"%2\"").arg(xml_.name(), name));
    }
    return true;
}

// The attribute's text; an error when it is missing or empty.
QString Parser::requiredName(const QString &attribute)
{
    // A missing attribute yields an empty value here, so one test covers both cases.
    const QString value = xml_.attributes().value(attribute).toString();
    if (value.isEmpty())
        fail(QStringLiteral("<%1> needs a non-empty \"%2\"").arg(xml_.name(), attribute));
    return value;
}

bool Parser::startSkin()
{
    if (!checkAttributes({u"key", u"imagePath"}))
        return false;
    // Both are read even when the first fails; fail() then keeps the message for key.
    key_ = requiredName(QStringLiteral("key"));
    imagePath_ = requiredName(QStringLiteral("imagePath"));
    return error_.isEmpty();
}

bool Parser::startForm()
{
    if (!checkAttributes({u"name", u"imgName"}))
        return false;
    formName_ = requiredName(QStringLiteral("name"));
    if (!error_.isEmpty())
        return false;
    if (formNames_.contains(formName_))
        return fail(QStringLiteral("a second form \"%1\"").arg(formName_));
    formNames_.insert(formName_);
    // Optional: the image name stays empty when the attribute is missing.
    formImage_ = xml_.attributes().value(QLatin1String("imgName")).toString();
    components_.clear();
    componentNames_.clear();
    return true;
}

bool Parser::endForm()
{
    // The names are copied and the components moved; clear() then puts the moved-from vector back
    // into a known state.
    forms_.push_back(std::make_shared<SkinFormInfo>(formName_, formImage_, std::move(components_)));
    components_.clear();
    return true;
}

bool Parser::startComponent()
{
    if (!checkAttributes({u"name", u"componentRect", u"componentOrgRect", u"imageRect", u"imgLevel", u"imagetype",
                          u"roundLeft", u"roundRight", u"circleRadius", u"fontColor", u"textFont", u"isVisible"}))
        return false;
    // Starts with the default values, so an attribute that is absent leaves its default standing.
    SkinComponentInfo::Values v;
    v.name = requiredName(QStringLiteral("name"));
    if (!error_.isEmpty())
        return false;
    if (componentNames_.contains(v.name))
        return fail(QStringLiteral("a second component \"%1\" in the form \"%2\"").arg(v.name, formName_));
    componentNames_.insert(v.name);

    const QXmlStreamAttributes attributes = xml_.attributes();
    // Reads one value into `target` when the attribute is there.
    auto read = [&](const char *attribute, auto parse, auto &target, const char *what) {
        const QLatin1String name(attribute);
        if (!attributes.hasAttribute(name))
            return true;
        // A parser's empty optional becomes an error that quotes the attribute, the component and
        // the refused text.
        const auto value = parse(attributes.value(name));
        if (!value)
            return fail(QStringLiteral("\"%1\" of \"%2\" is not %3: \"%4\"")
                            .arg(name, v.name, QLatin1String(what), attributes.value(name)));
        target = *value;
        return true;
    };
    // parseInt accepts -1; this wrapper turns it into an empty optional, so read() reports it like
    // unreadable text.
    auto nonNegativeInt = [](QStringView text) {
        const std::optional<int> value = parseInt(text);
        return value && *value >= 0 ? value : std::nullopt;
    };
    auto nonNegativeNumber = [](QStringView text) {
        const std::optional<double> value = parseNumber(text);
        return value && *value >= 0 ? value : std::nullopt;
    };
    const char *rect = "a rectangle \"x, y, w, h\"";
    // The chain stops at the first bad value, and the component is then not added to the form.
    const bool ok = read("componentRect", parseRect, v.componentRect, rect) &&
                    read("componentOrgRect", parseRect, v.componentOrgRect, rect) &&
                    read("imageRect", parseRect, v.imageRect, rect) &&
                    read("imgLevel", parseInt, v.imgLevel, "a whole number") &&
                    read("imagetype", parseInt, v.imagetype, "a whole number") &&
                    read("roundLeft", nonNegativeInt, v.roundLeft, "a whole number, 0 or more") &&
                    read("roundRight", nonNegativeInt, v.roundRight, "a whole number, 0 or more") &&
                    read("circleRadius", nonNegativeNumber, v.circleRadius, "a number, 0 or more") &&
                    read("fontColor", parseColour, v.fontColor, "a colour RRGGBB or AARRGGBB") &&
                    read("textFont", parseFont, v.textFont, "a font \"family, size[, bold][, italic]\"") &&
                    read("isVisible", parseBool, v.isVisible, "true or false");
    if (!ok)
        return false;
    components_.push_back(std::make_shared<SkinComponentInfo>(std::move(v)));
    return true;
}

SkinFileInfoPtr Parser::parse()
{
    // What may start at each depth: skin, then form, then component. Nothing
    // nests deeper.
    static const QStringView kElementAt[] = {u"skin", u"form", u"component"};
    // Number of open elements, and so the index of the name allowed next: 0 expects skin, 1 form,
    // 2 component.
    int depth = 0;
    bool seenRoot = false;
    // atEnd() also turns true on malformed text, so the XML reader's own error is picked up after
    // the loop.
    while (!xml_.atEnd() && error_.isEmpty()) {
        switch (xml_.readNext()) {
        case QXmlStreamReader::DTD:
            fail(QStringLiteral("document type declarations are not read"));
            break;
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("entity references are not read"));
            break;
        case QXmlStreamReader::StartElement:
            // The depth test must come first: at 3 the index would be past the end of kElementAt.
            if (depth >= 3 || xml_.qualifiedName() != kElementAt[depth]) {
                fail(QStringLiteral("<%1> is not expected here").arg(xml_.qualifiedName()));
                break;
            }
            if (depth == 0) {
                seenRoot = true;
                startSkin();
            } else if (depth == 1) {
                startForm();
            } else {
                startComponent();
            }
            // Counted even if the start method failed; the loop then ends on error_.
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            // An end is reported for each start, empty elements included. Closing a component
            // takes depth from 3 to 2, a form from 2 to 1 and the skin from 1 to 0, so 1 marks the
            // end of a form.
            if (--depth == 1)
                endForm();
            break;
        case QXmlStreamReader::Characters:
            // Indentation and line breaks between elements arrive as characters too and are passed
            // over.
            if (!xml_.isWhitespace())
                fail(QStringLiteral("text is not expected here"));
            break;
        default:  // declaration, comments, processing instructions
            break;
        }
    }
    if (error_.isEmpty() && xml_.hasError())
        fail(xml_.errorString());
    if (error_.isEmpty() && !seenRoot)
        fail(QStringLiteral("no <skin> element"));
    if (!error_.isEmpty())
        return nullptr;
    return std::make_shared<SkinFileInfo>(key_, imagePath_, std::move(forms_), source_);
}

// Common way out for a failed load: logs the message, hands it to a caller that asked for it and
// returns null.
SkinFileInfoPtr refuse(const QString &message, QString *error)
{
    qCWarning(lcSkinRead).noquote() << "Skin file skipped:" << message;
    if (error)
        *error = message;
    return nullptr;
}

}  // namespace

SkinFileInfoPtr SkinFileInfo::fromXmlText(const QByteArray &text, const QString &source, QString *error)
{
    // A text of exactly the bound is allowed. initWithSkinXML() reads at most one byte more, so an
    // oversized file arrives with kMaxSkinFileBytes + 1 bytes and is refused here before any
    // parsing.
    if (text.size() > kMaxSkinFileBytes)
        return refuse(QStringLiteral("%1: larger than %2 bytes").arg(source).arg(kMaxSkinFileBytes), error);
    Parser parser(text, source);
    SkinFileInfoPtr file = parser.parse();
    if (!file)
        return refuse(parser.error(), error);
    // Removes a message left from an earlier call, so a non-empty text means this load failed.
    if (error)
        error->clear();
    return file;
}

SkinFileInfoPtr SkinFileInfo::initWithSkinXML(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("%1: %2").arg(path, file.errorString()), error);
    // Never more than one byte past the bound is read, whatever the file's
    // size says (it may grow, or be a device).
    const QByteArray text = file.read(kMaxSkinFileBytes + 1);
    // A read that yields nothing passes an empty text on, which the parser refuses because it
    // holds no skin element.
    return fromXmlText(text, path, error);
}
