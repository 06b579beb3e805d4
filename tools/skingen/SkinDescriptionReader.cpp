// Reading the skin description: style.xml, shapes/*.xml, forms/*.xml and
// folders/*.xml. Every attribute
// is checked against what its element knows, so a misspelt name is an error
// rather than a silently missing value.
#include "SkinDescription.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace skingen {

namespace {

using skintext::parseBool;
using skintext::parseInt;
using skintext::parseNumber;
using skintext::parseRect;

// The fixed layout of a description folder. The style file is read by name, while the three
// subfolders are searched for "*.xml", so a file put anywhere else in the folder is not read.
const QString kStyleFile = QStringLiteral("style.xml");
const QString kFormsFolder = QStringLiteral("forms");
const QString kFoldersFolder = QStringLiteral("folders");
const QString kShapesFolder = QStringLiteral("shapes");
// Both names are given to the style's two sheets in readStyle and are refused as a form's own
// sheet in readForm, so a form cannot claim the file of a shared sheet.
const QString kSharedSheet = QStringLiteral("publicImage.png");
const QString kLanguageSheet = QStringLiteral("I18n_en_us.png");
constexpr int kMaxStates = 3;  // normal, hover, pressed: what skinning cuts

// What readImage understands. The size is left out because it comes from a different attribute in
// each place ("size" in a sheet, "imageSize" or "rect" in a component), and the callers add that
// name to the list they check.
const QStringList kImageAttributes{QStringLiteral("shape"), QStringLiteral("states"), QStringLiteral("imgLevel"),
                                   QStringLiteral("layout"), QStringLiteral("button"), QStringLiteral("text")};
// What a component or a part may carry beside its image attributes. A name added here also has to
// be read in readComponent, or it passes the attribute check and is then ignored.
const QStringList kValueAttributes{QStringLiteral("rect"),         QStringLiteral("orgRect"),
                                   QStringLiteral("roundLeft"),    QStringLiteral("roundRight"),
                                   QStringLiteral("circleRadius"), QStringLiteral("colour"),
                                   QStringLiteral("font"),         QStringLiteral("visible"),
                                   QStringLiteral("image"),        QStringLiteral("imageSize")};

// What each layer knows; any of them may carry a ".state" suffix.
const QHash<QString, QStringList> &layerAttributes()
{
    // Keyed by the layer's tag name. The lists hold base names only: readLayer cuts the state
    // suffix off before looking here, so "fill.hover" is found as "fill".
    static const QHash<QString, QStringList> known{
        {QStringLiteral("rect"),
         {QStringLiteral("inset"), QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("anchor"),
          QStringLiteral("radius"), QStringLiteral("corners"), QStringLiteral("fill"), QStringLiteral("stroke"),
          QStringLiteral("strokeWidth")}},
        {QStringLiteral("ellipse"),
         {QStringLiteral("inset"), QStringLiteral("fill"), QStringLiteral("stroke"), QStringLiteral("strokeWidth")}},
        {QStringLiteral("text"),
         {QStringLiteral("inset"), QStringLiteral("value"), QStringLiteral("font"), QStringLiteral("colour"),
          QStringLiteral("align")}},
        {QStringLiteral("glyph"),
         {QStringLiteral("inset"), QStringLiteral("glyph"), QStringLiteral("colour"), QStringLiteral("weight")}},
    };
    // The table is a local static, built at the first call, so the returned reference stays valid
    // for the rest of the run.
    return known;
}

// Attributes whose value must be one word of a fixed set, keyed by attribute name and not by
// layer. An attribute listed here is compared by exact word in readLayer and so never reaches the
// number check that follows there.
const QHash<QString, QStringList> &layerWords()
{
    static const QHash<QString, QStringList> words{
        {QStringLiteral("anchor"),
         {QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("left"), QStringLiteral("right")}},
        {QStringLiteral("corners"),
         {QStringLiteral("all"), QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("left"),
          QStringLiteral("right")}},
        {QStringLiteral("align"), {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")}},
        {QStringLiteral("glyph"),
         {QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("left"), QStringLiteral("right"),
          QStringLiteral("close"), QStringLiteral("check"), QStringLiteral("minus"), QStringLiteral("plus"),
          QStringLiteral("resizeDiagonal"), QStringLiteral("resizeAntiDiagonal")}},
    };
    // A word added to the table is accepted by the reader at once, so whatever paints the layers
    // has to know it too.
    return words;
}

// Turns the XML files into the description one file at a time. The methods return false or an
// empty optional as soon as something does not fit, and the reason is left in *error_. One reader
// serves all files of a description: what earlier files put into the Description is what later
// ones are checked against, so the style comes first, then shapes, then whatever draws with them.
class Reader {
public:
    // The string is not owned and must outlive the reader. It has to be empty at the start, since
    // fail() writes only into an empty one; a null pointer drops the messages.
    explicit Reader(QString *error) : error_(error) {}

    bool readStyle(const QString &path, Description &d);
    bool readForm(const QString &path, Description &d);
    bool readFolder(const QString &path, Description &d);
    bool readShapes(const QString &path, Description &d);
    // Takes the description as const: an image list may use the shapes but adds nothing to the
    // style.
    bool readImageList(const QString &path, const Description &d, std::vector<LooseImage> &images);

private:
    bool readLooseImage(const QDomElement &e, const QString &file, const Description &d, LooseImage &image);
    bool readListEntries(const QDomElement &e, std::vector<ListEntry> &entries);
    bool fail(const QDomElement &at, const QString &message);
    QString where(const QDomElement &at) const;
    std::optional<QDomElement> load(const QString &path, const QString &root);
    bool checkAttributes(const QDomElement &e, const QStringList &known);
    QString required(const QDomElement &e, const QString &name);
    std::optional<QSize> size(const QDomElement &e, const QString &name);
    bool readSheetSize(const QDomElement &e, const QStringList &known, SheetSpec &sheet);
    bool readSheet(const QDomElement &e, SheetSpec &sheet, const Description &d);
    bool readImage(const QDomElement &e, const QSize &defaultSize, ImageSpec &image, const Description &d);
    bool readShape(const QDomElement &e, Description &d);
    bool readLayer(const QDomElement &e, const Description &d, Layer &layer);
    // Called once for a component and again for each of its parts. The name is passed in because a
    // part's name is made from its component's, and `part` selects which attributes are known.
    bool readComponent(const QDomElement &e, const QString &name, bool part, const Description &d,
                       ComponentSpec &c);

    QString *error_;
    // The path of the file being read, set by load() and used by where() for messages, so it must
    // match the element a message is about.
    QString file_;
};

QString Reader::where(const QDomElement &at) const
{
    return QStringLiteral("%1:%2").arg(file_).arg(at.isNull() ? 0 : at.lineNumber());
}

// Returns false so that a caller can write "return fail(...)" in one step, also where the result
// is a bool from a lambda.
bool Reader::fail(const QDomElement &at, const QString &message)
{
    // The first message wins. The innermost check reports first and knows the most, so a caller
    // may follow up with a more general message without hiding it: a bad "size" in a sheet keeps
    // the text from size(), not the one readSheet adds.
    if (error_ && error_->isEmpty())
        *error_ = where(at) + QStringLiteral(": ") + message;
    return false;
}

// Opens and parses one file and hands back its top element, provided that it has the expected tag.
// The attributes of that element are left for the caller to check.
std::optional<QDomElement> Reader::load(const QString &path, const QString &root)
{
    // Set before the file is opened, so that a failure to open it is already reported under its
    // own path.
    file_ = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail({}, file.errorString());
        return std::nullopt;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    if (!document.setContent(&file, &message, &line)) {
        fail({}, QStringLiteral("line %1: %2").arg(line).arg(message));
        return std::nullopt;
    }
    const QDomElement top = document.documentElement();
    if (top.tagName() != root) {
        fail(top, QStringLiteral("the top element must be <%1>").arg(root));
        return std::nullopt;
    }
    return top;
}

// Compares whole attribute names, so a state suffix is not accepted here; layers, which allow one,
// do their own check in readLayer. Only names are looked at, and a missing attribute is no error.
bool Reader::checkAttributes(const QDomElement &e, const QStringList &known)
{
    const QDomNamedNodeMap attributes = e.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QString name = attributes.item(i).nodeName();
        if (!known.contains(name))
            return fail(e, QStringLiteral("<%1> has no attribute \"%2\"").arg(e.tagName(), name));
    }
    return true;
}

// An attribute that is present but empty counts as missing. The result is then empty and the
// message is recorded, but reading does not stop by itself: the caller has to test for an empty
// string and return false.
QString Reader::required(const QDomElement &e, const QString &name)
{
    const QString value = e.attribute(name);
    if (value.isEmpty())
        fail(e, QStringLiteral("<%1> needs \"%2\"").arg(e.tagName(), name));
    return value;
}

// "w, h", whole numbers of at least 1; nullopt (no error) when absent.
std::optional<QSize> Reader::size(const QDomElement &e, const QString &name)
{
    // A missing and a malformed attribute both give nullopt, but only the malformed one leaves a
    // message. A caller for which the attribute is optional must ask hasAttribute() to tell the
    // two apart.
    if (!e.hasAttribute(name))
        return std::nullopt;
    const QStringList parts = e.attribute(name).split(QLatin1Char(','));
    std::optional<int> w, h;
    // With any other number of parts w and h stay empty, so "16" and "16, 16, 16" fail in the same
    // test as a part that is no number.
    if (parts.size() == 2) {
        w = parseInt(parts[0]);
        h = parseInt(parts[1]);
    }
    if (!w || !h || *w < 1 || *h < 1) {
        fail(e, QStringLiteral("\"%1\" must be \"w, h\" in whole pixels").arg(name));
        return std::nullopt;
    }
    return QSize(*w, *h);
}

// Fills in the image from the attributes that sheets, components and loose images have in common.
// The caller has checked the attribute names and worked out the size; the shape must already be in
// the description, so shapes have to be read before anything that draws them.
bool Reader::readImage(const QDomElement &e, const QSize &defaultSize, ImageSpec &image, const Description &d)
{
    image.shape = e.attribute(QStringLiteral("shape"));
    if (!d.shapes.contains(image.shape))
        return fail(e, QStringLiteral("no shape \"%1\"").arg(image.shape));
    image.size = defaultSize;
    // Without the attribute the ImageSpec keeps its default, the single state "normal". A given
    // but blank attribute yields an empty list and is refused below.
    if (e.hasAttribute(QStringLiteral("states")))
        image.states = e.attribute(QStringLiteral("states")).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                  Qt::SkipEmptyParts);
    if (image.states.isEmpty() || image.states.size() > kMaxStates)
        return fail(e, QStringLiteral("\"states\" names one to three states"));
    const std::optional<int> level = parseInt(e.attribute(QStringLiteral("imgLevel"), QStringLiteral("1")));
    if (!level || (*level != 1 && *level != 2))
        return fail(e, QStringLiteral("\"imgLevel\" is 1 (side by side) or 2 (stacked)"));
    image.imgLevel = *level;
    const QString layout = e.attribute(QStringLiteral("layout"), QStringLiteral("states"));
    // Any layout word other than the two known ones leaves combo false and is caught by the next
    // test, so a misspelt "combo" is not taken for the plain layout.
    image.combo = layout == QStringLiteral("combo");
    if (!image.combo && layout != QStringLiteral("states"))
        return fail(e, QStringLiteral("\"layout\" is \"states\" or \"combo\""));
    if (image.combo) {
        const std::optional<int> button = parseInt(e.attribute(QStringLiteral("button")));
        // The button is a strip at the right of the image and must leave some of it over: for an
        // image 100 wide, 2 to 99 are accepted and 100 is not.
        if (!button || *button < 2 || *button >= image.size.width())
            return fail(e, QStringLiteral("a combo layout needs a \"button\" width from 2 to below the image's"));
        // The default of one state does not do here, so a combo image has to spell out its three
        // states.
        if (image.states.size() != 3)
            return fail(e, QStringLiteral("a combo layout draws three states"));
        image.button = *button;
    } else if (e.hasAttribute(QStringLiteral("button"))) {
        // Refused rather than ignored, since a "button" without the combo layout would have no
        // effect on the image.
        return fail(e, QStringLiteral("\"button\" belongs to a combo layout"));
    }
    image.text = e.attribute(QStringLiteral("text"));
    return true;
}

// Checks the attributes of a sheet element as well as reading its size. `known` names what the
// element may have besides width and height: nothing for the style's sheets, "name" and "sheet"
// for a form.
bool Reader::readSheetSize(const QDomElement &e, const QStringList &known, SheetSpec &sheet)
{
    if (!checkAttributes(e, known + QStringList{QStringLiteral("width"), QStringLiteral("height")}))
        return false;
    const std::optional<int> w = parseInt(e.attribute(QStringLiteral("width"), QStringLiteral("0")));
    const std::optional<int> h = parseInt(e.attribute(QStringLiteral("height"), QStringLiteral("0")));
    // A missing side reads as 0, so giving only "width" makes exactly one of the two zero and
    // fails. Both missing, or both written as 0, passes.
    if (!w || !h || *w < 0 || *h < 0 || (*w == 0) != (*h == 0))
        return fail(e, QStringLiteral("a sheet's \"width\" and \"height\" are given both, in whole pixels"));
    // Otherwise the size stays invalid, which stands for a sheet as large as its images need.
    if (*w > 0)
        sheet.size = QSize(*w, *h);
    return true;
}

// Reads a shared or language sheet with its named images, in the order they are written. Duplicate
// names are not looked for here, because they must be unique over both sheets; readStyle does that
// once it has read everything.
bool Reader::readSheet(const QDomElement &e, SheetSpec &sheet, const Description &d)
{
    if (!readSheetSize(e, {}, sheet))
        return false;
    for (QDomElement i = e.firstChildElement(); !i.isNull(); i = i.nextSiblingElement()) {
        if (i.tagName() != QStringLiteral("image"))
            return fail(i, QStringLiteral("<%1> is not expected in a sheet").arg(i.tagName()));
        if (!checkAttributes(i, kImageAttributes + QStringList{QStringLiteral("name"), QStringLiteral("size")}))
            return false;
        NamedImage named;
        named.name = required(i, QStringLiteral("name"));
        const std::optional<QSize> imageSize = size(i, QStringLiteral("size"));
        // Either cause has usually left a message of its own by now, and this one shows only when
        // "size" is missing altogether. The test also guards the dereference of imageSize below.
        if (named.name.isEmpty() || !imageSize)
            return fail(i, QStringLiteral("an image needs \"name\" and \"size\""));
        if (!readImage(i, *imageSize, named.image, d))
            return false;
        sheet.images.push_back(named);
    }
    return true;
}

// Checks a layer's attributes fully but stores them as texts. Colours and fonts are looked up only
// to see that they exist, so the palette and fonts they name must have been read before the layer.
bool Reader::readLayer(const QDomElement &e, const Description &d, Layer &layer)
{
    static const QHash<QString, Layer::Type> types{{QStringLiteral("rect"), Layer::Type::Rect},
                                                   {QStringLiteral("ellipse"), Layer::Type::Ellipse},
                                                   {QStringLiteral("text"), Layer::Type::Text},
                                                   {QStringLiteral("glyph"), Layer::Type::Glyph}};
    if (!types.contains(e.tagName()))
        return fail(e, QStringLiteral("<%1> is no layer (rect, ellipse, text, glyph)").arg(e.tagName()));
    layer.type = types.value(e.tagName());
    // Kept as text because the layer outlives the parsed document, and later messages can still
    // point to its place.
    layer.where = where(e);
    const QStringList &known = layerAttributes().value(e.tagName());
    const QDomNamedNodeMap attributes = e.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QString name = attributes.item(i).nodeName();
        const QString value = attributes.item(i).nodeValue();
        // "fill.hover" gives the base "fill", which decides how the value is checked. The state
        // after the dot is not compared with any list of states.
        const QString base = name.section(QLatin1Char('.'), 0, 0);
        if (!known.contains(base))
            return fail(e, QStringLiteral("<%1> has no attribute \"%2\"").arg(e.tagName(), base));
        bool ok = true;
        if (base == QStringLiteral("fill")) {
            const QStringList colours = value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            // One colour or two. An empty value splits into no parts at all and so fails here,
            // before the loop has anything to test.
            ok = colours.size() == 1 || colours.size() == 2;
            for (const QString &c : colours)
                ok = ok && d.colour(c).has_value();
        } else if (base == QStringLiteral("stroke") || base == QStringLiteral("colour")) {
            ok = d.colour(value).has_value();
        } else if (base == QStringLiteral("font")) {
            ok = d.font(value).has_value();
        } else if (base == QStringLiteral("inset")) {
            const QStringList parts = value.split(QLatin1Char(','));
            // One number, or four, separated by commas. Unlike the plain numbers further down, an
            // inset may be negative.
            ok = parts.size() == 1 || parts.size() == 4;
            for (const QString &p : parts)
                ok = ok && parseNumber(p).has_value();
        } else if (layerWords().contains(base)) {
            // For example, "anchor" accepts "top" but not "center", which only "align" knows.
            ok = layerWords().value(base).contains(value);
        } else if (base != QStringLiteral("value")) {
            // What is left are the measures: width, height, radius, strokeWidth and weight. They
            // must be numbers of at least 0. A text layer's "value" is free text and goes
            // unchecked.
            const std::optional<double> number = parseNumber(value);
            ok = number && *number >= 0;
        }
        if (!ok)
            return fail(e, QStringLiteral("\"%1\" cannot be \"%2\"").arg(name, value));
        // Stored under the full name, suffix included, so that "fill" and "fill.hover" stay side
        // by side and the one for the state can be preferred later.
        layer.attributes.insert(name, value);
    }
    return true;
}

