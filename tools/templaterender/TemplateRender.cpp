/*
 * Builds three template folders by running each effect, transition and caption on generated
 * pictures. The three render functions share one path: make the folder, walk the module's table by
 * row, turn the id into a cell picture, save it, collect an Item, and write the catalogue from the
 * Items at the end. Transitions also go through writeClip, which encodes a short video. The first
 * failure stops a function with a message in `error`; pictures saved until then stay, but the
 * catalogue is not rewritten.
 */
#include "TemplateRender.h"

#include "FxBank.h"
#include "OutputFile.h"
#include "SubtitleTemplateList.h"
#include "blendbank/BlendBank.h"
#include "captionbank/CaptionBank.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <vector>

namespace templaterender {

namespace {

// One catalogue entry. image and video are bare file names such as "12.png", relative to the
// folder that holds the catalogue.
struct Item {
    int id;
    QString title;
    QString image;
    QString video;  // empty: none
};

// Frames are 32-bit, blue, green, red, alpha in memory, rows packed.
QImage frameOf(const QImage &image)
{
    // At four bytes a pixel QImage needs no padding at the end of a row, which is why the modules
    // and the encoder can take bits() with no stride.
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool makeFolder(const QString &folder, QString &error)
{
    // mkpath also succeeds when the folder is already there, so a repeated rendering passes.
    if (QDir().mkpath(folder))
        return true;
    error = QStringLiteral("cannot make the folder %1").arg(folder);
    return false;
}

bool savePicture(const QImage &picture, const QString &path, QString &error)
{
    if (picture.save(path, "PNG"))
        return true;
    error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

bool writeCatalogue(const QString &folder, const std::vector<Item> &items, QString &error)
{
    // QSaveFile writes to a temporary file and puts it in place at commit(). Until then an earlier
    // catalogue stays whole, and leaving without a commit discards the new one.
    QSaveFile file(folder + QStringLiteral("/Config.xml"));
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write %1").arg(file.fileName());
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("templates"));
    for (const Item &item : items) {
        xml.writeEmptyElement(QStringLiteral("item"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(item.id));
        xml.writeAttribute(QStringLiteral("title"), item.title);
        xml.writeAttribute(QStringLiteral("image"), item.image);
        if (!item.video.isEmpty())
            xml.writeAttribute(QStringLiteral("video"), item.video);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // Write errors met along the way also surface here, since commit() fails after any of them;
    // the XML calls above need no checks of their own.
    if (file.commit())
        return true;
    error = QStringLiteral("cannot write %1").arg(file.fileName());
    return false;
}

// A caption's cell: its moments through a 9 s life (3 s in, 3 s at rest,
// 3 s out for the animated ones) drawn over the sample picture, earlier
// moments fainter, so the cell shows how the caption moves: one still
// moment would be the same resting text for every caption.
bool captionCell(int id, QImage &cell)
{
    constexpr int64_t kLife = 9000000;
    constexpr int kMoments = 8;
    // Premultiplied alpha is the format the painter blends in and matches the layers drawn below;
    // the cell is turned back into a plain frame at the end.
    cell = samplePicture(kCellWidth, kCellHeight).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&cell);
    // Moments 1 to 7 of 8 are drawn, that is 1.125 s to 7.875 s in equal steps. The very start and
    // end of the life are left out.
    for (int moment = 1; moment < kMoments; ++moment) {
        SubtitleHandle caption = getSubtitleEffectById(id, kCellWidth, kCellHeight, kLife);
        if (caption == nullptr)
            return false;
        setSubtitleEffectText(caption, "Text");
        setSubtitleEffectFontSize(caption, 22);
        setSubtitleEffectFontStyle(caption, kSubtitleBold);
        setSubtitleEffectFontColor(caption, 0xFFFFFFFF);
        // A fading caption keeps the alpha of the moments before: each
        // moment plays its life from the start up to that moment.
        QImage layer(kCellWidth, kCellHeight, QImage::Format_ARGB32_Premultiplied);
        const int64_t at = kLife * moment / kMoments;
        int result = 0;
        // The step is 9000000 / 32 = 281250, four to a moment, so the last pass falls exactly on
        // `at`: moment 1 runs t = 0 to 1125000 in five calls. Changing kLife or kMoments should
        // keep these divisions exact, or the loop stops short of the moment.
        for (int64_t t = 0; t <= at && result == 0; t += kLife / (kMoments * 4)) {
            // Cleared before each call, so the layer ends up holding the last time step alone and
            // not a pile of all steps.
            layer.fill(Qt::transparent);
            result = SubtitleEffectProcess(caption, layer.bits(), t);
        }
        // Destroyed before the result is looked at, so a failed caption is released too.
        SubtitleEffectDestroy(caption);
        if (result != 0)
            return false;
        // Opacity climbs from 0.25 at moment 1 through 0.625 at moment 4 to 1 at moment 7. The
        // divisor needs kMoments above 2.
        painter.setOpacity(0.25 + 0.75 * (moment - 1) / (kMoments - 2));
        painter.drawImage(0, 0, layer);
    }
    // The painter must let go of the cell before the cell is replaced by its converted copy.
    painter.end();
    cell = frameOf(cell);
    return true;
}

// The frame of transition `id` at time t of `duration` between the two
// sample pictures; null when the module refuses the id.
QImage transitionFrame(TransitionHandle handle, const QImage &from, const QImage &to, int64_t t)
{
    // The module works inside the buffers it is given and its result is read from the first one.
    // Deep copies keep `from` and `to` unchanged for the next frame.
    QImage a = from.copy();
    QImage b = to.copy();
    if (TransitionProc(handle, a.bits(), b.bits(), t) != 0)
        return {};
    return a;
}

bool writeClip(int id, const QString &path, QString &error)
{
    // In microseconds: 1000000 * 20 / 10 = 2000000, two seconds.
    const int64_t duration = 1000000LL * kClipFrames / kClipFramesPerSecond;
    const QImage from = frameOf(samplePicture(kClipWidth, kClipHeight));
    const QImage to = frameOf(samplePicture(kClipWidth, kClipHeight, true));
    TransitionHandle handle = GetTransitionByID(id, kClipWidth, kClipHeight, duration);
    if (handle == nullptr) {
        error = QStringLiteral("transition %1 is refused by its module").arg(id);
        return false;
    }
    EncoderArgs args;
    args.output = QFile::encodeName(path).toStdString();
    args.format = "mp4";
    args.videoCodec = "mpeg4";
    args.videoBitRate = 400000;
    args.frameTimeNum = 1;
    args.frameTimeDen = kClipFramesPerSecond;
    args.width = kClipWidth;
    args.height = kClipHeight;
    args.noAudio = true;
    // The clip of an earlier rendering gives way: the encoder makes its file
    // new and never writes over one.
    QFile::remove(path);
    OutputFile output;
    std::string message;
    bool written = output.Open(args, message);
    for (int i = 0; written && i < kClipFrames; ++i) {
        // Dividing by kClipFrames - 1 puts frame 0 at time 0 and frame 19 at the full 2000000, so
        // the clip shows both ends of the transition. It needs at least two frames.
        const QImage frame = transitionFrame(handle, from, to, duration * i / (kClipFrames - 1));
        written = !frame.isNull() && output.video()->Write(frame.constBits(), message);
    }
    TransitionDestory(handle);
    // Finish runs only when all frames were written. Any earlier failure falls through to the
    // clean-up, which drops the output and removes the partial file.
    if (written && output.Finish(message))
        return true;
    output.Abandon();
    QFile::remove(path);
    error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromStdString(message));
    return false;
}

}  // namespace

QImage samplePicture(int width, int height, bool second)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, second ? QColor(250, 170, 60) : QColor(40, 110, 220));
    sky.setColorAt(1, second ? QColor(120, 30, 90) : QColor(170, 220, 250));
    // The gradient's opaque colours cover the whole image, whose pixels are uninitialised until
    // here.
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(second ? QColor(255, 240, 200) : QColor(255, 210, 40));
    painter.drawEllipse(QPointF(width * 0.72, height * 0.3), height * 0.16, height * 0.16);
    painter.setBrush(second ? QColor(60, 40, 80) : QColor(40, 140, 60));
    // The hill is the top of an ellipse centred below the picture: its crest is at 1.15 - 0.55 =
    // 0.6 of the height and the rest is clipped. Both pictures share these shapes and differ in
    // colour alone.
    painter.drawEllipse(QPointF(width * 0.3, height * 1.15), width * 0.7, height * 0.55);
    return image;
}

