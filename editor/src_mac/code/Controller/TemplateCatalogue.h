#pragma once
// The template catalogues shipped in the application's resources: one
// "Config.xml" per folder (Template/EffectTemplate, Template/TransitionTemplate,
// Template/TextTemplate) whose root element's direct "item" children are the
// templates, in document order:
//
//   <templates>
//     <item id="90000" title="Slide top to bottom" image="90000.png" video="90000.mp4"/>
//   </templates>
//
// Attributes: "id" (read like a C integer prefix: "12x" is 12, "x" is 0),
// "title", "image" (the cell picture, relative to the folder) and, for
// transitions, "video" (the 2 s sample clip, relative to the folder); a
// missing attribute reads as "". An item is taken only when its id is above
// 0 and its picture file can be read; a picture that is read but does not
// decode still gives an entry, with a null picture. A missing, unreadable or
// malformed file gives no entries; nothing is reported.
//
// MainFormAction builds the list records (EffectInfo, TransitionInfo,
// TextInfo) from these entries. Main thread or any one thread at a time.
#include <QImage>
#include <QString>

#include <vector>

namespace templatecatalogue {

// The three catalogue folders, relative to the resource folder.
inline const QString kEffectFolder = QStringLiteral("Template/EffectTemplate");
inline const QString kTransitionFolder = QStringLiteral("Template/TransitionTemplate");
inline const QString kTextFolder = QStringLiteral("Template/TextTemplate");
inline const QString kFileName = QStringLiteral("Config.xml");

struct Entry {
    int32_t id = 0;
    QString title;
    QString image;      // the "image" attribute as written
    QString imagePath;  // folder + "/" + image
    QString videoPath;  // folder + "/" + video ("folder/" when there is none)
    QImage picture;     // null when the file does not decode
};

// The taken entries of `folder`/Config.xml, in document order.
std::vector<Entry> read(const QString &folder);

// The id as the catalogue reads it: an optional sign and the leading digits
// after white space, clamped to 32 bits; 0 when there are none.
int32_t readId(const QString &text);

}  // namespace templatecatalogue
