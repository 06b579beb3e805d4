#pragma once
// Generating a skin from its description: each image painted from its
// shape in its states, packed into its sheet, and the skin file written with
// the areas where the images landed. Used by the skingen tool at build time
// and by tests; needs a QGuiApplication in the process (text is drawn with
// fonts). One thread at a time.
#include "SkinDescription.h"

#include <QImage>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace skingen {

// Space left between images in a sheet, so no cut bleeds into a neighbour.
constexpr int kSheetGap = 2;

// The shape of `image` in one state, at the image's size.
QImage paintState(const Description &d, const ImageSpec &image, const QString &state);
// The image's whole area in its sheet: its states where skinning cuts them.
QImage paintArea(const Description &d, const ImageSpec &image);

struct GeneratedSkin {
    SkinFileInfoPtr file;
    std::vector<std::pair<QString, QImage>> sheets;  // file name in the image folder, picture
    // Files of their own ("form/component/VRXTimeAxis_Bg.png" ...), by their
    // path in the image folder: PNG pictures and XML property lists.
    std::vector<std::pair<QString, QByteArray>> files;
};

// The XML property list of a root dictionary's entries.
QByteArray propertyListXml(const std::vector<ListEntry> &entries);

// The skin in memory; null, with the reason in *error, when an image does
// not fit a sheet of a given size or a combo box's rounding contradicts its
// image.
std::optional<GeneratedSkin> generateSkin(const Description &d, QString *error);

// The PNG files of an application's image set, by file name.
std::vector<std::pair<QString, QByteArray>> paintImageSet(const ImageSet &set);

// Writes each file (a path relative to `folder`) in one step, making the
// folders it needs. False, with the reason, on a write failure.
bool writeFiles(const std::vector<std::pair<QString, QByteArray>> &files, const QString &folder, QString *error);

// Writes "<folder>/<key>.xml" and the sheets into "<folder>/<image folder>/",
// each file replaced in one step. False, with the reason, on a write failure.
bool writeSkin(const GeneratedSkin &skin, const QString &folder, QString *error);

}  // namespace skingen
