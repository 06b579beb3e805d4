#pragma once
// The editors' modal alerts: a message, an informative text and buttons, the
// first of them the default. Every alert of a window goes through run(), so
// a test answers it instead of a person (setAnswerer). Main thread; the
// dialog needs a QApplication.
#include <QString>
#include <QStringList>

#include <functional>

class AlertPanel {
public:
    enum class Style { Informational, Warning, Critical };

    struct Alert {
        QString messageText;      // the alert's title line
        QString informativeText;  // the text under it
        QStringList buttons;      // left to right in reading order; "OK" when empty
        Style style = Style::Informational;
    };

    // Shows the alert and waits for a button: its index, or -1 when the
    // alert was closed without one.
    static int run(const Alert &alert);

    using Answerer = std::function<int(const Alert &)>;
    // Answers every alert with `answerer` instead of showing it; an empty
    // answerer shows them again.
    static void setAnswerer(Answerer answerer);

    // The alert window's title for a message: its first line.
    static QString windowTitleOf(const QString &messageText);
};
