// The export window against the stand-in engine: its named and registered
// controls, the percentage from "0.1%" to "100%" and empty, the cancel
// question, failed starts and failed exports, the main window's input while
// it is shown, and skin changes while it is hidden.
#include "BridgeFixture.h"
#include "ConvertFormController.h"
#include "SaveInfo.h"
#include "TestSupport.h"
#include "UIAction.h"
#include "UISkinAction.h"
#include "vrxSkinXmlRead.h"
#include "UIRegistries.h"
#include "UrlCatcher.h"
#include "VRXCustomProgress.h"
#include "VRXImageView.h"
#include "VRXTextButton.h"
#include "VRXTextField.h"
#include "VRXWindow.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {

// Counts the closings the window reports, so a test can tell one report from none or from two. It
// answers true when asked whether it handles the closing, and expects the report to come with a
// null sender.
class ClosingDelegate : public ConvertFormControllerDelegate {
public:
    bool answersConvertFormWindowClose() const override { return true; }
    void convertFormWindowClose(QObject *sender) override
    {
        EXPECT_EQ(sender, nullptr);
        ++closed;
    }
    int closed = 0;
};

// Holds a form with complete export settings and a delegate, and an engine set to a nine second
// export. A test shows the window, starts the export with showAndStart() or the form's own timer,
// and ends it with endExport(); what the user would see is then read from the alerts, the caught
// URLs and the form's controls.
class ConvertFormTest : public BridgeTest {
protected:
    ConvertFormTest()
    {
        // A static flag shared by the whole process: a test that ends with the window open leaves
        // it true, so it is cleared here and again in the destructor.
        UIAction::unSendMainFormEvent = false;
        // The title expected on the question and on the finished, cancelled and cut-off alerts;
        // failures are titled "error" instead.
        UIAction::kProductName = QStringLiteral("CutDesk");
        auto profile = std::make_shared<ProfileSettingInfo>();
        profile->format = QStringLiteral("mp4");
        profile->extName = QStringLiteral("mp4");
        profile->videoEncoder = QStringLiteral("libx264");
        profile->videoResolution = QStringLiteral("640x360");
        profile->videoFrameRate = 25.0;
        profile->audioEncoder = QStringLiteral("aac");
        save_->outputPath = QString::fromStdString(folder_.path());
        save_->profileInfo = profile;
        form_.setSaveInfo(save_);
        form_.setDelegate(&delegate_);
        // Microseconds: 9000000 reaches the form's action as a timeCount of 9.0 seconds.
        engine().convertDuration.store(9000000);
        engine().convertCurrent.store(0);
    }
    ~ConvertFormTest() override { UIAction::unSendMainFormEvent = false; }

    // Shows the window and starts the export at once.
    void showAndStart()
    {
        form_.showWindowModal();
        // Called directly, so the tests need not wait for the 100 ms timer that showWindowModal
        // sets.
        form_.converter();
    }
    QString rate() const { return form_.textRate()->text(); }
    void endExport(int outcome)
    {
        // The outcome is sent from another thread, so the form sees it when deliver() runs the
        // main thread's queue. Alerts for the end are thus recorded by the time this returns.
        engine().FireFromThread(1001, outcome);
        deliver();
    }
    std::string output() const { return folder_.File("Video One.mp4"); }

    testsupport::TempDir folder_;
    std::shared_ptr<SaveInfo> save_ = std::make_shared<SaveInfo>();
    ClosingDelegate delegate_;
    // Records file URLs the form opens, which is how the tests see whether the output folder was
    // shown.
    UrlCatcher urls_{{QStringLiteral("file")}};
    // Declared last and so destroyed first, while the delegate it was given a pointer to and the
    // output folder still exist.
    ConvertFormController form_;
};