// Reads one named shape, from the style file or from a shapes file alike. The layers keep the
// order in which they are written.
bool Reader::readShape(const QDomElement &e, Description &d)
{
    if (!checkAttributes(e, {QStringLiteral("name")}))
        return false;
    Shape shape;
    shape.name = required(e, QStringLiteral("name"));
    if (shape.name.isEmpty())
        return false;
    // d.shapes collects the shapes of all files read so far, so a name used in one file cannot be
    // used again in another, nor in a further folder.
    if (d.shapes.contains(shape.name))
        return fail(e, QStringLiteral("a second shape \"%1\"").arg(shape.name));
    for (QDomElement l = e.firstChildElement(); !l.isNull(); l = l.nextSiblingElement()) {
        Layer layer;
        if (!readLayer(l, d, layer))
            return false;
        shape.layers.push_back(layer);
    }
    // Added only once its layers have been read, so a shape that fails is not left half filled in
    // the description.
    d.shapes.insert(shape.name, shape);
    return true;
}

bool Reader::readStyle(const QString &path, Description &d)
{
    const std::optional<QDomElement> top = load(path, QStringLiteral("style"));
    if (!top || !checkAttributes(*top, {QStringLiteral("key"), QStringLiteral("imagePath")}))
        return false;
    d.key = required(*top, QStringLiteral("key"));
    d.imagePath = required(*top, QStringLiteral("imagePath"));
    if (d.key.isEmpty() || d.imagePath.isEmpty())
        return false;
    // File names and image types are fixed and set even when the style has no such sheet element,
    // so both sheets are valid, if empty, in that case.
    d.shared.file = kSharedSheet;
    d.shared.imagetype = 3;
    d.language.file = kLanguageSheet;
    d.language.imagetype = 2;
    // A second sheet of the same kind falls through to the last branch and is refused there, while
    // palette, fonts and shapes may appear several times and add up.
    bool sharedSeen = false, languageSeen = false;
    for (QDomElement e = top->firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == QStringLiteral("palette") || tag == QStringLiteral("fonts")) {
            // Both elements have the same form, a list of name and value entries, so one loop
            // reads them. The flag picks the entry's tag, the parser and the table the result goes
            // to.
            const bool colours = tag == QStringLiteral("palette");
            const QString entry = colours ? QStringLiteral("colour") : QStringLiteral("font");
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                if (c.tagName() != entry)
                    return fail(c, QStringLiteral("<%1> holds only <%2>").arg(tag, entry));
                if (!checkAttributes(c, {QStringLiteral("name"), QStringLiteral("value")}))
                    return false;
                const QString name = required(c, QStringLiteral("name"));
                // Not fetched with required(): an empty or missing value goes to the parser, which
                // decides whether it is acceptable and gives the more fitting message.
                const QString value = c.attribute(QStringLiteral("value"));
                if (name.isEmpty())
                    return false;
                // Colours and fonts share one set of names, so "title" cannot be a colour and a
                // font at once.
                if (d.palette.contains(name) || d.fonts.contains(name))
                    return fail(c, QStringLiteral("a second \"%1\"").arg(name));
                if (colours) {
                    // Parsed directly and not through Description::colour, so an entry holds a
                    // colour of its own and cannot refer to another entry by name.
                    const std::optional<QColor> colour = skintext::parseColour(value);
                    if (!colour)
                        return fail(c, QStringLiteral("\"%1\" is no colour RRGGBB or AARRGGBB").arg(value));
                    d.palette.insert(name, *colour);
                } else {
                    const std::optional<QFont> font = skintext::parseFont(value);
                    if (!font)
                        return fail(c, QStringLiteral("\"%1\" is no font \"family, size\"").arg(value));
                    d.fonts.insert(name, *font);
                }
            }
        } else if (tag == QStringLiteral("shapes")) {
            for (QDomElement s = e.firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) {
                if (s.tagName() != QStringLiteral("shape"))
                    return fail(s, QStringLiteral("<shapes> holds only <shape>"));
                if (!readShape(s, d))
                    return false;
            }
        } else if (tag == QStringLiteral("sharedSheet") && !sharedSeen) {
            sharedSeen = true;
            if (!readSheet(e, d.shared, d))
                return false;
        } else if (tag == QStringLiteral("languageSheet") && !languageSeen) {
            languageSeen = true;
            if (!readSheet(e, d.language, d))
                return false;
        } else {
            return fail(e, QStringLiteral("<%1> is not expected here").arg(tag));
        }
    }
    // A component refers to a shared image by its name alone, without saying which sheet, so a
    // name must be unique across the two sheets together and not just within one.
    QSet<QString> names;
    for (const SheetSpec *sheet : {&d.shared, &d.language})
        for (const NamedImage &image : sheet->images) {
            if (names.contains(image.name))
                return fail(*top, QStringLiteral("two shared images \"%1\"").arg(image.name));
            names.insert(image.name);
        }
    return true;
}

