/*
 * Builds the projects that the tests archive, and turns archives into text that can be compared.
 * makeProject fills a small project with varied values, while makeProjectOfClips repeats one
 * pattern to any length. In both, a video entry goes into a list, its copy() goes onto the
 * timeline as a record's idTag, and the clip is then linked back to that record. Values are fixed
 * or computed from an index, with no clock or random source, so repeated calls give equal
 * projects.
 */
#include "ProjectFixture.h"

#include <cstdlib>
#include <plist/plist.h>

// Covers video, picture, sound and caption records, plus one export target. Tests check many of
// these numbers literally, and most are nonzero so that a field lost in the archive does not pass
// for a default.
std::shared_ptr<CutDeskInfo> makeProject()
{
    auto project = std::make_shared<CutDeskInfo>();
    project->fileName = "/home/me/Projects/trip.QXProj";
    project->muteAudio = 1;

    // n makes the clips differ: n = 1 gives clip1.mp4, 11 MiB, 13.5 seconds and level 5. Numbers 1
    // and 2 become videos, 3 the picture and 4 the sound.
    auto listClip = [](int n) {
        auto clip = std::make_shared<VideoInfo>();
        clip->videoName = QString("clip%1.mp4").arg(n);
        clip->videoPath = QString("/media/clip%1.mp4").arg(n);
        clip->imageName = QString("/tmp/cutDesk/clip%1.png").arg(n);
        clip->videoSize = 1024.0 * 1024 * (10 + n);
        clip->videoTime = 12.5 + n;
        clip->levelValue = 5 * n;
        clip->brightnessValue = -3;
        clip->hueValue = 40;
        clip->saturationValue = 7;
        clip->selectedColor = QColor(1, 2, 3);
        clip->color = QColor(200, 100, 50, 25);
        // fileInfo repeats the path, time and size set above, so these lines must come after them.
        clip->fileInfo->fileName = clip->videoPath;
        clip->fileInfo->source = clip->videoPath;
        clip->fileInfo->totalTime = clip->videoTime;
        clip->fileInfo->size = clip->videoSize;
        clip->fileInfo->frameWidth = 1280;
        clip->fileInfo->frameHeight = 720;
        clip->fileInfo->videoStream = 1;
        clip->fileInfo->audioStream = 1;
        clip->fileInfo->vcodecName = "h264";
        return clip;
    };
    auto effect = [](int id, int instance) {
        auto e = std::make_shared<EffectInfo>();
        e->title = QString("Effect %1").arg(id);
        e->imageName = QString("%1.png").arg(id);
        e->path = QString("/res/effects/%1.png").arg(id);
        e->image = testImage(id);
        e->effectID = id;
        e->instanceID = instance;
        return e;
    };
    // Wraps an item in a record that owns it through idTag. The tag arrives as the base type,
    // which is why the link back from item to record is left to the caller.
    auto place = [](const std::shared_ptr<keyedarchive::Archivable> &tag, int type, float start, float length) {
        auto record = std::make_shared<VRXtimeAxisDataInfo>();
        record->idTag = tag;
        record->type = type;
        record->nameStr = QString("item at %1").arg(start);
        record->image = testImage(type);
        // The source is longer than the part in use: a length of 13.5 gives videoLen 15.0 with the
        // used range running from 0.25 to 13.75.
        record->videoLen = length + 1.5f;
        record->currStartTime = start;
        record->currTimeLen = length;
        record->startTime = 0.25f;
        record->endTime = 0.25f + length;
        record->viewIndex = 3;  // not archived
        return record;
    };

    for (int n = 1; n <= 2; ++n) {
        auto entry = listClip(n);
        project->videoData.push_back(entry);
        // The list keeps entry and the timeline gets the copy. Putting entry itself into the
        // record would make the two one object, which the tests rule out.
        auto clip = entry->copy();
        clip->itemId = 10 + n;
        clip->audioInfo->volumeValue = 40 + n;
        clip->audioInfo->fadeInRadio = 1;
        clip->audioInfo->fadeInValue = 2;
        clip->audioInfo->fadeOutRadio = 1;
        clip->audioInfo->fadeOutValue = 3;
        // Gives 0 for the first clip and 1 for the second, so both states are archived.
        clip->audioInfo->muteAudio = n - 1;
        clip->cropInfo->x = 10 * n;
        clip->cropInfo->y = 20;
        clip->cropInfo->w = 640;
        clip->cropInfo->h = 360;
        clip->cropInfo->flipx = 1;
        clip->cropInfo->degrees = 90;
        clip->cropInfo->aspect = 2;
        clip->effectData = {effect(1001, 30 + n), effect(1044, 40 + n)};
        // The first clip runs from 0 to 13.5. The second starts at 13.5 - 2.0 = 11.5, so they
        // overlap for the 2 seconds of the transition set below.
        auto record = place(clip, VRXtimeAxisDataInfo::kVideo, n == 1 ? 0.0f : 13.5f - 2.0f, 13.5f);
        // This link is weak. An owning one would form a cycle with idTag, and neither object would
        // ever be released.
        clip->timeAxisDataInfo = record;
        if (n == 2) {
            record->transitionID = 90003;
            record->transitionInstanceID = 77;
            record->transitionStartTime = 11.5f;
            record->transitionTimeLen = 2.0f;
            auto transition = std::make_shared<TransitionInfo>();
            transition->effectID = 90003;
            transition->imageName = "Fade";
            transition->image = testImage(9);
            clip->transitionInfo = transition;
        }
        project->videoAViewsInfo.push_back(record);
    }

    auto picture = std::make_shared<ImageInfo>();
    picture->imageName = "photo.jpg";
    picture->path = "/media/photo.jpg";
    picture->image = testImage(4);
    // mirrored() flips top to bottom by default. Rows of testImage differ in green, so the flip is
    // visible and image2 cannot be mistaken for an unflipped picture.
    picture->image2 = testImage(5).mirrored();
    picture->nodeInfo = listClip(3);
    picture->nodeInfo->videoPath = picture->path;
    picture->nodeInfo->imageName = picture->path;
    project->imageData.push_back(picture);
    // Copied after the path and image name were replaced, so the timeline clip carries the photo's
    // path and not clip3.mp4.
    auto pictureClip = picture->nodeInfo->copy();
    pictureClip->timeAxisLine = 1;
    pictureClip->inVideoX = 5;
    pictureClip->inVideoY = 6;
    pictureClip->inVideoW = 100;
    pictureClip->inVideoH = 80;
    auto pictureRecord = place(pictureClip, VRXtimeAxisDataInfo::kPicture, 4, 5);
    pictureClip->timeAxisDataInfo = pictureRecord;
    project->videoBViewsInfo.push_back(pictureRecord);

    auto sound = listClip(4);
    sound->audioInfo->audioName = "song.mp3";
    sound->audioInfo->audioPath = "/media/song.mp3";
    sound->audioInfo->audioTime = 180.25;
    sound->audioInfo->audioSize = 4.5e6;
    project->audioData.push_back(sound);
    // The audio name, path, time and size are set before this copy and reach the timeline clip
    // with it. The volume of 70 is set afterwards, on the clip.
    auto soundClip = sound->copy();
    soundClip->timeAxisLine = 2;
    soundClip->audioInfo->volumeValue = 70;
    auto soundRecord = place(soundClip, VRXtimeAxisDataInfo::kAudio, 0, 60);
    soundClip->timeAxisDataInfo = soundRecord;
    project->audioViewsInfo.push_back(soundRecord);

    // A caption has no list entry and no copy; the object made here goes straight into its record.
    auto caption = std::make_shared<TextInfo>();
    caption->context = QString::fromUtf8("Hello \u00e9t\u00e9");
    caption->font = keyedarchive::ArchivedFont{"DejaVu Sans", 24.0};
    caption->fontSize = 24;
    caption->color = QColor(255, 0, 0, 200);
    caption->effectID = 99004;
    caption->instanceID = 5;
    caption->bStype = 1;
    caption->underlineStype = 4;
    caption->fontStyle = 5;
    caption->alignment = 1;
    caption->postion = 23;
    caption->imageName = "Slide in";
    auto captionRecord = place(caption, VRXtimeAxisDataInfo::kText, 2, 4);
    // Set even though the archive leaves it out, so that a test finding it null after reading has
    // something to prove.
    caption->timeAxisDataInfo = captionRecord;
    project->textViewsInfo.push_back(captionRecord);

    auto profile = std::make_shared<ProfileSettingInfo>();
    profile->profileName = "MPEG-4 AVC";
    profile->format = "mp4";
    profile->extName = "mp4";
    profile->videoEncoder = "libx264";
    profile->videoResolution = "1280x720";
    profile->curVideoEncoder = "libx264";
    profile->curVideoResolution = "1280x720";
    profile->videoFrameRate = 29.97;
    profile->videoBitrate = 4000000;
    profile->audioEncoder = "aac";
    profile->imageName = "mp4.png";
    profile->audioBitrate = 128000;
    profile->audioSampleRate = 44100;
    profile->audioChannels = 2;
    auto target = std::make_shared<SaveInfo>();
    target->fileName = "Trip";
    target->outputPath = "/home/me/Videos";
    target->splitTime = 2.5;
    // The export target holds its profile as a nested object, which adds one more level to the
    // archived graph.
    target->profileInfo = profile;
    project->saveInfo.push_back(target);
    return project;
}