TEST_F(ConvertFormTest, TheWindowIsBuiltInCodeWithItsControlsNamedAndFourRegistered)
{
    // The window does not exist until the first showing builds it.
    EXPECT_EQ(form_.window(), nullptr);
    form_.showWindowModal();
    VRXWindow *window = form_.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window->windowTitle(), "Export") << "the title bar names the window";
    EXPECT_EQ(window->contentView()->size(), QSize(446, 354));

    struct Control {
        QObject *object;
        const char *name;
        // Whether UIComponentDB finds the control under the form name "converter"; for the others
        // the lookup has to give null.
        bool registered;
    };
    const Control controls[] = {
        {window, "converter", true},
        {form_.backGround(), "converter.backGround", true},
        {form_.videoView(), "converter.videoView", false},
        {form_.cancelButton(), "converter.cancelButton", true},
        {form_.progress(), "converter.progress", true},
        {form_.textRate(), "converter.textRate", false},
    };
    for (const Control &c : controls) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.object, nullptr);
        EXPECT_EQ(c.object->objectName(), QString::fromUtf8(c.name));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(c.object);
        ASSERT_NE(accessible, nullptr);
        // The accessible description repeats the object name, so a control can be found by the
        // same name from outside the program.
        EXPECT_EQ(accessible->text(QAccessible::Description), QString::fromUtf8(c.name));
        QObject *found = UIComponentDB::getInstance().getComponent(QStringLiteral("converter"), QString::fromUtf8(c.name));
        EXPECT_EQ(found, c.registered ? c.object : nullptr);
        // The window is the one entry without the content view as its parent; the others are
        // widgets, which makes the cast valid.
        if (c.object != window) {
            EXPECT_EQ(static_cast<QWidget *>(c.object)->parentWidget(), window->contentView());
        }
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form_.cancelButton())->role(), QAccessible::PushButton);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form_.cancelButton())->text(QAccessible::Name),
              QStringLiteral("Cancel"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form_.progress())->role(), QAccessible::ProgressBar);
    EXPECT_EQ(form_.progress()->minimum(), 0);
    EXPECT_EQ(form_.progress()->maximum(), 100);
    // The bar stands half full before an export runs; this is a starting value, not progress.
    EXPECT_EQ(form_.progress()->value(), 50);
    EXPECT_TRUE(form_.textRate()->isReadOnly());
    EXPECT_TRUE(UIAction::unSendMainFormEvent);
}

TEST_F(ConvertFormTest, TheExportStartsATenthOfASecondAfterTheWindowShows)
{
    form_.showWindowModal();
    // The start is put off by a single-shot timer, so showWindowModal can return with the window
    // up and the engine not yet called.
    ASSERT_NE(form_.pendingStart(), nullptr);
    EXPECT_TRUE(form_.pendingStart()->isActive());
    EXPECT_TRUE(form_.pendingStart()->isSingleShot());
    EXPECT_EQ(form_.pendingStart()->interval(), 100);
    EXPECT_TRUE(engine().Calls("CutEngineConvert").empty());
    // showWindowModal returned without running the export in a loop of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_.isConverter(); }, testsupport::kHangMs));
    // Exactly one call: the timer must not start a second export. The engine is given the form's
    // video view and the full path of the output file.
    ASSERT_EQ(engine().Calls("CutEngineConvert").size(), 1u);
    EXPECT_EQ(engine().Calls("CutEngineConvert")[0].Pointer(1), form_.videoView());
    EXPECT_STREQ(engine().LastConvertOpts().settings.outputPath, output().c_str());
}

TEST_F(ConvertFormTest, ThePercentageRunsFromAStartThroughTwoDecimalsToFullThenEmpty)
{
    showAndStart();
    ASSERT_TRUE(form_.isConverter());
    EXPECT_EQ(rate(), QStringLiteral("0.1%"));
    ConvertAction *action = form_.convertAction();
    ASSERT_NE(action, nullptr);
    ASSERT_NE(action->timer(), nullptr);
    // The action polls the engine every 500 ms. The test calls getEncodeCurrentTime() itself
    // below, so the figures do not depend on timing.
    EXPECT_EQ(action->timer()->interval(), 500);
    EXPECT_EQ(action->timeCount(), 9.0);

    // Nothing done yet: the text stays.
    action->getEncodeCurrentTime();
    EXPECT_EQ(rate(), QStringLiteral("0.1%"));
    // 12.3456 % of 9 s.
    engine().convertCurrent.store(1111104);
    // 1111104 / 9000000 = 0.123456, shown as 12.35% after rounding to two decimals.
    action->getEncodeCurrentTime();
    EXPECT_EQ(rate(), QStringLiteral("12.35%"));
    // The bar counts in thousandths of a second: 1111104 becomes 1111 and 9000000 becomes 9000,
    // the remaining 104 microseconds being dropped. Its first maximum of 100 could not hold this
    // ratio, so the range is set anew for the export.
    EXPECT_EQ(form_.progress()->value() * 1.0 / form_.progress()->maximum(), 1111.0 / 9000.0);
    engine().convertCurrent.store(9000000);
    action->getEncodeCurrentTime();
    // Two decimals mean that the figure comes from polling; the plain "100%" expected below is
    // written when the engine reports the finish.
    EXPECT_EQ(rate(), QStringLiteral("100.00%"));

    QString shownWithAlert;
    int valueWithAlert = -1;
    // Text and bar are read while the alert is up, because the form clears both before endExport()
    // returns.
    onAlert = [&](const AlertPanel::Alert &) {
        shownWithAlert = rate();
        valueWithAlert = form_.progress()->value();
    };
    endExport(CUTENGINE_CONVERT_FINISHED);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, QStringLiteral("CutDesk"));
    EXPECT_EQ(alerts()[0].informativeText, QStringLiteral("Task finished !"));
    EXPECT_EQ(alerts()[0].buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(shownWithAlert, QStringLiteral("100%"));
    EXPECT_EQ(valueWithAlert, form_.progress()->maximum());
    // Polling ends with the export, or a late tick could write a percentage into the emptied
    // field.
    EXPECT_EQ(action->timer(), nullptr);

    EXPECT_EQ(rate(), QString());
    EXPECT_EQ(form_.progress()->value(), 0);
    EXPECT_FALSE(form_.window()->isVisible());
    // The folder is opened, not the file in it.
    EXPECT_EQ(urls_.urls, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(folder_.path()))});
    EXPECT_FALSE(UIAction::unSendMainFormEvent);
    EXPECT_EQ(delegate_.closed, 1);
}