bool renderEffects(const QString &root, QString &error)
{
    const QString folder = root + QStringLiteral("/EffectTemplate");
    if (!makeFolder(folder, error))
        return false;
    const QImage picture = frameOf(samplePicture(kCellWidth, kCellHeight));
    std::vector<Item> items;
    for (int row = 0; row < FxBank_AllEffectCount(); ++row) {
        const int id = FxBank_EffectID(row);
        void *effect = FxBank_NewInstance(id);
        if (effect == nullptr) {
            error = QStringLiteral("effect %1 is refused by its module").arg(id);
            return false;
        }
        // The effect changes the pixels in place, so each one starts from a fresh copy of the
        // sample.
        QImage cell = picture.copy();
        const int result = FxBank_Proc(effect, cell.bits(), cell.width(), cell.height());
        FxBank_Destory(effect);
        if (result != 0) {
            error = QStringLiteral("effect %1 failed").arg(id);
            return false;
        }
        const Item item{id, QString::fromUtf8(FxBank_EffectName(id)), QStringLiteral("%1.png").arg(id), {}};
        if (!savePicture(cell, folder + QLatin1Char('/') + item.image, error))
            return false;
        items.push_back(item);
    }
    return writeCatalogue(folder, items, error);
}

bool renderTransitions(const QString &root, QString &error)
{
    const QString folder = root + QStringLiteral("/TransitionTemplate");
    if (!makeFolder(folder, error))
        return false;
    const QImage from = frameOf(samplePicture(kCellWidth, kCellHeight));
    const QImage to = frameOf(samplePicture(kCellWidth, kCellHeight, true));
    std::vector<Item> items;
    for (int row = 0; row < GetTransitionCount(); ++row) {
        const int id = GetTransitionID(row);
        // The cell shows the transition under way (a fade through white is
        // all white at its middle).
        TransitionHandle handle = GetTransitionByID(id, kCellWidth, kCellHeight, 1000000);
        // 350000 of 1000000 is 35 % of the way. This handle is made for the cell size and a
        // one-second run; writeClip makes its own for the clip's size and length.
        const QImage cell = handle ? transitionFrame(handle, from, to, 350000) : QImage();
        TransitionDestory(handle);
        if (cell.isNull()) {
            error = QStringLiteral("transition %1 is refused by its module").arg(id);
            return false;
        }
        const Item item{id, QString::fromUtf8(GetTransitionName(id)), QStringLiteral("%1.png").arg(id),
                        QStringLiteral("%1.mp4").arg(id)};
        // The clip is made only after the picture is saved, and the Item is added after both, so
        // the catalogue lists no transition that lacks a file.
        if (!savePicture(cell, folder + QLatin1Char('/') + item.image, error) ||
            !writeClip(id, folder + QLatin1Char('/') + item.video, error))
            return false;
        items.push_back(item);
    }
    return writeCatalogue(folder, items, error);
}

bool renderCaptions(const QString &root, QString &error)
{
    const QString folder = root + QStringLiteral("/TextTemplate");
    if (!makeFolder(folder, error))
        return false;
    std::vector<Item> items;
    for (int row = 0; row < getSubtitleEffectCount(); ++row) {
        const int id = getSubtitleEffectIDByIndex(row);
        if (id <= 0)
            continue;  // the table's closing row
        QImage cell;
        if (!captionCell(id, cell)) {
            error = QStringLiteral("caption %1 is refused by its module or failed").arg(id);
            return false;
        }
        const SubtitleTemplate *entry = FindSubtitleTemplate(id);
        // A caption without a list entry or a name is titled with its id, so the title is not left
        // blank.
        const QString title = entry && entry->name ? QString::fromUtf8(entry->name) : QString::number(id);
        const Item item{id, title, QStringLiteral("%1.png").arg(id), {}};
        if (!savePicture(cell, folder + QLatin1Char('/') + item.image, error))
            return false;
        items.push_back(item);
    }
    return writeCatalogue(folder, items, error);
}

}  // namespace templaterender
