// Packing painted images into sheets and writing the skin.
#include "SkinGenerator.h"

#include "AtomicFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QXmlStreamWriter>

namespace skingen {

namespace {

// A sheet without a size of its own grows in rows this wide (or as wide as
// its widest image).
constexpr int kOpenSheetWidth = 1024;

// Places images in rows, left to right, in the order they come.
class SheetPacker {
public:
    // An invalid size marks an open sheet, which grows with its images; a valid one is a hard
    // limit that place() checks.
    explicit SheetPacker(const SheetSpec &sheet) : fixed_(sheet.size), file_(sheet.file) {}

    // On an open sheet, a 600 x 50 image lands at (0, 0) and moves x_ to 602. A 500 x 30 one would
    // then end at 1102, past 1024, so it starts a new row at (0, 52), and used_ becomes 600 x 82.
    std::optional<QPoint> place(const QSize &area, QString *error)
    {
        const int rowWidth = fixed_.isValid() ? fixed_.width() : std::max(kOpenSheetWidth, area.width());
        // An image at the start of a row stays there even when too wide, since wrapping would gain
        // nothing. Ending exactly at the row width still fits, because the gap after an image is
        // not counted.
        if (x_ > 0 && x_ + area.width() > rowWidth) {
            x_ = 0;
            y_ += rowHeight_ + kSheetGap;
            rowHeight_ = 0;
        }
        const QPoint at(x_, y_);
        x_ += area.width() + kSheetGap;
        rowHeight_ = std::max(rowHeight_, area.height());
        // Measured from the image's own edges, so the gap after the last image neither enlarges an
        // open sheet nor overflows a fixed one.
        used_ = used_.expandedTo(QSize(at.x() + area.width(), at.y() + area.height()));
        if (fixed_.isValid() && (used_.width() > fixed_.width() || used_.height() > fixed_.height())) {
            *error = QStringLiteral("the images of \"%1\" need more than its %2 x %3 pixels")
                         .arg(file_)
                         .arg(fixed_.width())
                         .arg(fixed_.height());
            return std::nullopt;
        }
        return at;
    }

    // An open sheet without images still gets one pixel: a QImage of zero size is null and could
    // be neither painted nor saved.
    QSize size() const { return fixed_.isValid() ? fixed_ : used_.expandedTo(QSize(1, 1)); }

private:
    QSize fixed_;
    QString file_;
    // The left edge for the next image, the top of the current row and the tallest image in that
    // row so far.
    int x_ = 0, y_ = 0, rowHeight_ = 0;
    QSize used_{0, 0};
};

// A sheet being filled: its images and where each distinct one landed.
struct SheetWork {
    explicit SheetWork(const SheetSpec &s) : spec(s), packer(s) {}

    // Equal images share one place, so components that look alike add nothing to the sheet. The
    // search covers this sheet alone; the same image used in two forms is packed into both.
    // Painting waits until the packer has found room.
    std::optional<QPoint> add(const Description &d, const ImageSpec &image, QString *error)
    {
        for (const auto &[earlier, at] : placed)
            if (earlier == image)
                return at;
        const std::optional<QPoint> at = packer.place(image.area(), error);
        if (!at)
            return std::nullopt;
        placed.emplace_back(image, *at);
        pictures.emplace_back(*at, paintArea(d, image));
        return at;
    }

    // Painted only now because an open sheet's size is not known until its last image is placed.
    QImage picture() const
    {
        QImage sheet(packer.size(), QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::transparent);
        QPainter p(&sheet);
        // Copies the pixels with their alpha instead of blending them with what is below.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const auto &[at, picture] : pictures)
            p.drawImage(at, picture);
        p.end();
        return sheet.convertToFormat(QImage::Format_ARGB32);
    }