TEST_F(ConvertFormTest, NoKeepsTheExportAndYesAbortsItBeforeTheFinishFollows)
{
    showAndStart();
    // Drops the calls made by the start, so the checks below see just what the cancel button
    // causes.
    engine().ClearCalls();
    // An answer is the index of a button in the alert's list: 0 is "Yes" and 1 is "No".
    answerAlerts({1});  // "No"
    form_.cancelButton()->click();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, QStringLiteral("CutDesk"));
    EXPECT_EQ(alerts()[0].informativeText, QStringLiteral("Cancel the task?"));
    EXPECT_EQ(alerts()[0].buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    EXPECT_EQ(alerts()[0].style, AlertPanel::Style::Warning);
    EXPECT_TRUE(engine().Calls("CutEngineAbort").empty());
    EXPECT_TRUE(form_.isConverter());
    EXPECT_NE(form_.convertAction()->timer(), nullptr);
    EXPECT_TRUE(form_.window()->isVisible());

    answerAlerts({0});  // "Yes"
    form_.cancelButton()->click();
    // The whole list is compared, so the abort must be the one engine call that "Yes" makes.
    EXPECT_EQ(engine().CallNames(), std::vector<std::string>{"CutEngineAbort"});
    // "Yes" clears the running state, the text and the timer at once, while the window stays up
    // for the engine's own report. Code that runs in between must not take isConverter() being
    // false to mean that the window is closed.
    EXPECT_FALSE(form_.isConverter());
    EXPECT_EQ(rate(), QString());
    EXPECT_EQ(form_.convertAction()->timer(), nullptr);
    EXPECT_TRUE(form_.window()->isVisible());  // until the engine reports the end

    QString shownWithAlert;
    int valueWithAlert = -1;
    onAlert = [&](const AlertPanel::Alert &) {
        shownWithAlert = rate();
        valueWithAlert = form_.progress()->value();
    };
    endExport(CUTENGINE_CONVERT_CANCELLED);
    // Told as cancelled: no full bar, no "100%", no folder opened.
    ASSERT_EQ(alerts().size(), 3u);
    // The third alert: the two questions came before it.
    EXPECT_EQ(alerts()[2].messageText, QStringLiteral("CutDesk"));
    EXPECT_EQ(alerts()[2].informativeText, QStringLiteral("Task cancelled !"));
    EXPECT_EQ(alerts()[2].buttons, QStringList{QStringLiteral("OK")});
    EXPECT_NE(shownWithAlert, QStringLiteral("100%"));
    EXPECT_LT(valueWithAlert, form_.progress()->maximum());
    EXPECT_TRUE(urls_.urls.isEmpty());
    EXPECT_FALSE(form_.window()->isVisible());
    EXPECT_FALSE(UIAction::unSendMainFormEvent);
}