// Reads a component, or with `part` set one of its parts. The name arrives checked for being
// non-empty; whether it is unique is for readForm to decide, which sees the whole form.
bool Reader::readComponent(const QDomElement &e, const QString &name, bool part, const Description &d,
                           ComponentSpec &c)
{
    QStringList known = kImageAttributes + kValueAttributes;
    // A part has neither a kind nor a label, and its "suffix" stands in for a name.
    known += part ? QStringList{QStringLiteral("suffix")}
                  : QStringList{QStringLiteral("name"), QStringLiteral("kind"), QStringLiteral("label")};
    if (!checkAttributes(e, known))
        return false;
    c.where = where(e);
    c.values.name = name;
    if (!part) {
        c.kind = e.attribute(QStringLiteral("kind"));
        // A missing kind reads as an empty string, which is not in the list, so "kind" is in
        // effect required for a component.
        if (!componentKinds().contains(c.kind))
            return fail(e, QStringLiteral("\"%1\" is no kind of control (%2)")
                               .arg(c.kind, componentKinds().join(QStringLiteral(", "))));
        c.label = e.attribute(QStringLiteral("label"));
    }
    // One value of the skin, read when given.
    auto value = [&](const QString &attribute, auto parse, auto &target) {
        // Without the attribute the target is left as it was, so the defaults of the skin's values
        // stay in force. That counts as success, and only a value that does not parse stops the
        // chain below.
        if (!e.hasAttribute(attribute))
            return true;
        const auto parsed = parse(e.attribute(attribute));
        if (!parsed)
            return fail(e, QStringLiteral("\"%1\" cannot be \"%2\"").arg(attribute, e.attribute(attribute)));
        target = *parsed;
        return true;
    };
    // These wrappers turn a number below 0 into "no value", so that it gets the same message as a
    // text that is no number.
    auto notNegative = [](const QString &text) {
        const std::optional<int> v = parseInt(text);
        return v && *v >= 0 ? v : std::nullopt;
    };
    auto radius = [](const QString &text) {
        const std::optional<double> v = parseNumber(text);
        return v && *v >= 0 ? v : std::nullopt;
    };
    auto colour = [&d](const QString &text) { return d.colour(text); };
    auto font = [&d](const QString &text) { return d.font(text); };
    SkinComponentInfo::Values &v = c.values;
    // The first value that fails ends the chain, so the message names that attribute and the later
    // ones are not looked at.
    if (!value(QStringLiteral("rect"), parseRect, v.componentRect) ||
        !value(QStringLiteral("orgRect"), parseRect, v.componentOrgRect) ||
        !value(QStringLiteral("roundLeft"), notNegative, v.roundLeft) ||
        !value(QStringLiteral("roundRight"), notNegative, v.roundRight) ||
        !value(QStringLiteral("circleRadius"), radius, v.circleRadius) ||
        !value(QStringLiteral("colour"), colour, v.fontColor) || !value(QStringLiteral("font"), font, v.textFont) ||
        !value(QStringLiteral("visible"), parseBool, v.isVisible))
        return false;

    // The presence of "shape" decides whether the component has an image drawn for it. An empty
    // "shape" still counts as drawn and then fails in readImage, as no shape has an empty name.
    const bool drawn = e.hasAttribute(QStringLiteral("shape"));
    c.sharedImage = e.attribute(QStringLiteral("image"));
    if (drawn && !c.sharedImage.isEmpty())
        return fail(e, QStringLiteral("a component has a \"shape\" or an \"image\", not both"));
    // Without a shape nothing would read these attributes, so they are refused rather than
    // dropped. "shape" itself is in the list but is skipped, though it cannot be present here.
    if (!drawn) {
        for (const QString &a : kImageAttributes + QStringList{QStringLiteral("imageSize")})
            if (a != QStringLiteral("shape") && e.hasAttribute(a))
                return fail(e, QStringLiteral("\"%1\" needs a \"shape\"").arg(a));
    }
    if (!c.sharedImage.isEmpty()) {
        // Both sheets are complete by now, because the style is read before any form. Only the
        // name is kept; the image is not copied.
        bool found = false;
        for (const SheetSpec *sheet : {&d.shared, &d.language})
            for (const NamedImage &image : sheet->images)
                found = found || image.name == c.sharedImage;
        if (!found)
            return fail(e, QStringLiteral("no shared image \"%1\"").arg(c.sharedImage));
    }
    if (drawn) {
        // The component's rectangle holds fractional numbers and is rounded to whole pixels: a
        // width of 79.6 gives an image 80 wide.
        const QSize rectSize = v.componentRect.size().toSize();
        std::optional<QSize> imageSize = size(e, QStringLiteral("imageSize"));
        // Tells a malformed "imageSize" from a missing one. Without this test a mistake in it
        // would go on and the size would be taken from "rect" instead.
        if (!imageSize && e.hasAttribute(QStringLiteral("imageSize")))
            return false;
        if (!imageSize && (rectSize.width() < 1 || rectSize.height() < 1))
            return fail(e, QStringLiteral("a drawn image needs \"imageSize\" or a \"rect\" to take its size from"));
        ImageSpec image;
        // A given "imageSize" wins over the size of the rectangle.
        if (!readImage(e, imageSize.value_or(rectSize), image, d))
            return false;
        c.image = image;
    }
    // Parts do not nest, so the recursion below goes one level deep and ends here.
    if (part) {
        if (!e.firstChildElement().isNull())
            return fail(e, QStringLiteral("a part holds nothing"));
        return true;
    }
    for (QDomElement p = e.firstChildElement(); !p.isNull(); p = p.nextSiblingElement()) {
        if (p.tagName() != QStringLiteral("part"))
            return fail(p, QStringLiteral("<%1> is not expected in a component").arg(p.tagName()));
        const QString suffix = p.attribute(QStringLiteral("suffix"));
        // The dash and at least one more character. It keeps a part's name different from that of
        // its component.
        if (!suffix.startsWith(QLatin1Char('-')) || suffix.size() < 2)
            return fail(p, QStringLiteral("a part needs a \"suffix\" such as \"-bt\""));
        ComponentSpec sub;
        // The component "volume" with the suffix "-bt" gives a part named "volume-bt".
        if (!readComponent(p, name + suffix, true, d, sub))
            return false;
        c.parts.push_back(sub);
    }
    return true;
}