    // A reference, so the description must outlive this object; generateSkin keeps both within one
    // call.
    const SheetSpec &spec;
    SheetPacker packer;
    std::vector<std::pair<ImageSpec, QPoint>> placed;
    std::vector<std::pair<QPoint, QImage>> pictures;
};

// Where a named image of a shared sheet landed.
struct SharedPlace {
    ImageSpec image;
    QPoint at;
    int imagetype = 3;
};

// Gives the entry its image's area and cutting values.
bool setImageValues(SkinComponentInfo::Values &v, const ImageSpec &image, const QPoint &at, int imagetype,
                    const QString &where, QString *error)
{
    // The rectangle has the size of one state, although the packer reserved the larger area()
    // holding the states. A 20 x 10 image placed at (102, 0) gives the rectangle 102, 0, 20, 10.
    v.imageRect = QRectF(QPointF(at), QSizeF(image.size));
    v.imgLevel = image.imgLevel;
    v.imagetype = imagetype;
    if (image.combo) {
        // Zero counts as not given and takes the button width. With a button of 18, a roundRight
        // of 0 becomes 18, 18 passes and 12 is refused.
        if (v.roundRight != 0 && v.roundRight != image.button) {
            *error = QStringLiteral("%1: \"roundRight\" of a combo box is its image's button width, %2")
                         .arg(where)
                         .arg(image.button);
            return false;
        }
        v.roundRight = image.button;
    }
    return true;
}

// Needs a non-null error; the public functions see to that by passing their local message when the
// caller gave none.
bool writeFile(const QString &path, const QByteArray &data, QString *error)
{
    if (atomicfile::writeAll(path, data))
        return true;
    *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

// A null picture leaves the array empty, which writeSkin treats as a failure.
QByteArray pngOf(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// Calls itself for nested dictionaries. The key must directly precede its value, as a property
// list pairs them by order alone. The dictionary flag is looked at first, so it wins over the
// integer flag.
void writeEntries(QXmlStreamWriter &xml, const std::vector<ListEntry> &entries)
{
    xml.writeStartElement(QStringLiteral("dict"));
    for (const ListEntry &entry : entries) {
        xml.writeTextElement(QStringLiteral("key"), entry.key);
        if (entry.dictionary)
            writeEntries(xml, entry.entries);
        else
            xml.writeTextElement(entry.integer ? QStringLiteral("integer") : QStringLiteral("string"), entry.value);
    }
    xml.writeEndElement();
}

}  // namespace

QByteArray propertyListXml(const std::vector<ListEntry> &entries)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // The document type has to stand between the XML declaration and the root element.
    xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writeEntries(xml, entries);
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

std::vector<std::pair<QString, QByteArray>> paintImageSet(const ImageSet &set)
{
    std::vector<std::pair<QString, QByteArray>> files;
    // A loose image shows its first state only, so its list of states must not be empty.
    for (const LooseImage &image : set.images)
        files.emplace_back(image.file, pngOf(paintState(set.style, image.image, image.image.states.front())));
    return files;
}

bool writeFiles(const std::vector<std::pair<QString, QByteArray>> &files, const QString &folder, QString *error)
{
    QString ignored;
    QString &message = error ? *error : ignored;
    // Stops at the first failure; files written before it stay in place.
    for (const auto &[file, data] : files) {
        const QString path = QDir(folder).filePath(file);
        // The file name may itself hold folders, so the parent of the full path is made, not just
        // the target folder. mkpath also succeeds when the folder exists.
        if (!QDir().mkpath(QFileInfo(path).path())) {
            message = QStringLiteral("cannot make %1").arg(QFileInfo(path).path());
            return false;
        }
        if (!writeFile(path, data, &message))
            return false;
    }
    return true;
}

// Works in a fixed order: the shared and language sheets are packed first, because components
// refer to their images by name and need the places. Then each form packs its own sheet while its
// entries are built, and pictures are painted once all packing has succeeded.
std::optional<GeneratedSkin> generateSkin(const Description &d, QString *error)
{
    QString ignored;
    QString &message = error ? *error : ignored;
    message.clear();

    SheetWork shared(d.shared), language(d.language);
    QHash<QString, SharedPlace> named;
    for (SheetWork *work : {&shared, &language})
        for (const NamedImage &image : work->spec.images) {
            const std::optional<QPoint> at = work->add(d, image.image, &message);
            if (!at)
                return std::nullopt;
            // A later insert replaces an earlier one, so a name present in both sheets ends up
            // with its place in the language sheet.
            named.insert(image.name, {image.image, *at, work->spec.imagetype});
        }

    GeneratedSkin skin;
    std::vector<SkinFormInfoPtr> forms;
    // Kept beyond the loop, since the form sheets are painted after the last form is packed.
    std::vector<std::unique_ptr<SheetWork>> formSheets;
    for (const FormSpec &form : d.forms) {
        formSheets.push_back(std::make_unique<SheetWork>(form.sheet));
        SheetWork &sheet = *formSheets.back();
        std::vector<SkinComponentInfoPtr> entries;
        // An image of the component's own goes before a shared one; with neither, its values pass
        // through unchanged. The entry is appended only once its image values are set.
        auto add = [&](const ComponentSpec &c) {
            SkinComponentInfo::Values v = c.values;
            if (c.image) {
                const std::optional<QPoint> at = sheet.add(d, *c.image, &message);
                if (!at || !setImageValues(v, *c.image, *at, form.sheet.imagetype, c.where, &message))
                    return false;
            } else if (!c.sharedImage.isEmpty()) {
                const SharedPlace place = named.value(c.sharedImage);
                if (!setImageValues(v, place.image, place.at, place.imagetype, c.where, &message))
                    return false;
            }
            entries.push_back(std::make_shared<SkinComponentInfo>(v));
            return true;
        };
        // Parts become ordinary entries right behind their component, so the form's list is flat
        // and its order follows the description.
        for (const ComponentSpec &c : form.components) {
            if (!add(c))
                return std::nullopt;
            for (const ComponentSpec &part : c.parts)
                if (!add(part))
                    return std::nullopt;
        }
        forms.push_back(std::make_shared<SkinFormInfo>(form.name, form.sheet.file, std::move(entries)));
    }
    skin.file = std::make_shared<SkinFileInfo>(d.key, d.imagePath, std::move(forms));
    skin.sheets.emplace_back(d.shared.file, shared.picture());
    skin.sheets.emplace_back(d.language.file, language.picture());
    // A form that names no sheet file gets no picture of its own.
    for (const auto &sheet : formSheets)
        if (!sheet->spec.file.isEmpty())
            skin.sheets.emplace_back(sheet->spec.file, sheet->picture());
    // These images stay outside the sheets: the first state of each becomes a PNG, stored under
    // the folder's path within the image folder.
    for (const FolderSpec &folder : d.folders) {
        for (const LooseImage &image : folder.images)
            skin.files.emplace_back(folder.path + QLatin1Char('/') + image.file,
                                    pngOf(paintState(d, image.image, image.image.states.front())));
        for (const PropertyListSpec &list : folder.lists)
            skin.files.emplace_back(folder.path + QLatin1Char('/') + list.file, propertyListXml(list.entries));
    }
    return skin;
}

// Images go out before the skin file that refers to them, so a failure on the way leaves an
// existing skin file untouched, though some images may already be replaced.
bool writeSkin(const GeneratedSkin &skin, const QString &folder, QString *error)
{
    QString ignored;
    QString &message = error ? *error : ignored;
    const QDir images(QDir(folder).filePath(skin.file->getImagePath()));
    if (!QDir().mkpath(images.path())) {
        message = QStringLiteral("cannot make %1").arg(images.path());
        return false;
    }
    for (const auto &[file, picture] : skin.sheets) {
        const QByteArray png = pngOf(picture);
        if (png.isEmpty() || !writeFile(images.filePath(file), png, &message))
            return false;
    }
    if (!writeFiles(skin.files, images.path(), &message))
        return false;
    // The skin file last: the build takes its time as the skin's.
    const QByteArray text = writeSkinXml(*skin.file);
    // Reads the text back before it is written, so a skin that the reader refuses does not replace
    // the one on disk.
    if (!SkinFileInfo::fromXmlText(text, QStringLiteral("generated skin"), &message))
        return false;
    return writeFile(QDir(folder).filePath(skin.file->getKey() + QStringLiteral(".xml")), text, &message);
}

}  // namespace skingen
