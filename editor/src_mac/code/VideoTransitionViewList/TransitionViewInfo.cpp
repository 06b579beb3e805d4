/*
 * Fills the storyboard's layout descriptor from one property list, in a single pass that either
 * completes or changes nothing. Every value goes through the descriptorvalues helpers, which
 * settle wrong types, missing files and bad colours, so this code adds only its own defaults and
 * minimums. Rectangles stay as text here and are not checked.
 */
#include "TransitionViewInfo.h"

#include "DescriptorValues.h"

#include <QFileInfo>

namespace {

using descriptorvalues::intFor;
using descriptorvalues::stringFor;

// A font size of 8 or less reads as 9.
int fontSize(const QVariantMap &d, const char *key)
{
    // An absent key counts as 0, so it also ends up as 9; a stored 8 gives 9 and a stored 10 stays
    // 10.
    const int size = intFor(d, key).value_or(0);
    return size <= 8 ? 9 : size;
}

}  // namespace

QImage TransitionViewInfo::getImage(const QString &name) const
{
    return descriptorvalues::imageInFolder(resourcePath, name);
}

QColor TransitionViewInfo::getColor(const QString &text)
{
    return descriptorvalues::colorFromString(text);
}

bool TransitionViewInfo::initInfo(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const std::optional<QVariantMap> read = descriptorvalues::readDictionary(path);
    if (!read)
        return false;
    const QVariantMap &d = *read;
    // Must be set before the first image is read, because getImage() builds its paths from
    // resourcePath. It is assigned only once the dictionary is known to be good, so a failed read
    // keeps the former folder.
    resourcePath = QFileInfo(path).path();
    auto image = [&](const char *key) { return getImage(stringFor(d, key)); };
    auto colour = [&](const char *key) { return getColor(stringFor(d, key)); };

    itemViewFrame = stringFor(d, "imageTransitionItemViewFrame");
    itemViewRadius = intFor(d, "itemViewRadius").value_or(0);
    pathLineWidth = intFor(d, "pathLineWidth").value_or(0);
    if (pathLineWidth < 1)
        pathLineWidth = 2;
    // An absent key keeps the value the field already has (1 in a new object), while a stored 0
    // does replace it.
    isShowPath = intFor(d, "isShowPath").value_or(isShowPath);
    fameImageRect = stringFor(d, "fameImageRect");
    frameImage = image("frameImage");
    frameMoveImage = image("frameMoveImage");
    frameHightImage = image("frameHightImage");
    bgImage = image("bgImage");
    viewNumFrame = stringFor(d, "viewNumFrame");
    viewNumFontSize = fontSize(d, "viewNumFontSize");
    viewNumColor = colour("viewNumColor");
    viewTitleFrame = stringFor(d, "viewTitleFrame");
    viewTitleFontSize = fontSize(d, "viewTitleFontSize");
    viewTitleColor = colour("viewTitleColor");
    isCanDrag = intFor(d, "isCanDrag").value_or(0);
    isViewDataHeigth = intFor(d, "isViewDataHeigth").value_or(0);
    videoViewRect = stringFor(d, "videoViewRect");
    transitionViewRect = stringFor(d, "transitionViewRect");
    return true;
}
