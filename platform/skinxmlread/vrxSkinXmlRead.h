#pragma once
// The skin reader: one skin description file (one style) read into entries
// that skinning asks for its forms' and components' values. The syntax is
// described in README.md beside this header.
//
// SkinFileInfo::initWithSkinXML reads a file; a file that is not in the
// syntax, larger than kMaxSkinFileBytes or with a document type declaration
// is logged (category "cutdesk.skin") and gives null, so a caller skips it.
// Entries are immutable once made and may be shared between threads; the
// reader is reentrant. The skin tools (generator, lint) write and check
// files through the same entries and value texts.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

// Bounds of what one file can make the reader do: far above any skin this
// suite ships (a few KB per form), far below what hurts. Elements cannot
// nest deeper than skin, form and component: anything else is refused where
// it starts.
constexpr qint64 kMaxSkinFileBytes = qint64(1) << 20;  // 1 MiB
constexpr double kMaxSkinCoordinate = 100000;          // points or pixels, either sign

// One component of a form: the values skinning reads for one control (or
// for a sub-entry named after a control, "<name>-head" and the like).
// Rectangles are top-left based: x to the right, y downwards.
class SkinComponentInfo {
public:
    // The values as written; what is absent keeps these defaults.
    struct Values {
        QString name;
        QRectF componentRect;     // frame in the window's content (or the form's window size)
        QRectF componentOrgRect;  // a second rectangle; its height sizes list rows and headers
        QRectF imageRect;         // area in a sprite sheet, from the sheet's top-left corner
        int imgLevel = 1;         // 1: states side by side; other: stacked
        int imagetype = 1;        // 1 form sheet, 2 language sheet, 3 shared sheet
        int roundLeft = 0;
        int roundRight = 0;
        double circleRadius = 0;
        std::optional<QColor> fontColor;
        std::optional<QFont> textFont;
        bool isVisible = true;
    };

    explicit SkinComponentInfo(Values values) : v_(std::move(values)) {}

    const QString &getName() const { return v_.name; }
    QRectF componentRect() const { return v_.componentRect; }
    QRectF componentOrgRect() const { return v_.componentOrgRect; }
    QRectF imageRect() const { return v_.imageRect; }
    int imgLevel() const { return v_.imgLevel; }
    int imagetype() const { return v_.imagetype; }
    int roundLeft() const { return v_.roundLeft; }
    int roundRight() const { return v_.roundRight; }
    double circleRadius() const { return v_.circleRadius; }
    // Null when the file gives none.
    const std::optional<QColor> &fontColor() const { return v_.fontColor; }
    const std::optional<QFont> &textFont() const { return v_.textFont; }
    bool isVisible() const { return v_.isVisible; }
    const Values &values() const { return v_; }

private:
    Values v_;
};
using SkinComponentInfoPtr = std::shared_ptr<const SkinComponentInfo>;

// One form (one window) of a style: its sprite sheet and its components.
class SkinFormInfo {
public:
    // Components keep their order; with two of one name the first is found.
    SkinFormInfo(QString name, QString imgName, std::vector<SkinComponentInfoPtr> components);

    const QString &getName() const { return name_; }
    // File name of the form's sprite sheet in the style's image folder ("" when none).
    const QString &getimgName() const { return imgName_; }
    // Null when the form has no component of that name.
    SkinComponentInfoPtr getComponentInfoByComponentName(const QString &name) const;
    const std::vector<SkinComponentInfoPtr> &components() const { return components_; }

private:
    QString name_;
    QString imgName_;
    std::vector<SkinComponentInfoPtr> components_;
    QHash<QString, qsizetype> index_;
};
using SkinFormInfoPtr = std::shared_ptr<const SkinFormInfo>;

// One skin description file: one style, found in the skin table by its key.
class SkinFileInfo {
public:
    SkinFileInfo(QString key, QString imagePath, std::vector<SkinFormInfoPtr> forms, QString path = {});

    // Reads the file at path. Null, with the reason logged and put in *error
    // when given, for a file that cannot be read or is not a skin file.
    static std::shared_ptr<const SkinFileInfo> initWithSkinXML(const QString &path, QString *error = nullptr);
    // The same from the text of a file; `source` names it in messages.
    static std::shared_ptr<const SkinFileInfo> fromXmlText(const QByteArray &text, const QString &source,
                                                          QString *error = nullptr);

    // The style's name (the entry's key in the skin table).
    const QString &getKey() const { return key_; }
    // Name of the style's image folder inside the skin folder.
    const QString &getImagePath() const { return imagePath_; }
    // Null when the style has no form of that name.
    SkinFormInfoPtr getFormInfoByFormName(const QString &name) const;
    const std::vector<SkinFormInfoPtr> &forms() const { return forms_; }
    // The file it was read from ("" when made in memory).
    const QString &path() const { return path_; }

private:
    QString key_;
    QString imagePath_;
    std::vector<SkinFormInfoPtr> forms_;
    QHash<QString, qsizetype> index_;
    QString path_;
};
using SkinFileInfoPtr = std::shared_ptr<const SkinFileInfo>;

// The file's text in the syntax: values equal to their defaults are left
// out. Reading it gives the same entries back.
QByteArray writeSkinXml(const SkinFileInfo &file);

// The texts of the values (README.md), for the skin tools' own files.
namespace skintext {
// "x, y, w, h": four finite numbers within kMaxSkinCoordinate, w and h not negative.
std::optional<QRectF> parseRect(QStringView text);
QString rectText(const QRectF &rect);
// "RRGGBB" or "AARRGGBB", hexadecimal digits.
std::optional<QColor> parseColour(QStringView text);
QString colourText(const QColor &colour);  // RRGGBB when opaque, else AARRGGBB
// "family, size" with optional ", bold" and ", italic"; size in points, above 0 and at most 1000.
std::optional<QFont> parseFont(QStringView text);
QString fontText(const QFont &font);
// A whole number within kMaxSkinCoordinate.
std::optional<int> parseInt(QStringView text);
// A finite number within kMaxSkinCoordinate.
std::optional<double> parseNumber(QStringView text);
QString numberText(double value);
// "true" or "false".
std::optional<bool> parseBool(QStringView text);
}  // namespace skintext
