#pragma once
// The launcher's process-wide values. Main thread only.
#include <QString>

struct SuiteValues {
    // Started with the single argument "Suite" (by an editor's back
    // command): the remembered edition is not opened.
    static inline bool isOpenByApp = false;
    // The editions' executable paths, found at start; null when not found.
    static inline QString basicBundleName;
    static inline QString proBundleName;
    // The third argument handed to an edition: "user.plist" in the
    // launcher's caches folder (never created nor read).
    static inline QString userInfoPath;
};
