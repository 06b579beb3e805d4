// Cutting a component's images out of the sprite sheets. Areas are top-left
// based, as the skin files give them; the table of kinds is in
// platform/skinxmlread/README.md.
#include "LoadSkinAction.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcSkinCut, "cutdesk.skin")
}  // namespace

QRect LoadSkinAction::cutArea(const QRect &imageRect, int imgLevel, int roundRight, int kind)
{
    const int x = imageRect.x(), y = imageRect.y(), w = imageRect.width(), h = imageRect.height();
    const int r = roundRight;
    if (w < 1 || h < 1)
        return {};
    const bool sideBySide = imgLevel == 1;
    QRect area;
    switch (kind) {
    case kNormal:
        area = imageRect;
        break;
    case kHover:
        // For a 30 by 12 image at (10, 20), hover is cut at (40, 20) side by side and at (10, 32)
        // stacked.
        area = sideBySide ? QRect(x + w, y, w, h) : QRect(x, y + h, w, h);
        break;
    case kPressed:
        area = sideBySide ? QRect(x + 2 * w, y, w, h) : QRect(x, y + 2 * h, w, h);
        break;
    case kComboBody:
        area = QRect(x, y, w - r, h);
        break;
    case kComboButton:
        area = QRect(x + w - r, y, r, h);
        break;
    case kComboButtonHover:
        // Side by side, button-only cells follow the whole combo; stacked, each state is a
        // full-width row. With x = 0, w = 100 and r = 20, hover starts at x = 100 or, one row
        // down, at x = 80.
        area = sideBySide ? QRect(x + w, y, r, h) : QRect(x + w - r, y + h, r, h);
        break;
    case kComboButtonPressed:
        area = sideBySide ? QRect(x + w + r, y, r, h) : QRect(x + w - r, y + 2 * h, r, h);
        break;
    default:
        return {};
    }
    // This also drops combo parts: r below 2 leaves no button, and r = w - 1 leaves a body one
    // pixel wide.
    if (area.width() < 2 || area.height() < 2)
        return {};
    return area;
}

QImage LoadSkinAction::cutImage(const QImage &sheet, const QRect &area)
{
    if (area.width() < 1 || area.height() < 1)
        return {};
    // Checked before any allocation, since a copy takes memory for the whole area, even the part
    // beyond the sheet.
    if (area.width() > kMaxCutSide || area.height() > kMaxCutSide) {
        qCWarning(lcSkinCut) << "refused to cut an image of" << area.width() << "x" << area.height() << "pixels";
        return {};
    }
    if (sheet.isNull()) {
        // A missing sheet still gives a non-null image of the asked size, unlike the refusals
        // above.
        QImage empty(area.size(), QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }
    // What lies beyond the sheet comes out as zero: transparent.
    if (sheet.format() == QImage::Format_ARGB32_Premultiplied)
        return sheet.copy(area);
    // Converting comes before copying because zero means transparent only in a format with alpha;
    // in a 32-bit RGB sheet it would be black.
    return sheet.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(area);
}

QImage LoadSkinAction::getFormImageByInfo(const SkinComponentInfo *info, int imageType, bool)
{
    if (!info)
        return {};
    const QImage *sheet = nullptr;
    switch (info->imagetype()) {
    case 1:
        sheet = &UISkinAction::mainImage;
        break;
    case 2:
        sheet = &UISkinAction::langImage;
        break;
    case 3:
        sheet = &UISkinAction::publicImage;
        break;
    default:
        return {};
    }
    // frameOf rounds and clamps the rectangle first, so sums such as x + 2 * w start from bounded
    // whole numbers.
    const QRect area = cutArea(frameOf(info->imageRect()), info->imgLevel(), info->roundRight(), imageType);
    return area.isEmpty() ? QImage() : cutImage(*sheet, area);
}