// The export ends while "Cancel the task?" waits for its answer: the
// question is taken back (its run returns unanswered) before the end is
// told, so no question outlives the window; whatever it would have been
// answered changes nothing more.
TEST_F(ConvertFormTest, AnExportThatEndsDuringTheCancelQuestionTakesTheQuestionBackFirst)
{
    const struct {
        const char *what;
        int outcome;
        // Null stands for the error alert, which is then checked by its title.
        const char *told;
        int opened;
    } cases[] = {
        {"finished", CUTENGINE_CONVERT_FINISHED, "Task finished !", 1},
        {"failed", CUTENGINE_CONVERT_FAILED | 3, nullptr, 0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // The recorder and its list live through the loop, so each case counts from the number of
        // alerts already there.
        const size_t first = alerts().size();
        urls_.urls.clear();
        engine().ClearCalls();
        showAndStart();
        ASSERT_TRUE(form_.isConverter());
        // While the question is up the export ends, and the end arrives in
        // the question's own wait; the person then answers "Yes".
        bool ended = false;
        bool windowOpenAtEnd = false;
        onAlert = [&](const AlertPanel::Alert &alert) {
            // The handler also runs for the alert that tells the end. This check lets it act on
            // the question alone, and just once, so the export is not ended twice.
            if (ended || alert.informativeText != QStringLiteral("Cancel the task?"))
                return;
            ended = true;
            // Runs inside the question's alert: the end is delivered in a nested event loop, as it
            // would be while a person is still deciding.
            endExport(k.outcome);
            // The form must not close underneath its own question; it closes after the question
            // has returned.
            windowOpenAtEnd = form_.window()->isVisible();
        };
        // One answer for the question, where 0 is "Yes", and one for the alert that tells the end.
        answerAlerts({0, 0});
        form_.cancelButton()->click();
        // The handler refers to variables of this pass of the loop, so it must be gone before they
        // are.
        onAlert = nullptr;
        // The end waited for the question to go: told after it, once.
        ASSERT_EQ(alerts().size(), first + 2);
        EXPECT_EQ(alerts()[first].informativeText, QStringLiteral("Cancel the task?"));
        EXPECT_TRUE(windowOpenAtEnd);
        if (k.told)
            EXPECT_EQ(alerts()[first + 1].informativeText, QString::fromUtf8(k.told));
        else
            EXPECT_EQ(alerts()[first + 1].messageText, QStringLiteral("error"));
        EXPECT_TRUE(engine().Calls("CutEngineAbort").empty()) << "the taken-back \"Yes\" stops nothing";
        EXPECT_EQ(urls_.urls.size(), k.opened);
        EXPECT_FALSE(form_.window()->isVisible());
        EXPECT_FALSE(form_.isConverter());
        EXPECT_FALSE(UIAction::unSendMainFormEvent);
    }
}

TEST_F(ConvertFormTest, AFailedStartSaysWhyAndTheCancelButtonThenJustCloses)
{
    // Makes the engine refuse the start with -1, so no end will ever be reported and the form has
    // to recover by itself.
    engine().SetResult("CutEngineConvert", -1);
    showAndStart();
    EXPECT_FALSE(form_.isConverter());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, QStringLiteral("error"));
    EXPECT_TRUE(alerts()[0].informativeText.contains(QStringLiteral("could not start")));
    EXPECT_TRUE(alerts()[0].informativeText.contains(QString::fromStdString(output())));
    // The starting text was set before the engine refused and stays; no timer is left to change
    // it.
    EXPECT_EQ(rate(), QStringLiteral("0.1%"));
    EXPECT_EQ(form_.convertAction()->timer(), nullptr);

    // With no export running there is nothing to ask about: the count of alerts stays at 1 and the
    // window closes at once.
    form_.cancelButton()->click();
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_FALSE(form_.window()->isVisible());
    EXPECT_FALSE(UIAction::unSendMainFormEvent);
    EXPECT_TRUE(urls_.urls.isEmpty());
}

TEST_F(ConvertFormTest, SettingsWithoutAProfileAreRefusedWithAnAlert)
{
    // The form received save_ in the fixture's constructor; taking the profile away afterwards
    // still has to be noticed when the export starts.
    save_->profileInfo.reset();
    showAndStart();
    EXPECT_FALSE(form_.isConverter());
    // The refusal comes before the engine is called, not from its answer.
    EXPECT_TRUE(engine().Calls("CutEngineConvert").empty());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_TRUE(alerts()[0].informativeText.contains(QStringLiteral("profile")));
}