namespace {

constexpr int kThumbnailWidth = 96, kThumbnailHeight = 54;  // pixels

// Draws a colour gradient shifted by seed. The mask wraps values past 255: with seed 0, the red at
// x = 95 is 285 & 255 = 29. Seeds that differ by 256 therefore give identical images.
QImage thumbnail(int seed)
{
    QImage image(kThumbnailWidth, kThumbnailHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kThumbnailHeight; ++y)
        for (int x = 0; x < kThumbnailWidth; ++x)
            image.setPixel(x, y, qRgb((x * 3 + seed) & 255, (y * 5 + seed) & 255, (x + y + seed) & 255));
    return image;
}

}  // namespace

// Lays the given number of clips end to end on one row; zero gives a project with empty lists.
std::shared_ptr<CutDeskInfo> makeProjectOfClips(int clips)
{
    auto project = std::make_shared<CutDeskInfo>();
    project->fileName = QStringLiteral("/home/me/Projects/long.QXProj");
    float start = 0;
    for (int n = 0; n < clips; ++n) {
        auto entry = std::make_shared<VideoInfo>();
        entry->videoName = QStringLiteral("clip%1.mp4").arg(n);
        entry->videoPath = QStringLiteral("/media/footage/clip%1.mp4").arg(n);
        entry->imageName = QStringLiteral("/tmp/Reelshift/Images/clip%1.png").arg(n);
        // Lengths cycle through 10 to 16 seconds, so the first three clips start at 0, 10 and 21.
        // These are whole numbers, which float adds up exactly at the sizes used here.
        entry->videoTime = 10 + n % 7;
        entry->fileInfo->fileName = entry->videoPath;
        entry->fileInfo->frameWidth = 1920;
        entry->fileInfo->frameHeight = 1080;
        entry->fileInfo->vcodecName = QStringLiteral("h264");
        project->videoData.push_back(entry);

        auto clip = entry->copy();
        clip->itemId = n + 1;
        clip->cropInfo->w = 1920;
        clip->cropInfo->h = 1080;
        auto effect = std::make_shared<EffectInfo>();
        effect->title = QStringLiteral("Brightness");
        effect->effectID = 1001;
        effect->instanceID = n + 1;
        clip->effectData.push_back(effect);
        auto record = std::make_shared<VRXtimeAxisDataInfo>();
        // Ownership runs from record to clip here, and the weak link back is set once the record
        // is filled.
        record->idTag = clip;
        record->type = VRXtimeAxisDataInfo::kVideo;
        record->nameStr = entry->videoName;
        record->image = thumbnail(n);
        record->videoLen = float(entry->videoTime);
        record->currStartTime = start;
        record->currTimeLen = float(entry->videoTime);
        record->endTime = float(entry->videoTime);
        start += record->currTimeLen;
        clip->timeAxisDataInfo = record;
        project->videoAViewsInfo.push_back(record);
    }
    return project;
}

// Archives the object, parses the binary property list and writes it out as XML, so a failed
// comparison shows readable text. An archive that cannot be parsed gives an empty array.
QByteArray archiveOf(const keyedarchive::Archivable &object)
{
    const QByteArray binary = keyedarchive::archivedDataWithRootObject(&object);
    plist_t root = nullptr;
    plist_from_bin(binary.constData(), static_cast<uint32_t>(binary.size()), &root);
    if (root == nullptr)
        return {};
    // Starting from null and zero keeps the end of the function well defined: if no XML is
    // produced, the array is empty and free() does nothing.
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    plist_free(root);
    // The constructor copies the bytes, so the buffer can be freed before returning. The length is
    // passed along and no terminating zero is relied on.
    QByteArray text(xml, static_cast<qsizetype>(length));
    free(xml);
    return text;
}

// Makes a small opaque image whose pixels depend on position and seed. qRgba keeps the low 8 bits
// of each part, so large seeds wrap: 1044 gives red 10440 & 255 = 200 at x = 0, and blue (255 -
// 1044) & 255 = 235.
QImage testImage(int seed)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, qRgba(seed * 10 + x, y * 50, 255 - seed, 255));
    return image;
}
