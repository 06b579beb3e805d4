// The editors' alert as a person sees it (a real message box, no answerer):
// a question taken back while it waits closes unanswered, and one never
// taken back answers with the button pressed.
#include "AlertPanel.h"
#include "TestApplication.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QMessageBox *shownBox()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
            return box;
    return nullptr;
}

// Runs `act` on the first shown message box, from the box's own wait.
void whenShown(std::function<void(QMessageBox *)> act)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QMessageBox *box = shownBox()) {
            poll->stop();
            poll->deleteLater();
            act(box);
        }
    });
    poll->start();
}

TEST(AlertPanelTest, AQuestionTakenBackWhileItWaitsClosesUnanswered)
{
    TestApplication<QApplication> app;
    AlertPanel::setAnswerer({});
    AlertPanel::Dismissal dismissal;
    EXPECT_FALSE(dismissal.isOpen());
    bool openWhileShown = false;
    whenShown([&](QMessageBox *) {
        openWhileShown = dismissal.isOpen();
        dismissal.dismiss();
    });
    const int answer = AlertPanel::run({QStringLiteral("CutDesk"), QStringLiteral("Cancel the task?"),
                                        {QStringLiteral("Yes"), QStringLiteral("No")},
                                        AlertPanel::Style::Warning},
                                       &dismissal);
    EXPECT_EQ(answer, -1);
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(dismissal.isOpen());
    EXPECT_EQ(shownBox(), nullptr);
    // Taken back when nothing is open: nothing happens.
    dismissal.dismiss();

    // The same dismissal for a later question that is answered.
    whenShown([](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons())
            if (button->text() == QStringLiteral("No"))
                button->click();
    });
    EXPECT_EQ(AlertPanel::run({QStringLiteral("CutDesk"), QStringLiteral("Cancel the task?"),
                               {QStringLiteral("Yes"), QStringLiteral("No")}},
                              &dismissal),
              1);
}

// A short question stays on one line: the Basic editor's "Cancel
// conversion ?" under a blank title wrapped its "?" onto a line of its own,
// the box being sized by its title and buttons and the question then broken
// at its last space. A long text still wraps within the box's width.
TEST(AlertPanelTest, AShortTextStaysOnOneLine)
{
    TestApplication<QApplication> app;
    AlertPanel::setAnswerer({});
    const struct {
        const char *what;
        AlertPanel::Alert alert;
        bool oneLine;
    } cases[] = {
        {"the converter's question",
         {QStringLiteral("   "), QStringLiteral("Cancel conversion ?"), {QStringLiteral("Yes"), QStringLiteral("No")}},
         true},
        {"a project question",
         {QStringLiteral("Information:"), QStringLiteral("Project has been opened"), {QStringLiteral("OK")}},
         true},
        {"a long text",
         {QStringLiteral("Information:"),
          QStringLiteral("The project cannot be opened: these 12 media files of its timeline are missing, and "
                         "the project file itself is intact. Put the files back where they were and open the "
                         "project again."),
          {QStringLiteral("OK")}},
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The lines of the text as its label lays it out (as QLabel wraps a
        // plain text: by the font's word-wrapped bounding box at its width).
        int lines = 0, boxWidth = 0;
        whenShown([&](QMessageBox *box) {
            QApplication::processEvents();
            if (const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
                const QFontMetrics metrics = label->fontMetrics();
                const QRect wrapped = metrics.boundingRect(QRect(0, 0, label->contentsRect().width(), 10000),
                                                           Qt::TextWordWrap, label->text());
                lines = wrapped.height() / metrics.lineSpacing();
            }
            boxWidth = box->width();
            box->done(0);
        });
        AlertPanel::run(c.alert);
        ASSERT_GT(lines, 0);
        if (c.oneLine)
            EXPECT_EQ(lines, 1) << "the text wraps";
        else
            EXPECT_GT(lines, 1);
        EXPECT_LE(boxWidth, 700) << "the box grows beyond a readable width";
    }
}

}  // namespace