// Reads one form and adds it to those already in the description. It is appended only after the
// last check, so the forms it is compared with are complete.
bool Reader::readForm(const QString &path, Description &d)
{
    const std::optional<QDomElement> top = load(path, QStringLiteral("form"));
    if (!top)
        return false;
    const QDomElement &e = *top;
    FormSpec form;
    form.where = where(e);
    form.name = required(e, QStringLiteral("name"));
    // Optional: a form without a sheet is allowed as long as none of its components or parts is
    // drawn, which is tested once they have been read.
    form.sheet.file = e.attribute(QStringLiteral("sheet"));
    form.sheet.imagetype = 1;
    if (form.name.isEmpty())
        return false;
    // The list holds the forms of earlier files and folders too, so an application's form can
    // neither replace a shared one nor draw into its sheet. Forms without a sheet do not collide
    // with each other.
    for (const FormSpec &other : d.forms) {
        if (other.name == form.name)
            return fail(e, QStringLiteral("a second form \"%1\"").arg(form.name));
        if (!form.sheet.file.isEmpty() && other.sheet.file == form.sheet.file)
            return fail(e, QStringLiteral("the sheet \"%1\" is the form \"%2\"'s").arg(form.sheet.file, other.name));
    }
    if (!form.sheet.file.isEmpty() &&
        (form.sheet.file.contains(QLatin1Char('/')) || !form.sheet.file.endsWith(QStringLiteral(".png")) ||
         form.sheet.file == kSharedSheet || form.sheet.file == kLanguageSheet))
        return fail(e, QStringLiteral("a form's \"sheet\" is a file name of its own ending in \".png\""));
    // This call also checks the form's attribute names, so it is needed even for a form that has
    // no sheet.
    if (!readSheetSize(e, {QStringLiteral("name"), QStringLiteral("sheet")}, form.sheet))
        return false;

    // Components and parts are entered in the same set. A component written as "volume-bt"
    // therefore collides with the "-bt" part of "volume", whichever of them comes first.
    QSet<QString> names;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.tagName() != QStringLiteral("component"))
            return fail(c, QStringLiteral("<%1> is not expected in a form").arg(c.tagName()));
        ComponentSpec component;
        const QString name = required(c, QStringLiteral("name"));
        if (name.isEmpty() || !readComponent(c, name, false, d, component))
            return false;
        // Points into `component` and its parts, so neither may be changed or moved while the loop
        // runs; the component is copied into the form only afterwards.
        std::vector<const ComponentSpec *> all{&component};
        for (const ComponentSpec &p : component.parts)
            all.push_back(&p);
        for (const ComponentSpec *entry : all) {
            if (names.contains(entry->values.name))
                return fail(c, QStringLiteral("a second component \"%1\"").arg(entry->values.name));
            names.insert(entry->values.name);
            if (entry->image && form.sheet.file.isEmpty())
                return fail(c, QStringLiteral("\"%1\" is drawn, but the form has no \"sheet\"").arg(entry->values.name));
        }
        form.components.push_back(component);
    }
    d.forms.push_back(form);
    return true;
}

