#pragma once
// The application-level event filter of the skinned windows, installed once
// per application by the first VRXWindow or NSPlayerWindow:
// - While unSendMainFormEvent() is set (an export dialog is modal), input
//   aimed at the window "winMain" (mouse presses, releases, double clicks and
//   drags, wheel, keys, shortcuts, touch, tablet, context menus, input
//   methods) is dropped, and each such event is posted, queued, as
//   "VRXMouseDownInWindow" with a copy of the event (VRXEventCopy) as the
//   object. Pointer moves without a button and shortcut look-ups are dropped
//   without a post; painting and every other event pass. The same windows
//   refuse the controls' accessibility actions meanwhile (VRXInputGate).
// - Otherwise every left mouse press in a VRXWindow is posted the same way
//   and then delivered, and every left mouse press in an NSPlayerWindow is
//   posted with the window as object, then delivered. A press that Qt hands
//   on from a child to its parents is posted once.
// Main thread only.
#include <QObject>
#include <QPointF>
#include <QString>

#include <memory>

class QEvent;
class QWidget;

// Name of the notification of input in a skinned window.
inline const QString kMouseDownInWindow = QStringLiteral("VRXMouseDownInWindow");
// Name of the main window's form.
inline const QString kMainFormName = QStringLiteral("winMain");
// A copy of an event, the object of "VRXMouseDownInWindow" for VRXWindows.
using VRXEventCopy = std::shared_ptr<const QEvent>;

class WindowEventFilter : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the running application (once per application).
    static void ensureInstalled();
    // The process-wide flag: set while the main window must ignore input.
    static bool &unSendMainFormEvent();
    // Whether input to this widget's window is refused now.
    static bool blocksInput(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowEventFilter(QObject *parent);
    bool isRepeatedPress(const QEvent *event);

    struct PressMark {
        quint64 timestamp = 0;
        QPointF global;
        bool set = false;
    } lastPress_;
};
