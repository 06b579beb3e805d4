#pragma once
// Starts one export in the edit engine: fills the engine's export record from
// the export settings (ConvertOptsBuilder), takes a free output name, calls
// CutEngineConvert and registers the end callback enCodeEnd, which turns the
// engine's message 1001 into the notification MSG_CONVERTEND. Used by
// ConvertAction; main thread, except enCodeEnd (the engine's export thread).
#include <QString>

#include <memory>

class QWidget;
class SaveInfo;

class ConvertMedia {
public:
    // The key of the export's outcome in MSG_CONVERTEND's user information
    // (an int: CUTENGINE_CONVERT_FINISHED, _CANCELLED, or _FAILED with the
    // encoder's exit status in the low byte).
    static inline const QString kOutcomeKey = QStringLiteral("outcome");

    // Starts the export, showing it in `view` (may be null). 0 started; -1
    // for no settings, settings that cannot be exported, or the engine's
    // failure (lastError() says which).
    int convert(const std::shared_ptr<SaveInfo> &saveInfo, QWidget *view);
    double getLength();       // µs; -1 without an export
    double getCurrentTime();  // µs; -1 without an export
    // Aborts the export (and any preview); the engine still reports the end.
    void stopEnCode();

    // The file the export writes, once chosen.
    QString outputPath() const { return outputPath_; }
    // Why the last convert() failed, "" after a start.
    QString lastError() const { return lastError_; }
    // Why the export failed, or what ended early in an incomplete one, in
    // the engine's words naming the file (CutEngineConvertGetEndReason); ""
    // while it runs, after a plain end or a cancel.
    static QString endReason();

    // The engine's message callback: 1001 posts MSG_CONVERTEND with the
    // outcome; other codes post nothing. Any thread.
    static void enCodeEnd(int code, int argument);

private:
    QString outputPath_;
    QString lastError_;
};