// A file name of its own: no folder, no leading dot, the given extension.
bool plainFileName(const QString &name, const QString &extension)
{
    // The length test refuses a bare extension such as ".png". The comparison is by exact letters,
    // so "logo.PNG" does not pass for ".png".
    return name.size() > extension.size() && name.endsWith(extension) && !name.contains(QLatin1Char('/')) &&
           !name.startsWith(QLatin1Char('.'));
}

// Reads the entries of one dictionary and calls itself for the dictionaries inside it, so the
// result has the same nesting and order as the XML. Entries are appended as they are read, so
// after a failure the vector may be partly filled and is to be dropped.
bool Reader::readListEntries(const QDomElement &e, std::vector<ListEntry> &entries)
{
    // One set for each dictionary: a key may not appear twice in the same one, but may be used
    // again in a dictionary inside it.
    QSet<QString> keys;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        ListEntry entry;
        entry.key = required(c, QStringLiteral("key"));
        if (entry.key.isEmpty())
            return false;
        if (keys.contains(entry.key))
            return fail(c, QStringLiteral("a second key \"%1\"").arg(entry.key));
        keys.insert(entry.key);
        if (c.tagName() == QStringLiteral("string")) {
            if (!checkAttributes(c, {QStringLiteral("key"), QStringLiteral("value")}))
                return false;
            // The attribute must be there, but it may be empty, since an empty string is a valid
            // entry. That is why this asks hasAttribute() instead of using required().
            if (!c.hasAttribute(QStringLiteral("value")))
                return fail(c, QStringLiteral("<string> needs \"value\""));
            if (!c.firstChildElement().isNull())
                return fail(c, QStringLiteral("a string holds nothing"));
            entry.value = c.attribute(QStringLiteral("value"));
        } else if (c.tagName() == QStringLiteral("integer")) {
            if (!checkAttributes(c, {QStringLiteral("key"), QStringLiteral("value")}))
                return false;
            const std::optional<int> value = parseInt(c.attribute(QStringLiteral("value")));
            if (!value)
                return fail(c, QStringLiteral("<integer> needs a whole number as \"value\""));
            if (!c.firstChildElement().isNull())
                return fail(c, QStringLiteral("an integer holds nothing"));
            entry.integer = true;
            // Written anew from the parsed number and not copied from the attribute, so the value
            // holds plain digits, with a minus sign if negative.
            entry.value = QString::number(*value);
        } else if (c.tagName() == QStringLiteral("dict")) {
            if (!checkAttributes(c, {QStringLiteral("key")}))
                return false;
            // The flag is what marks a dictionary, because one without entries would otherwise
            // look the same as an empty string.
            entry.dictionary = true;
            if (!readListEntries(c, entry.entries))
                return false;
        } else {
            return fail(c, QStringLiteral("<%1> is no entry (string, integer, dict)").arg(c.tagName()));
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

// An image of its own: <image file size shape [state] [text]/>.
bool Reader::readLooseImage(const QDomElement &e, const QString &file, const Description &d, LooseImage &image)
{
    // Allows fewer attributes than readImage knows: "states", "imgLevel", "layout" and "button"
    // are refused here, so readImage leaves their defaults and the image covers a single state.
    if (!checkAttributes(e, {QStringLiteral("file"), QStringLiteral("size"), QStringLiteral("shape"),
                             QStringLiteral("state"), QStringLiteral("text")}))
        return false;
    // The caller has already read the name and looked for duplicates; what remains is its form, so
    // that the image stays directly in its folder.
    if (!plainFileName(file, QStringLiteral(".png")))
        return fail(e, QStringLiteral("an image's \"file\" is a name ending in \".png\""));
    const std::optional<QSize> imageSize = size(e, QStringLiteral("size"));
    // size() has left a message if the attribute is malformed, so one is added only when it is
    // missing.
    if (!imageSize)
        return e.hasAttribute(QStringLiteral("size")) ? false : fail(e, QStringLiteral("an image needs \"size\""));
    image.file = file;
    if (!readImage(e, *imageSize, image.image, d))
        return false;
    // Done after readImage, which has left the default "normal" in place; the named state replaces
    // it, so there is still exactly one.
    if (e.hasAttribute(QStringLiteral("state"))) {
        const QString state = e.attribute(QStringLiteral("state")).trimmed();
        if (state.isEmpty() || state.contains(QLatin1Char(' ')))
            return fail(e, QStringLiteral("\"state\" names one state"));
        image.image.states = {state};
    }
    return true;
}

// Reads the list into `images`, appending in file order. The description must already hold the
// shapes that the entries name.
bool Reader::readImageList(const QString &path, const Description &d, std::vector<LooseImage> &images)
{
    const std::optional<QDomElement> top = load(path, QStringLiteral("images"));
    if (!top || !checkAttributes(*top, {}))
        return false;
    // File names are unique within this one list; there is no comparison with the folders of a
    // skin description.
    QSet<QString> files;
    for (QDomElement c = top->firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.tagName() != QStringLiteral("image"))
            return fail(c, QStringLiteral("<%1> is not expected in an image list (image)").arg(c.tagName()));
        const QString file = required(c, QStringLiteral("file"));
        if (file.isEmpty())
            return false;
        if (files.contains(file))
            return fail(c, QStringLiteral("a second file \"%1\"").arg(file));
        files.insert(file);
        LooseImage image;
        if (!readLooseImage(c, file, d, image))
            return false;
        images.push_back(image);
    }
    return true;
}

// Reads one folder file with its images and property lists. The result is added as an entry of its
// own even when the path is already known, so whoever goes through d.folders may meet the same
// path more than once.
bool Reader::readFolder(const QString &path, Description &d)
{
    const std::optional<QDomElement> top = load(path, QStringLiteral("folder"));
    if (!top)
        return false;
    const QDomElement &e = *top;
    if (!checkAttributes(e, {QStringLiteral("path")}))
        return false;
    FolderSpec folder;
    folder.where = where(e);
    folder.path = required(e, QStringLiteral("path"));
    if (folder.path.isEmpty())
        return false;
    // Splitting keeps empty steps, so "/form", "form/" and "form//list" are refused along with "."
    // and "..". This also leaves one spelling for a path, which the comparison of paths below
    // relies on.
    const QStringList steps = folder.path.split(QLatin1Char('/'));
    for (const QString &step : steps)
        if (step.isEmpty() || step == QStringLiteral(".") || step == QStringLiteral(".."))
            return fail(e, QStringLiteral("a folder's \"path\" names folders inside the image folder"));
    // Several descriptions may fill one folder (the shared lists' and an
    // application's own pictures both go to "form"), but never one file twice.
    QSet<QString> files;
    for (const FolderSpec &other : d.folders) {
        if (other.path != folder.path)
            continue;
        for (const LooseImage &image : other.images)
            files.insert(image.file);
        for (const PropertyListSpec &list : other.lists)
            files.insert(list.file);
    }
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        // Read before the tag is known, because both kinds of entry need it. An unknown element
        // without a "file" is therefore reported for the missing attribute first.
        const QString file = required(c, QStringLiteral("file"));
        if (file.isEmpty())
            return false;
        if (files.contains(file))
            return fail(c, QStringLiteral("a second file \"%1\"").arg(file));
        files.insert(file);
        if (c.tagName() == QStringLiteral("image")) {
            LooseImage image;
            if (!readLooseImage(c, file, d, image))
                return false;
            folder.images.push_back(image);
        } else if (c.tagName() == QStringLiteral("propertyList")) {
            if (!checkAttributes(c, {QStringLiteral("file")}))
                return false;
            if (!plainFileName(file, QStringLiteral(".plist")))
                return fail(c, QStringLiteral("a property list's \"file\" is a name ending in \".plist\""));
            PropertyListSpec list{file, {}};
            if (!readListEntries(c, list.entries))
                return false;
            folder.lists.push_back(std::move(list));
        } else {
            return fail(c, QStringLiteral("<%1> is not expected in a folder (image, propertyList)").arg(c.tagName()));
        }
    }
    d.folders.push_back(std::move(folder));
    return true;
}