TEST_F(ConvertFormTest, AFailedExportNamesItsFileAndStatusAndOpensNoFolder)
{
    showAndStart();
    QString shownWithAlert;
    onAlert = [&](const AlertPanel::Alert &) { shownWithAlert = rate(); };
    // The status is combined into the failure code: FAILED | 1 has to be told as "status 1".
    endExport(CUTENGINE_CONVERT_FAILED | 1);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, QStringLiteral("error"));
    EXPECT_TRUE(alerts()[0].informativeText.contains(QString::fromStdString(output())));
    EXPECT_TRUE(alerts()[0].informativeText.contains(QStringLiteral("status 1")));
    EXPECT_NE(shownWithAlert, QStringLiteral("100%"));
    EXPECT_TRUE(urls_.urls.isEmpty());
    EXPECT_FALSE(form_.window()->isVisible());
    // A failure clears the text too, so the next showing does not begin with an old percentage.
    EXPECT_EQ(rate(), QString());
}

// The end is told in the engine's words: a failure by its real cause (the
// encoder's status only when the engine names none), an export whose source
// ended early as a warning that names the source and where it ended, never
// as "Task finished !" nor as a failure; its whole (shorter) file is there,
// so its folder opens.
TEST_F(ConvertFormTest, TheEndIsToldByTheEnginesReason)
{
    const std::string disk = "The disk is full: " + output() + " could not be written";
    const std::string cut = "The media of /media/cut.mp4 ends at 2.000 s, before its clip's end at 4.000 s";
    const struct {
        const char *what;
        int outcome;
        std::string reason;
        const char *title;
        AlertPanel::Style style;
        // Pieces that must each appear in the alert. The reasons are expected with a full stop
        // added, as the engine's text comes without one.
        std::vector<std::string> said;
        int opened;
    } cases[] = {
        {"disk full", CUTENGINE_CONVERT_FAILED | 5, disk, "error", AlertPanel::Style::Critical, {disk + "."}, 0},
        {"source gone", CUTENGINE_CONVERT_FAILED, "/media/a.mp4 is missing", "error", AlertPanel::Style::Critical,
         {"/media/a.mp4 is missing."}, 0},
        {"no reason", CUTENGINE_CONVERT_FAILED | 6, "", "error", AlertPanel::Style::Critical, {"status 6"}, 0},
        {"cut off", CUTENGINE_CONVERT_INCOMPLETE, cut, "CutDesk", AlertPanel::Style::Warning,
         {output(), cut + ".", "cut where the source ended"}, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        const size_t first = alerts().size();
        urls_.urls.clear();
        engine().SetEndReason("");
        showAndStart();
        engine().SetEndReason(k.reason);
        endExport(k.outcome);
        ASSERT_EQ(alerts().size(), first + 1);
        const AlertPanel::Alert &told = alerts()[first];
        EXPECT_EQ(told.messageText, QString::fromUtf8(k.title));
        EXPECT_EQ(told.style, k.style);
        EXPECT_NE(told.informativeText, QStringLiteral("Task finished !"));
        // Reason and status exclude each other: FAILED | 5 with the disk message must not mention
        // a status, while FAILED | 6 without a reason must.
        EXPECT_EQ(told.informativeText.contains(QStringLiteral("status")), k.reason.empty());
        for (const std::string &part : k.said)
            EXPECT_TRUE(told.informativeText.contains(QString::fromStdString(part)))
                << told.informativeText.toStdString() << " lacks " << part;
        // Just the cut-off case opens a folder, since it is the one here that leaves a usable
        // file.
        EXPECT_EQ(urls_.urls.size(), k.opened);
        EXPECT_FALSE(form_.window()->isVisible());
    }
}

TEST_F(ConvertFormTest, TheMainWindowIgnoresInputOnlyWhileTheWindowShows)
{
    EXPECT_FALSE(UIAction::unSendMainFormEvent);
    form_.showWindowModal();
    EXPECT_TRUE(UIAction::unSendMainFormEvent);
    // Closed before the 100 ms start timer has fired, so no export is running and no question is
    // asked.
    form_.window()->close();  // idle: closes at once
    EXPECT_FALSE(form_.window()->isVisible());
    EXPECT_FALSE(UIAction::unSendMainFormEvent);
    EXPECT_EQ(delegate_.closed, 1);
    // The start still pending when it closed is dropped.
    EXPECT_FALSE(form_.pendingStart()->isActive());

    // Shown again, it works again.
    showAndStart();
    EXPECT_TRUE(UIAction::unSendMainFormEvent);
    EXPECT_TRUE(form_.isConverter());
}

TEST_F(ConvertFormTest, ClosingTheWindowDuringAnExportAsksToCancel)
{
    showAndStart();
    // The answer is "No", so the close must be refused: the window stays, the main window's input
    // stays off and the delegate hears nothing.
    answerAlerts({1});
    form_.window()->close();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].informativeText, QStringLiteral("Cancel the task?"));
    EXPECT_TRUE(form_.window()->isVisible());
    EXPECT_TRUE(UIAction::unSendMainFormEvent);
    EXPECT_EQ(delegate_.closed, 0);
}

