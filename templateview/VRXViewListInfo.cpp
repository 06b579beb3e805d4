/*
 * Loads a skin descriptor, a property list file, into the fields that lay out and paint a grid
 * list. initInfo records the file's folder, reads the dictionary and takes each value through
 * Keys, which applies the rules for missing keys. Images are loaded at once through getImage,
 * relative to the recorded folder, so the folder must be set before the first image key is read.
 * Rectangles and sizes stay as text until a caller converts them with rectOf or sizeOf, as the
 * list does with dragSize when a drag starts.
 */
#include "VRXViewListInfo.h"

#include "PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QVariantMap>

#include <array>

namespace {

constexpr int kDefaultFontSize = 9;
// pathLineWidth at 0 or less, and the number and title sizes at 8 or less.
constexpr int kDefaultLineWidth = 2;
constexpr int kSmallestTextSize = 8;

// One descriptor's dictionary with the reading rules of its keys.
class Keys {
public:
    // Keeps references only, so the map and the descriptor must outlive this object; in initInfo
    // all of them last until the function returns.
    Keys(const QVariantMap &map, const VRXViewListInfo &info) : map_(map), info_(info) {}

    bool has(const char *key) const { return map_.contains(QLatin1String(key)); }
    // A text, null when missing.
    QString text(const char *key) const
    {
        const QVariant v = map_.value(QLatin1String(key));
        return v.isValid() ? v.toString() : QString();
    }
    // A text only when present: `field` is left as it was otherwise.
    void textIfPresent(const char *key, QString &field) const
    {
        // Differs from assigning text(key), which clears the field when the key is missing.
        if (has(key))
            field = text(key);
    }
    QImage image(const char *key) const { return info_.getImage(text(key)); }
    // A button's keys, read only when `gate` is present: its frame (unless
    // null) and its normal, move and pressed images.
    void buttonIfPresent(const char *gate, QString *frame, const std::array<const char *, 3> &imageKeys,
                         const std::array<QImage *, 3> &images) const
    {
        // Without the gate key, the frame and all three images keep their values, even if the
        // image keys are there. With it, all three are overwritten, and a missing image key gives
        // a null image.
        if (!has(gate))
            return;
        if (frame)
            *frame = text(gate);
        // Names and targets are paired by position, so both arrays must keep the same order.
        for (size_t i = 0; i < images.size(); ++i)
            *images[i] = image(imageKeys[i]);
    }
    QColor colour(const char *key) const { return VRXViewListInfo::getColor(text(key)); }
    std::int32_t integer(const char *key) const { return propertylist::integerValue(map_.value(QLatin1String(key))); }

private:
    const QVariantMap &map_;
    const VRXViewListInfo &info_;
};

}  // namespace

VRXViewListInfo::VRXViewListInfo() = default;

// Empty or unreadable text gives an invalid QColor, so a caller can tell "no colour" from black
// with isValid().
QColor VRXViewListInfo::getColor(const QString &text)
{
    if (text.isEmpty())
        return {};
    return propertylist::colorFromHexString(text).value_or(QColor());
}

QImage VRXViewListInfo::getImage(const QString &name) const
{
    // With no folder recorded, the joined path would start at the file system's root, so nothing
    // is looked up before initInfo has set it.
    if (name.isEmpty() || resourcePath.isEmpty())
        return {};
    // A skin names images beside its descriptor: a name that climbs out of
    // the folder, or an absolute one, names nothing.
    const QString path = QDir::cleanPath(resourcePath + QLatin1Char('/') + name);
    // The closing slash makes the prefix test stop at a whole folder name: from "/skins/blue", the
    // name "../blue2/a.png" cleans to "/skins/blue2/a.png", which would pass without it.
    const QString folder = QDir::cleanPath(resourcePath) + QLatin1Char('/');
    if (!path.startsWith(folder) || !QFileInfo(path).isFile())
        return {};
    // A file that cannot be decoded gives a null image, the same result as a missing one.
    QImageReader reader(path);
    return reader.read();
}

QRectF VRXViewListInfo::rectOf(const QString &text)
{
    return propertylist::rectFromString(text).value_or(QRectF());
}

// Unreadable text gives a default QSizeF, whose sides are -1 and not 0, so callers should test for
// sides above 0.
QSizeF VRXViewListInfo::sizeOf(const QString &text)
{
    return propertylist::sizeFromString(text).value_or(QSizeF());
}

// Replaces only 0 and negative sizes: 5 stays 5, while initInfo raises a number or title size of 5
// to 9.
int VRXViewListInfo::fontSizeOr9(int size)
{
    return size > 0 ? size : kDefaultFontSize;
}

