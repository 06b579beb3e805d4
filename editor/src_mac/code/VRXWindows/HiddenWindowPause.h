#pragma once
// Pauses an editor's preview while its main window is minimised or hidden
// and plays it on once the window shows again. The previews start over at
// their end, so one left playing in a window nobody sees would decode and
// draw for ever. Only a preview that was playing when the window went away
// is paused, and only a preview this pause stopped is played on: one the
// person paused, stopped or replaced meanwhile is left alone (the resume
// hook checks that the preview is still paused). Used by the main windows
// of both editors. Main thread only.
#include <QObject>
#include <QPointer>

#include <functional>

class QEvent;
class QWidget;

class HiddenWindowPause : public QObject {
public:
    struct Hooks {
        std::function<bool()> isPlaying;  // a preview plays now (not paused)
        std::function<void()> pause;      // pause it as the pause button does
        std::function<void()> resume;     // play the paused preview on, if it still is
    };

    // Watches `window` (a top-level window). The watcher is `owner`'s child
    // (the window's without one): the object whose hooks it calls owns it, so
    // that it never calls them after that object has gone.
    HiddenWindowPause(QWidget *window, Hooks hooks, QObject *owner = nullptr);

    // Whether a preview waits for the window to show again.
    bool pausedWhileHidden() const { return paused_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool windowIsAway() const;
    void follow();

    QPointer<QWidget> window_;
    Hooks hooks_;
    bool paused_ = false;
};
