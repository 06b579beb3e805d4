#pragma once
// The editors' modal alerts: a message, an informative text and buttons, the
// first of them the default. Every alert of a window goes through run(), so
// a test answers it instead of a person (setAnswerer). Main thread; the
// dialog needs a QApplication.
#include <QString>
#include <QStringList>

#include <functional>

class QMessageBox;

class AlertPanel {
public:
    enum class Style { Informational, Warning, Critical };

    struct Alert {
        QString messageText;      // the alert's title line
        QString informativeText;  // the text under it
        QStringList buttons;      // left to right in reading order; "OK" when empty
        Style style = Style::Informational;
    };

    // Lets the code that asked a question take it back while it waits for
    // its answer (the question no longer applies): the alert closes and
    // run() returns -1. Lives as long as the run it is given to.
    class Dismissal {
    public:
        Dismissal();
        ~Dismissal();
        Dismissal(const Dismissal &) = delete;
        Dismissal &operator=(const Dismissal &) = delete;
        // The alert is shown (or with a test's answerer: being answered).
        bool isOpen() const { return open_; }
        // Closes the open alert unanswered; nothing when none is open.
        void dismiss();

    private:
        friend class AlertPanel;
        bool open_ = false;
        bool dismissed_ = false;
        QMessageBox *box_ = nullptr;
    };

    // Shows the alert and waits for a button: its index, or -1 when the
    // alert was closed without one or taken back through `dismissal`.
    static int run(const Alert &alert, Dismissal *dismissal = nullptr);

    using Answerer = std::function<int(const Alert &)>;
    // Answers every alert with `answerer` instead of showing it; an empty
    // answerer shows them again.
    static void setAnswerer(Answerer answerer);

    // The alert window's title for a message: its first line.
    static QString windowTitleOf(const QString &messageText);
};
