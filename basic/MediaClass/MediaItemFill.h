#pragma once
// How the Basic editor fills the converter's items from a file node: the
// steps preview and conversion share, the effect mapping, the preview's
// span and picture rule, the conversion's fill of a file or a merge group,
// the live edits' rewrite and the crop read-back. Called by the preview
// bridge and the conversion job; main thread.
#include "NodeInfo.h"
#include "Reelshift.h"

#include <functional>
#include <string>

class MediaItemFill {
public:
    // Receives a crop rectangle before it is stored in an item (the bridge
    // passes it to the engine's live crop call).
    using CropSink = std::function<void(int x, int y, int w, int h)>;

    // 1 grey → 1036, 2 emboss → 1034, 3 old film → 1035, else 0.
    static int effectIdForModel(int effectModel);
    // Whether the path's extension is exactly "mp3", "wma", "MP3" or "WMA".
    static bool isAudioFile(const std::string &path);

    // Clears the item and fills it from the node: size, path, probe record,
    // rotation, crop, zoom, flips, colour, effect and sound. False, leaving
    // the item cleared, for a node without a probe record or a path that
    // does not fit the item (1023 bytes and its end).
    static bool fillShared(reelshift::MediaItem &item, const NodeInfo &node, const CropSink &cropSink = {});
    // The preview's one item: the whole file, without picture for an audio
    // file or a file the probe found no picture in. Sets *count to 0, then
    // to 1 when the item was filled.
    static bool fillPreview(reelshift::MediaItem *items, int *count, const NodeInfo &node,
                            const CropSink &cropSink = {});
    // The span a conversion takes from a file node, in microseconds: the
    // trim points in whole seconds, except that an end at the file's whole
    // length (the untrimmed end) is the probe's exact length, so the
    // fraction of the last second is kept. False without a trim record.
    static bool conversionSpan(const NodeInfo &node, int64_t *start, int64_t *end);
    // Whether the profile leaves the picture out: type 1 only (type 2 keeps
    // the picture and leaves the sound out).
    static bool profileWithoutPicture(int profileType);
    // The conversion's items of the node, appended from items[*count]: a node
    // with children adds each selected child's items in order, a file node
    // one item with its span and its own profile's picture flag. False when
    // the items would pass `capacity`, or a file node has no probe record,
    // no output profile or a path too long for its item; *count then holds
    // what was filled before.
    static bool fillConversion(reelshift::MediaItem *items, int capacity, int *count, const NodeInfo &node);
    // Rewrites, in each of the `count` items, exactly the rotation, crop,
    // zoom, flips, colour and effect from the node.
    static void rewriteLiveEdits(reelshift::MediaItem *items, int count, const NodeInfo &node,
                                 const CropSink &cropSink = {});
    // The first item's crop into the node's crop record.
    static void readCropBack(const reelshift::MediaItem &first, NodeInfo &node);
};
