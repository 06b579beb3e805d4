/*
 * Copies a caption and moves it to and from a keyed archive. The copy constructor, the encoder and
 * the decoder each list the fields by hand, so a new field has to be added to all three. None of
 * them touches the link to the timeline record: a copied or freshly decoded caption has none until
 * someone sets it.
 */
#include "TextInfo.h"

using keyedarchive::Decoder;
using keyedarchive::Encoder;

// A field missing from this list would silently keep its header default in the copy. The engine
// caption id is carried over, so source and copy hold the same instanceID until one is given
// another.
TextInfo::TextInfo(const TextInfo &o, CopyTag)
    : image(o.image),
      imageName(o.imageName),
      path(o.path),
      fontSize(o.fontSize),
      font(o.font),
      color(o.color),
      alignment(o.alignment),
      context(o.context),
      direction(o.direction),
      effectID(o.effectID),
      instanceID(o.instanceID),
      fontStyle(o.fontStyle),
      bStype(o.bStype),
      iStype(o.iStype),
      underlineStype(o.underlineStype),
      strikeOut(o.strikeOut),
      postion(o.postion)
{
}

std::shared_ptr<TextInfo> TextInfo::copy() const
{
    // The constructor is private, which make_shared cannot reach, hence the plain new.
    return std::shared_ptr<TextInfo>(new TextInfo(*this, CopyTag{}));
}

void TextInfo::encodeWithCoder(Encoder &c) const
{
    c.encodeImage("image", image);
    c.encodeString("imageName", imageName);
    c.encodeString("path", path);
    c.encodeInt32("fontSize", fontSize);
    c.encodeFont("font", font);
    c.encodeColor("color", color);
    c.encodeInt32("alignment", alignment);
    c.encodeString("context", context);
    c.encodeInt32("direction", direction);
    c.encodeInt32("effectID", effectID);
    c.encodeInt32("instanceID", instanceID);
    // The sum is stored beside its four parts and neither method recomputes it, so code that
    // changes a part must keep fontStyle in step.
    c.encodeInt32("fontStyle", fontStyle);
    c.encodeInt32("bStype", bStype);
    c.encodeInt32("iStype", iStype);
    c.encodeInt32("underlineStype", underlineStype);
    c.encodeInt32("strikeOut", strikeOut);
    c.encodeInt32("postion", postion);
}

void TextInfo::initWithCoder(Decoder &c)
{
    image = c.decodeImage("image");
    imageName = c.decodeString("imageName");
    path = c.decodeString("path");
    fontSize = c.decodeInt32("fontSize");
    // The font is optional, so it can be empty after a read even though a new caption starts with
    // one.
    font = c.decodeFont("font");
    color = c.decodeColor("color");
    alignment = c.decodeInt32("alignment");
    context = c.decodeString("context");
    direction = c.decodeInt32("direction");
    effectID = c.decodeInt32("effectID");
    instanceID = c.decodeInt32("instanceID");
    fontStyle = c.decodeInt32("fontStyle");
    bStype = c.decodeInt32("bStype");
    iStype = c.decodeInt32("iStype");
    underlineStype = c.decodeInt32("underlineStype");
    strikeOut = c.decodeInt32("strikeOut");
    // Read unchecked; the default 11 stands for column 1, row 1 (1 x 10 + 1).
    postion = c.decodeInt32("postion");
}
