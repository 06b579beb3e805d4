// The editors' alert as a person sees it (a real message box, no answerer):
// a question taken back while it waits closes unanswered, and one never
// taken back answers with the button pressed.
#include "AlertPanel.h"
#include "TestApplication.h"

#include <QApplication>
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

}  // namespace