// Writes a skin whose "converter" form sizes the window and places the
// cancel button; the skin's folder.
QString WriteConverterSkin(const testsupport::TempDir &dir, const std::string &folder, QSize content, QRect cancel)
{
    std::vector<SkinComponentInfoPtr> components;
    // The entry named like the form itself describes the window; its rectangle gives the content
    // size, with the origin at 0, 0.
    SkinComponentInfo::Values window;
    window.name = QStringLiteral("converter");
    window.componentRect = QRectF(0, 0, content.width(), content.height());
    components.push_back(std::make_shared<const SkinComponentInfo>(window));
    SkinComponentInfo::Values button;
    button.name = QStringLiteral("converter.cancelButton");
    button.componentRect = QRectF(cancel);
    components.push_back(std::make_shared<const SkinComponentInfo>(button));
    // The components are moved into the form, so the vector must not be used after this.
    auto form = std::make_shared<const SkinFormInfo>(QStringLiteral("converter"), QString(), std::move(components));
    const QString skin = QString::fromStdString(dir.File(folder));
    // The folder has the name given as the second argument of SkinFileInfo below. mkpath also
    // makes the skin's own folder, without which default.xml could not be opened.
    QDir().mkpath(skin + QStringLiteral("/classical"));
    QFile file(skin + QStringLiteral("/default.xml"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(writeSkinXml(SkinFileInfo(QStringLiteral("default"), QStringLiteral("classical"), {form})));
    return skin;
}

TEST_F(ConvertFormTest, TheFormSkinsTheWindowAndASkinChangeWhileHiddenIsTakenAtTheNextShowing)
{
    // The skin table belongs to the whole process. It is removed here so that the first skin is
    // really loaded, and again at the end so that later tests do not get these sizes.
    UIInfoDB::getInstance().removeTable(kAppXMLSkinInfo);
    UISkinAction::loadSkinXml(WriteConverterSkin(folder_, "first", {500, 400}, {400, 360, 90, 30}));
    form_.showWindowModal();
    EXPECT_EQ(form_.window()->contentGeometry().size(), QSize(500, 400));
    EXPECT_EQ(form_.cancelButton()->geometry(), QRect(400, 360, 90, 30));
    form_.window()->close();

    // A skin change while hidden is taken when the window shows again.
    UISkinAction::loadSkinXml(WriteConverterSkin(folder_, "second", {460, 380}, {360, 340, 80, 26}));
    // Loading the skin does not by itself reach the form; this notification tells it. Its object
    // names the form concerned.
    notifications::NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("VRXKSTRLUNAROMARQUELLCHANGESHIN"), QStringLiteral("converter"));
    deliver();
    // While hidden, the form just notes the change in a flag; the next showing applies the skin
    // and clears the flag.
    EXPECT_TRUE(form_.skinIsChange());
    EXPECT_EQ(form_.cancelButton()->geometry(), QRect(400, 360, 90, 30)) << "not while hidden";
    form_.showWindowModal();
    EXPECT_FALSE(form_.skinIsChange());
    EXPECT_EQ(form_.window()->contentGeometry().size(), QSize(460, 380));
    EXPECT_EQ(form_.cancelButton()->geometry(), QRect(360, 340, 80, 26));

    // Without another change the next showing keeps what the user sees.
    form_.window()->close();
    // A rectangle that neither skin contains: if the form were skinned again without a change, the
    // button would go back to 360, 340, 80, 26.
    form_.cancelButton()->setGeometry(1, 2, 3, 4);
    form_.showWindowModal();
    EXPECT_EQ(form_.cancelButton()->geometry(), QRect(1, 2, 3, 4)) << "re-skinned once only";
    UIInfoDB::getInstance().removeTable(kAppXMLSkinInfo);
}

}  // namespace