// Adds the shapes of one file to those of the style. They may use its palette and fonts, which
// have been read by then.
bool Reader::readShapes(const QString &path, Description &d)
{
    const std::optional<QDomElement> top = load(path, QStringLiteral("shapes"));
    if (!top || !checkAttributes(*top, {}))
        return false;
    for (QDomElement e = top->firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != QStringLiteral("shape"))
            return fail(e, QStringLiteral("<shapes> holds only <shape>"));
        if (!readShape(e, d))
            return false;
    }
    return true;
}

}  // namespace

QSize ImageSpec::area() const
{
    // For a 100 by 20 image in three states: side by side gives 300 by 20, stacked gives 100 by
    // 60. As a combo with a button of 18 it is 100 + 2 * 18 = 136 by 20, the whole normal state
    // and two more buttons.
    const int n = int(states.size());
    if (combo && imgLevel == 1)
        return {size.width() + (n - 1) * button, size.height()};
    return imgLevel == 1 ? QSize(size.width() * n, size.height()) : QSize(size.width(), size.height() * n);
}

std::optional<QColor> Description::colour(const QString &text) const
{
    // The palette comes first, so a name that also happens to read as hex digits means the
    // palette's colour. A text that is neither gives nullopt, which the reader uses as its check.
    const auto named = palette.constFind(text.trimmed());
    if (named != palette.cend())
        return *named;
    return skintext::parseColour(text);
}

