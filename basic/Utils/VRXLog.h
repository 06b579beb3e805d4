#pragma once
// A day log of the Basic editor: each message one line, "yyyy-MM-dd HH:mm:ss",
// a tab and the text, appended to "<folder>/yyyyMMdd.txt" in the private
// temporary folder (UIAction::sysTmpPath). Nothing calls it yet. Main thread.
#include <QString>

class VRXLog {
public:
    // False when there is no folder or the file cannot be written. The file
    // is a regular file of its own: a link in its place is never followed.
    static bool Log(const QString &message);
    static bool LogIn(const QString &folder, const QString &message);
};
