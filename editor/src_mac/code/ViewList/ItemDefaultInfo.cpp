/*
 * Loads a media list's layout descriptor: texts, colours, sizes and images, looked up key by key
 * in one property list. setResourcePath() has to come before initInfo(), because the folder serves
 * both to find the list and to load the images it names. After a successful read the fields are
 * plain data that the list and its cells consult.
 */
#include "ItemDefaultInfo.h"

#include "DescriptorValues.h"

namespace {

using descriptorvalues::intFor;
using descriptorvalues::stringFor;

}  // namespace

QImage ItemDefaultInfo::getImage(const QString &name) const
{
    return descriptorvalues::imageInFolder(resourcePath, name);
}

QColor ItemDefaultInfo::getColor(const QString &text)
{
    return descriptorvalues::colorFromString(text);
}

bool ItemDefaultInfo::initInfo(const QString &baseName)
{
    const std::optional<QVariantMap> read =
        descriptorvalues::readDictionary(QStringLiteral("%1/%2.plist").arg(resourcePath, baseName));
    // Returning before the first assignment is what leaves all fields as they were when the read
    // fails.
    if (!read)
        return false;
    const QVariantMap &d = *read;
    auto image = [&](const char *key) { return getImage(stringFor(d, key)); };
    auto colour = [&](const char *key) { return getColor(stringFor(d, key)); };
    // Builds the four keys of a button from its name: "button1" reads "button1Frame",
    // "button1Image", "button1MoveImage" and "button1HightImage". Each key is a temporary byte
    // array that lives until the end of the full expression, long enough for the lookup that uses
    // its constData(). The initialisers must keep the member order of ItemButtonSkin.
    auto button = [&](const QString &name) {
        auto key = [&](const char *suffix) { return (name + QLatin1String(suffix)).toLatin1(); };
        return ItemButtonSkin{stringFor(d, key("Frame").constData()), image(key("Image").constData()),
                              image(key("MoveImage").constData()), image(key("HightImage").constData())};
    };

    itemViewFrame = stringFor(d, "itemViewFrame");
    itemViewImage = image("itemViewImage");
    itemViewMoveImage = image("itemViewMoveImage");
    itemViewHightImage = image("itemViewHightImage");
    button1 = button(QStringLiteral("button1"));
    button2 = button(QStringLiteral("button2"));
    button3 = button(QStringLiteral("button3"));
    nextButton = button(QStringLiteral("nextButton"));
    preButton = button(QStringLiteral("preButton"));
    deleteButton = button(QStringLiteral("deleteButton"));
    addButton = button(QStringLiteral("addButton"));
    textFieldFrame1 = stringFor(d, "textFieldFrame1");
    textFieldFrame2 = stringFor(d, "textFieldFrame2");
    textFieldFrame3 = stringFor(d, "textFieldFrame3");
    textFieldFrame4 = stringFor(d, "textFieldFrame4");
    textColor = colour("textColor");
    textColor2 = colour("textColor2");
    textColor3 = colour("textColor3");
    textColor4 = colour("textColor4");
    bgColor = colour("bgColor");
    bgImage = image("bgImage");
    // An absent size is 0 and no minimum is applied, unlike the storyboard's font sizes, which are
    // raised to 9.
    textFontSize = intFor(d, "textFontSize").value_or(0);
    textFontSize2 = intFor(d, "textFontSize2").value_or(0);
    textFontSize3 = intFor(d, "textFontSize3").value_or(0);
    textFontSize4 = intFor(d, "textFontSize4").value_or(0);
    isExpandWidth = intFor(d, "isExpandWidth").value_or(0);
    // Here and for isShowPath an absent key keeps the field's present value, so a second read into
    // the same object would retain the earlier one; the other integers start again from 0.
    itemViewRadius = intFor(d, "itemViewRadius").value_or(itemViewRadius);
    pathLineWidth = intFor(d, "pathLineWidth").value_or(0);
    // An absent key, 0 and negative widths all become 2, while a stored 1 stays 1.
    if (pathLineWidth < 1)
        pathLineWidth = 2;
    isShowPath = intFor(d, "isShowPath").value_or(isShowPath);
    fameImageRect = stringFor(d, "fameImageRect");
    frameImage = image("frameImage");
    frameMoveImage = image("frameMoveImage");
    frameHightImage = image("frameHightImage");
    subButtonFrame = stringFor(d, "subButtonFrame");
    subButtonImage = image("subButtonImage");
    subButtonMoveImage = image("subButtonMoveImage");
    subButtonHightImage = image("subButtonHightImage");
    checkBoxFrame = stringFor(d, "checkBoxFrame");
    checkBoxImage = image("checkBoxImage");
    checkedBoxImage = image("checkedBoxImage");
    dragSize = stringFor(d, "dragSize");
    return true;
}
