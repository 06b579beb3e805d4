/*
 * Writes a skin file object as indented XML in the skin, form, component nesting that the parser
 * expects. Values equal to what a missing attribute stands for are left out; the others are
 * formatted by the skintext functions. writeSkinXml() opens and closes the skin and its forms, and
 * writeComponent() adds one childless element inside the form that is open.
 */
#include "vrxSkinXmlRead.h"

#include <QXmlStreamWriter>

namespace {

void writeComponent(QXmlStreamWriter &xml, const SkinComponentInfo &component)
{
    using namespace skintext;
    const SkinComponentInfo::Values &v = component.values();
    // The parser starts from default Values too, so an omitted number or flag reads back
    // unchanged.
    const SkinComponentInfo::Values defaults;
    xml.writeEmptyElement(QStringLiteral("component"));
    xml.writeAttribute(QStringLiteral("name"), v.name);
    auto rect = [&](const QString &name, const QRectF &value) {
        if (value != QRectF())
            xml.writeAttribute(name, rectText(value));
    };
    // Whole numbers pass through here as double, which holds a 32-bit int exactly; their ten
    // digits at most fit the twelve of numberText, so no exponent appears.
    auto number = [&](const QString &name, double value, double absent) {
        if (value != absent)
            xml.writeAttribute(name, numberText(value));
    };
    rect(QStringLiteral("componentRect"), v.componentRect);
    rect(QStringLiteral("componentOrgRect"), v.componentOrgRect);
    rect(QStringLiteral("imageRect"), v.imageRect);
    number(QStringLiteral("imgLevel"), v.imgLevel, defaults.imgLevel);
    number(QStringLiteral("imagetype"), v.imagetype, defaults.imagetype);
    number(QStringLiteral("roundLeft"), v.roundLeft, defaults.roundLeft);
    number(QStringLiteral("roundRight"), v.roundRight, defaults.roundRight);
    number(QStringLiteral("circleRadius"), v.circleRadius, defaults.circleRadius);
    if (v.fontColor)
        xml.writeAttribute(QStringLiteral("fontColor"), colourText(*v.fontColor));
    if (v.textFont)
        xml.writeAttribute(QStringLiteral("textFont"), fontText(*v.textFont));
    if (v.isVisible != defaults.isVisible)
        xml.writeAttribute(QStringLiteral("isVisible"), v.isVisible ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace

QByteArray writeSkinXml(const SkinFileInfo &file)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    // The added line breaks and indents are whitespace, which the parser passes over.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("skin"));
    xml.writeAttribute(QStringLiteral("key"), file.getKey());
    xml.writeAttribute(QStringLiteral("imagePath"), file.getImagePath());
    for (const SkinFormInfoPtr &form : file.forms()) {
        xml.writeStartElement(QStringLiteral("form"));
        xml.writeAttribute(QStringLiteral("name"), form->getName());
        if (!form->getimgName().isEmpty())
            xml.writeAttribute(QStringLiteral("imgName"), form->getimgName());
        for (const SkinComponentInfoPtr &component : form->components())
            writeComponent(xml, *component);
        xml.writeEndElement();
    }
    // Closes skin: each form was closed inside the loop, and a component, written as an empty
    // element, needs no end.
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}
