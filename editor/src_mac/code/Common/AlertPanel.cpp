#include "AlertPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

AlertPanel::Answerer &answerer()
{
    static AlertPanel::Answerer instance;
    return instance;
}

// Widest an informative text is kept on one line, in pixels. The box is
// sized by its title and its buttons, and its text wrapped to that width: a
// short question lost its last word ("Cancel conversion ?" its "?") to a
// second line. Up to this width a line stays whole; a longer one wraps.
constexpr int kUnbrokenLineMaxPx = 420;

// Gives the box's informative text the width of its widest line, up to
// kUnbrokenLineMaxPx, before the box sizes itself.
void keepShortLinesWhole(QMessageBox &box)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    if (label == nullptr || label->text().isEmpty())
        return;
    label->ensurePolished();
    // Measured as the label measures a wrapped text, which breaks a line that
    // only just fits its advance.
    const QRect room(0, 0, kUnbrokenLineMaxPx, QWIDGETSIZE_MAX);
    int widest = 0;
    for (const QString &line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, label->fontMetrics().boundingRect(room, Qt::TextWordWrap, line).width() + 1);
    const QMargins margins = label->contentsMargins();
    const int frame = margins.left() + margins.right() + 2 * label->margin();
    label->setMinimumWidth(std::min(widest + frame, kUnbrokenLineMaxPx));
}

QMessageBox::Icon iconOf(AlertPanel::Style style)
{
    switch (style) {
    case AlertPanel::Style::Warning:
        return QMessageBox::Warning;
    case AlertPanel::Style::Critical:
        return QMessageBox::Critical;
    case AlertPanel::Style::Informational:
        break;
    }
    return QMessageBox::Information;
}

}  // namespace

QString AlertPanel::windowTitleOf(const QString &messageText)
{
    // A title bar holds one line: a message of several lines (a list of
    // files) shows them in the alert, its first line above.
    return messageText.section(QLatin1Char('\n'), 0, 0).trimmed();
}

AlertPanel::Dismissal::Dismissal() = default;

AlertPanel::Dismissal::~Dismissal() = default;

void AlertPanel::Dismissal::dismiss()
{
    if (!open_)
        return;
    dismissed_ = true;
    if (box_ != nullptr)
        box_->done(-1);
}

int AlertPanel::run(const Alert &alert, Dismissal *dismissal)
{
    Alert shown = alert;
    if (shown.buttons.isEmpty())
        shown.buttons << QStringLiteral("OK");
    // Open while it waits for its answer; taken back, it answers nothing.
    struct Opening {
        Dismissal *d;
        explicit Opening(Dismissal *d) : d(d)
        {
            if (d) {
                d->open_ = true;
                d->dismissed_ = false;
            }
        }
        ~Opening()
        {
            if (d) {
                d->open_ = false;
                d->box_ = nullptr;
            }
        }
        int answer(int given) const { return d && d->dismissed_ ? -1 : given; }
    } opening(dismissal);
    if (answerer())
        return opening.answer(answerer()(shown));
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return -1;

    QMessageBox box;
    box.setIcon(iconOf(shown.style));
    box.setWindowTitle(windowTitleOf(shown.messageText));
    box.setText(shown.messageText);
    box.setInformativeText(shown.informativeText);
    keepShortLinesWhole(box);
    // Heard as it reads: the title and text as the box's name and
    // description, each button by its title.
    box.setAccessibleName(shown.messageText);
    box.setAccessibleDescription(shown.informativeText);
    QList<QAbstractButton *> buttons;
    for (const QString &title : shown.buttons) {
        buttons << box.addButton(title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        buttons.last()->setObjectName(title);
        buttons.last()->setAccessibleName(title);
    }
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    if (dismissal)
        dismissal->box_ = &box;
    box.exec();
    return opening.answer(static_cast<int>(buttons.indexOf(box.clickedButton())));
}

void AlertPanel::setAnswerer(Answerer answerer_)
{
    answerer() = std::move(answerer_);
}