std::optional<QFont> Description::font(const QString &text) const
{
    // Looked up in the same way as a colour: the style's own names first, then the text as a font
    // description.
    const auto named = fonts.constFind(text.trimmed());
    if (named != fonts.cend())
        return *named;
    return skintext::parseFont(text);
}

// The words are compared exactly, capitals included, and are listed in this order in the message
// for an unknown kind.
const QStringList &componentKinds()
{
    static const QStringList kinds{
        QStringLiteral("window"),      QStringLiteral("box"),         QStringLiteral("view"),
        QStringLiteral("imageView"),   QStringLiteral("videoView"),   QStringLiteral("button"),
        QStringLiteral("trimButton"),  QStringLiteral("textButton"),  QStringLiteral("checkBox"),
        QStringLiteral("tabButton"),   QStringLiteral("radioGroup"),  QStringLiteral("descriptionButton"),
        QStringLiteral("textField"),   QStringLiteral("scrollView"),  QStringLiteral("comboBox"),
        QStringLiteral("stepper"),     QStringLiteral("slider"),      QStringLiteral("progress"),
    };
    return kinds;
}

// Reads the style of `folder` first and then adds the contents of all folders to one description.
// It stops at the first problem and returns nothing, so a partly read description never gets out.
std::optional<Description> readDescription(const QString &folder, QString *error, const QStringList &furtherFolders)
{
    // A caller that passes no error string gets a local one in its place, so the code below can
    // write a message without testing for null.
    QString ignored;
    QString &message = error ? *error : ignored;
    // A text left from an earlier call would keep fail() from recording the new reason.
    message.clear();
    Reader reader(&message);
    Description d;
    if (!reader.readStyle(QDir(folder).filePath(kStyleFile), d))
        return std::nullopt;
    // Shapes first: a folder's forms and files may draw with them.
    using Read = bool (Reader::*)(const QString &, Description &);
    // The order matters within a folder, and the folders are gone through one after the other. A
    // further folder can thus draw with the shapes of those before it, but not the other way
    // round.
    const std::pair<QString, Read> parts[] = {
        {kShapesFolder, &Reader::readShapes}, {kFormsFolder, &Reader::readForm}, {kFoldersFolder, &Reader::readFolder}};
    for (const QString &from : QStringList{folder} + furtherFolders) {
        // A missing folder would otherwise just list no files and pass unnoticed. A missing
        // subfolder does pass that way, so a folder may hold, say, forms only.
        if (!QDir(from).exists()) {
            message = QStringLiteral("%1: no such description folder").arg(from);
            return std::nullopt;
        }
        for (const auto &[name, read] : parts) {
            const QDir files(QDir(from).filePath(name));
            // Sorted by name so that the order of forms and folders, and which of two duplicates
            // is reported, does not depend on the file system.
            for (const QString &file : files.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
                if (!(reader.*read)(files.filePath(file), d))
                    return std::nullopt;
        }
    }
    return d;
}

// Needs the style and its shapes only, so forms and folders of the description are neither read
// nor checked, and set.style has none. The style file must still be correct as a whole, its two
// sheets included.
std::optional<ImageSet> readImageSet(const QString &descriptionFolder, const QString &file, QString *error)
{
    QString ignored;
    QString &message = error ? *error : ignored;
    message.clear();
    Reader reader(&message);
    ImageSet set;
    if (!reader.readStyle(QDir(descriptionFolder).filePath(kStyleFile), set.style))
        return std::nullopt;
    // Read before the list, since each image in it is checked against the shapes known at that
    // time.
    const QDir shapes(QDir(descriptionFolder).filePath(kShapesFolder));
    for (const QString &name : shapes.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        if (!reader.readShapes(shapes.filePath(name), set.style))
            return std::nullopt;
    // The path is used as given and is not looked for inside the description folder.
    if (!reader.readImageList(file, set.style, set.images))
        return std::nullopt;
    return set;
}

}  // namespace skingen
