#pragma once
// The readable description a skin is generated from (resources/skin/, see
// the README there): a style's palette, fonts and shapes, its shared and
// language sheets with their named images, and its forms with their
// components. Read by the skin generator; the form renderer reads the
// controls' kinds and texts from it. Used on one thread at a time.
#include "vrxSkinXmlRead.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace skingen {

// One drawing step of a shape. Attributes keep their texts; a value for one
// state is written "name.state" and wins over "name" in that state.
struct Layer {
    enum class Type { Rect, Ellipse, Text, Glyph };
    Type type = Type::Rect;
    QHash<QString, QString> attributes;
    QString where;  // file and line, for messages
};

struct Shape {
    QString name;
    std::vector<Layer> layers;
};

// An image drawn into a sheet: a shape at a size in one or more states.
// Its area in the sheet holds the states as skinning cuts them: side by
// side (imgLevel 1) or stacked (other levels); a combo box's image holds
// its whole normal state and, side by side, only the button (its right
// `button` pixels) of the others.
struct ImageSpec {
    QString shape;
    QSize size;
    QStringList states{QStringLiteral("normal")};
    int imgLevel = 1;
    bool combo = false;
    int button = 0;
    QString text;  // for text layers without a value of their own

    QSize area() const;
    bool operator==(const ImageSpec &) const = default;
};

// A control of a form, or a sub-entry of one (a part: "<control>-bt" ...).
struct ComponentSpec {
    QString kind;   // the control's kind ("button", "progress" ...); empty for a part
    QString label;  // the control's visible text, if any
    // The values written to the skin; imageRect and imagetype are filled in
    // when its image is placed.
    SkinComponentInfo::Values values;
    std::optional<ImageSpec> image;  // drawn into the form's sheet
    QString sharedImage;             // or a named image of the shared or language sheet
    std::vector<ComponentSpec> parts;
    QString where;
};

// A named image of the shared or the language sheet.
struct NamedImage {
    QString name;
    ImageSpec image;
};

struct SheetSpec {
    QString file;
    int imagetype = 1;
    QSize size;  // invalid: as large as its images need
    std::vector<NamedImage> images;
};

struct FormSpec {
    QString name;
    SheetSpec sheet;
    std::vector<ComponentSpec> components;
    QString where;
};

// A string, an integer, or a dictionary of entries, of a property list the
// skin ships.
struct ListEntry {
    QString key;
    QString value;                   // a string entry, or an integer's digits
    std::vector<ListEntry> entries;  // a dictionary entry
    bool dictionary = false;
    bool integer = false;
};

// A file of its own in a folder of the skin's image folder, not in a sheet:
// an image painted from a shape (in its first state, or in the one state a
// `state` attribute names), or an XML property list.
struct LooseImage {
    QString file;
    ImageSpec image;
};
struct PropertyListSpec {
    QString file;
    std::vector<ListEntry> entries;  // of the root dictionary
};
struct FolderSpec {
    QString path;  // relative to the image folder, "form/component"
    std::vector<LooseImage> images;
    std::vector<PropertyListSpec> lists;
    QString where;
};

struct Description {
    QString key;
    QString imagePath;
    QHash<QString, QColor> palette;
    QHash<QString, QFont> fonts;
    QHash<QString, Shape> shapes;
    SheetSpec shared;    // "publicImage.png", imagetype 3
    SheetSpec language;  // "I18n_en_us.png", imagetype 2
    std::vector<FormSpec> forms;
    std::vector<FolderSpec> folders;

    // A colour by palette name or as RRGGBB / AARRGGBB.
    std::optional<QColor> colour(const QString &text) const;
    // A font by name or as "family, size[, bold][, italic]".
    std::optional<QFont> font(const QString &text) const;
};

// Images of an application's own (its "Resources" folder), painted with the
// shapes of a skin description: an image list file whose top element
// <images> holds <image file size shape [state] [text]/> entries.
struct ImageSet {
    Description style;                // the style whose shapes paint them
    std::vector<LooseImage> images;
};

// The kinds of control a component may name.
const QStringList &componentKinds();

// Reads "style.xml", every "shapes/*.xml", "forms/*.xml" and
// "folders/*.xml" (each in name order) of the folder, then the shapes, forms
// and folders of each further folder (an application's own, beside the
// shared ones).
// Null, with the reason in *error, for anything the description's syntax
// does not know or that does not fit together (an unknown shape, colour,
// font, image or kind, two forms, components or shapes of one name).
std::optional<Description> readDescription(const QString &folder, QString *error,
                                           const QStringList &furtherFolders = {});

// Reads the style and the shapes (shapes/*.xml) of the description folder
// and the image list `file`.
// Null, with the reason in *error, as readDescription.
std::optional<ImageSet> readImageSet(const QString &descriptionFolder, const QString &file, QString *error);

}  // namespace skingen
