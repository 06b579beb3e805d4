#pragma once
// Undo registrations of the timeline rows. A row registers every edit with
// the registrar its container was given (timeAxisRegeditUndo), naming the
// undo operation and its object; the registrar keeps the object alive, so an
// item view taken out of its row lives on in the registration and can be put
// back. The editor's registrar turns each registration into a command of the
// window's QUndoStack; TimeAxisUndoRecorder only records them.
// Main thread.
#include <QImage>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QUndoStack;
class VRXtimeAxisDataInfo;
class VRXtimeAxisView;
class VRXtimeImageView;

// The undo operations of a row, named as the row's member functions that undo.
enum class TimeAxisUndoOperation {
    removeView,          // object: view (an item added)
    undoAddImageView,    // object: view (an item removed)
    undoTimeImageView,   // object: view "seleteView", record "undoDataInfo" (moved or trimmed)
    undoTrimAxisView,    // object: view "trimView" (right part), newView "newView" (left part)
    redoTrimAxisView,    // the same (a split undone)
    deleteTranOfView,    // object: view (a transition attached)
    undoAddTranOfView,   // object: view "tranView", record "tranViewInfo" (a transition removed)
};
const char *undoOperationName(TimeAxisUndoOperation operation);

// Keeps one item view alive while registrations refer to it: when the last
// holder goes and the view is in no row (it has no parent), it is deleted.
// A view in a row belongs to the row.
class TimeAxisViewHold {
public:
    explicit TimeAxisViewHold(VRXtimeImageView *view);
    ~TimeAxisViewHold();
    TimeAxisViewHold(const TimeAxisViewHold &) = delete;
    TimeAxisViewHold &operator=(const TimeAxisViewHold &) = delete;
    VRXtimeImageView *view() const;

private:
    QPointer<VRXtimeImageView> view_;
};

// One clip's transition on the main row at one moment (template 0 and
// length 0: none).
struct TimeAxisTransition {
    QPointer<VRXtimeImageView> view;
    int transitionID = 0;
    float length = 0;  // seconds
    QImage image;
};
// The main row's transitions, clip by clip: what an undo step puts back
// besides its own operation's object (an edit's re-pack may have shortened
// or dropped a neighbour's transition, a drop may have replaced one).
using TimeAxisTransitions = std::vector<TimeAxisTransition>;

struct TimeAxisUndoObject {
    std::shared_ptr<TimeAxisViewHold> view;
    std::shared_ptr<TimeAxisViewHold> newView;
    std::shared_ptr<VRXtimeAxisDataInfo> record;
    // The main row's transitions before the edit (the row fills it in).
    std::shared_ptr<const TimeAxisTransitions> transitions = nullptr;
};

// One registration: `row` is the target that runs `operation` on `object`.
struct TimeAxisUndoRegistration {
    QPointer<VRXtimeAxisView> row;
    TimeAxisUndoOperation operation;
    TimeAxisUndoObject object;
};

class TimeAxisUndoRegistrar {
public:
    virtual ~TimeAxisUndoRegistrar() = default;
    virtual void registerUndo(VRXtimeAxisView *row, TimeAxisUndoOperation operation, TimeAxisUndoObject object) = 0;
    // Forgets every registration (a project was opened, the skin changed).
    virtual void removeAllActions() = 0;
    // The undo stack behind the registrations, for the shell's undo and redo
    // buttons; none when nothing can be undone from here.
    virtual QUndoStack *undoStack() const { return nullptr; }
};

// Records the registrations in order and holds their objects.
class TimeAxisUndoRecorder : public TimeAxisUndoRegistrar {
public:
    using Entry = TimeAxisUndoRegistration;
    void registerUndo(VRXtimeAxisView *row, TimeAxisUndoOperation operation, TimeAxisUndoObject object) override;
    void removeAllActions() override;
    const std::vector<Entry> &entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};