// Returns false only for an empty path or one that is no file, before any field is touched. When
// the object is loaded a second time, fields read "if present" keep their earlier values, while
// the others are assigned anew.
bool VRXViewListInfo::initInfo(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    resourcePath = QFileInfo(path).absolutePath();
    const propertylist::ReadResult read = propertylist::readFile(path);
    // A failed read or a root that is no dictionary becomes an empty map; loading then goes on as
    // if every key were missing, and the result is still true.
    const QVariantMap map = read.ok() ? read.value.toMap() : QVariantMap();
    const Keys k(map, *this);

    k.textIfPresent("templateNameRect", templateNameRect);
    templateNameColor = k.colour("templateNameColor");
    templateNameFontSize = k.integer("templateNameFontSize");  // no lower bound
    k.textIfPresent("buttonViewFrame", buttonViewFrame);
    k.textIfPresent("buttonToolTip", buttonToolTip);
    buttonViewImage = k.image("buttonViewImage");
    buttonViewMoveImage = k.image("buttonViewMoveImage");
    buttonViewHightImage = k.image("buttonViewHightImage");
    buttonViewImage2 = k.image("buttonViewImage2");
    buttonViewMoveImage2 = k.image("buttonViewMoveImage2");
    buttonViewHightImage2 = k.image("buttonViewHightImage2");
    buttonViewImage3 = k.image("buttonViewImage3");
    buttonViewMoveImage3 = k.image("buttonViewMoveImage3");
    buttonViewHightImage3 = k.image("buttonViewHightImage3");
    imageItemViewFrame = k.text("imageItemViewFrame");
    k.buttonIfPresent("buttonFrame", &buttonFrame, {"buttonImage", "buttonMoveImage", "buttonHightImage"},
                      {&buttonImage, &buttonMoveImage, &buttonHightImage});
    k.textIfPresent("nextButtonFrame", nextButtonFrame);
    // The move-down images hang on the first of them, not on the frame.
    k.buttonIfPresent("nextButtonImage", nullptr,
                      {"nextButtonImage", "nextButtonMoveImage", "nextButtonHightImage"},
                      {&nextButtonImage, &nextButtonMoveImage, &nextButtonHightImage});
    k.buttonIfPresent("preButtonFrame", &preButtonFrame, {"preButtonImage", "preButtonMoveImage", "preButtonHightImage"},
                      {&preButtonImage, &preButtonMoveImage, &preButtonHightImage});
    k.buttonIfPresent("deleteButtonFrame", &deleteButtonFrame,
                      {"deleteButtonImage", "deleteButtonMoveImage", "deleteButtonHightImage"},
                      {&deleteButtonImage, &deleteButtonMoveImage, &deleteButtonHightImage});
    templateBackColor = k.colour("templateBackColor");
    videoScrollViewBackColor = k.colour("videoScrollViewBackColor");
    itemViewRadius = k.integer("itemViewRadius");
    pathLineWidth = k.integer("pathLineWidth");
    if (pathLineWidth <= 0)
        pathLineWidth = kDefaultLineWidth;
    // Read only when present, so a missing key keeps the field's value while a written 0 replaces
    // it.
    if (k.has("isShowPath"))
        isShowPath = k.integer("isShowPath");
    k.textIfPresent("fameImageRect", fameImageRect);
    frameImage = k.image("frameImage");
    frameMoveImage = k.image("frameMoveImage");
    frameHightImage = k.image("frameHightImage");
    bgImage = k.image("bgImage");
    viewNumFrame = k.text("viewNumFrame");
    viewNumFontSize = k.integer("viewNumFontSize");
    // The limit itself is replaced too: 8 becomes 9, while 9 and 12 stay. The title size below
    // follows the same rule.
    if (viewNumFontSize <= kSmallestTextSize)
        viewNumFontSize = kDefaultFontSize;
    viewNumColor = k.colour("viewNumColor");
    viewTitleFrame = k.text("viewTitleFrame");
    viewTitleFontSize = k.integer("viewTitleFontSize");
    if (viewTitleFontSize <= kSmallestTextSize)
        viewTitleFontSize = kDefaultFontSize;
    viewTitleColor = k.colour("viewTitleColor");
    isCanDrag = k.integer("isCanDrag");
    notDelete = k.integer("notDelete");
    isViewDataHeigth = k.integer("isViewDataHeigth");
    // Kept as text; when it is missing or unreadable, the list drags a picture of the cell's own
    // size.
    dragSize = k.text("dragSize");
    return true;
}
