#pragma once
// The four notification names of the edit engine's messages, unique to the
// running process: the executable's file name, the base name and one reading
// of the launch time (seconds since 1 January 2001, six decimals) joined by
// "%@%s%f", e.g. "CutDeskMSG_PLAYEND700000000.250000". The Pro editor's entry
// point builds them before the run loop starts; the engine bridge builds them
// at its first use otherwise. Built once: later builds change nothing, so
// every observer and poster of the process agrees. Any thread.
#include <QString>

class EngineNotificationNames {
public:
    // From the running executable's file name and the time now.
    static void build();
    // From the given values (the first build of the process wins).
    static void build(const QString &executableName, double absoluteTime);

    // "%@%s%f" of the three values.
    static QString format(const QString &executableName, const char *base, double absoluteTime);
    // Seconds since 1 January 2001 00:00 UTC.
    static double absoluteTimeNow();

    // The names (built now when they are not yet).
    static const QString &MSG_CONVERTEND();
    static const QString &MSG_PLAYEND();
    static const QString &MSG_READCROPINFO();
    static const QString &MSG_READINVIEWINFO();
};
