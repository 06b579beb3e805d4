#pragma once
// The scratch folder for images ("/tmp/Reelshift" and its "Images"): a fixed
// path in a folder every user of the machine shares, so whatever is there
// already may belong to someone else or lead elsewhere. Main thread.
#include <QString>

class ScratchFolder {
public:
    // The "Images" folder inside base, once base and it are folders of this
    // user's own: made with mode 0700 where nothing is, accepted where a
    // folder this user owns is (its mode set to 0700), never through a
    // symbolic link. When base or "Images" is anything else (another user's
    // folder, a link, a file), a folder of the same name in the user's
    // runtime folder, else in the user's cache folder, made the same way,
    // stands in, and a warning says so. "" when not even that can be made.
    static QString prepareImagesFolder(const QString &base);
};
