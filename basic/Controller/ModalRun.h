#pragma once
// Runs one of the Basic editor's dialogs application-modal: the window is
// shown in front and a nested event loop runs until the dialog's close quits
// `loop` (the controller's pointer to its running loop, cleared on return
// unless the controller went meanwhile). `started` runs once the loop is
// known, just before it runs. Main thread only.
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <functional>

inline void runApplicationModal(QObject *owner, QWidget *window, QEventLoop *&loop,
                                const std::function<void()> &started = {})
{
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    QEventLoop running;
    loop = &running;
    const QPointer<QObject> self(owner);
    if (started)
        started();
    running.exec();
    if (self)
        loop = nullptr;
}
