/*
 * Copies a picture entry and carries it to and from a keyed archive, using the same key strings in
 * both directions.
 */
#include "ImageInfo.h"

#include "VideoInfo.h"

// The copy constructor is deleted, so the fields are set one by one; a field added to the class
// needs its own line here.
std::shared_ptr<ImageInfo> ImageInfo::copy() const
{
    auto c = std::make_shared<ImageInfo>();
    c->imageName = imageName;
    c->path = path;
    c->pathBM = pathBM;
    // QImage copies share their pixels until one of them is changed.
    c->image = image;
    c->image2 = image2;
    return c;
}

void ImageInfo::encodeWithCoder(keyedarchive::Encoder &c) const
{
    c.encodeString("imageName", imageName);
    c.encodeString("path", path);
    c.encodeData("pathBM", pathBM);
    c.encodeObject("nodeInfo", nodeInfo.get());
    c.encodeImage("image", image);
    c.encodeImage("image2", image2);
}

void ImageInfo::initWithCoder(keyedarchive::Decoder &c)
{
    imageName = c.decodeString("imageName");
    path = c.decodeString("path");
    pathBM = c.decodeData("pathBM");
    nodeInfo = c.decodeObjectOfClass<VideoInfo>("nodeInfo");
    image = c.decodeImage("image");
    image2 = c.decodeImage("image2");
}
