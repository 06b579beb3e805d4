/*
 * Runs the conversion window from its first layout to the end of each job. A showing resets the
 * controls, then enters a modal loop in which the job starts and reports back through the delegate
 * methods. Two pieces of state steer it: loop_ is set while the window is showing, and the close
 * button's title tells whether closing must ask first. The widgets and the action are made once
 * and reused by later jobs.
 */
#include "ConverterFormController.h"

#include "AlertPanel.h"
#include "LoadSkinAction.h"
#include "ModalRun.h"
#include "NotificationCenter.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "UISkinAction.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTextCursor>

ConverterFormController::ConverterFormController(QObject *parent) : QObject(parent) {}

// The order matters. The observer goes first because its callback uses this object, then the
// action, which holds pointers to the window's widgets, and the window last. Quitting the loop
// lets a showing in progress return. Before the first showing the window pointer is null, and
// deleting it does nothing.
ConverterFormController::~ConverterFormController()
{
    notifications::NotificationCenter::defaultCenter().removeObserver(this);
    action_.reset();
    if (loop_)
        loop_->quit();
    delete w_.winConverter;
}

// Lists what registerAllComponent() puts in the registry, in the same order, so the two must be
// changed together. The preview and the background are absent because they get a name but are not
// registered.
QStringList ConverterFormController::registeredNames()
{
    QStringList names{kFormName};
    for (const char *field : {"cbOpen", "cbShowPreview", "cbShoutDownMac", "pgbTotalProgress", "pgbSingleProgress",
                              "txtfldConvertMessage", "btClose"})
        names << kComponentPrefix + QLatin1String(field);
    return names;
}

void ConverterFormController::showWindowModal(QObject *)
{
    if (loop_)
        return;  // already showing
    const bool first = !isLayoutLoaded();
    if (first) {
        w_ = ConvertWindow::load();
        awakeFromNib();
    }
    // On the first showing awakeFromNib() has already applied the skin and cleared the flag, so
    // this runs only for a skin changed since then.
    if (skinIsChange_) {
        skinWindow();
        skinIsChange_ = false;
    }
    w_.txtfldConvertMessage->clear();
    w_.txtfldConvertMessage->setReadOnly(true);
    // The title must go back to "Cancel" before each job: a "Close" left by the last one would let
    // windowShouldClose() end the window without asking.
    w_.btClose->setText(kCancelTitle);
    w_.pgbSingleProgress->setValue(0);
    w_.pgbTotalProgress->setValue(0);
    // The action is kept for later showings, and so are its widget pointers, which stay valid
    // because the window is never rebuilt.
    if (!action_) {
        action_ = std::make_unique<ConverterFormAction>();
        action_->delegate = this;
        action_->singleProgress = w_.pgbSingleProgress;
        action_->totalProgress = w_.pgbTotalProgress;
        action_->previewView = w_.imgvPreview;
    }
    // A job that ended at once has closed nothing: the window waits for Close.
    runApplicationModal(this, w_.winConverter, loop_, [this] {
        // The job is started first, then given the preview box's present state, which may have
        // been changed during an earlier showing.
        action_->startConvertThread();
        showPreview();
    });
}

bool ConverterFormController::windowShouldClose()
{
    // The title is compared instead of asking the action: only "Close", set by
    // allReelshiftFinish(), skips the question. Answer 0 is the first button, "Yes"; any other
    // answer keeps the window and the job as they are.
    if (w_.btClose->text() != kCloseTitle) {
        const int answer = AlertPanel::run(
            {QStringLiteral("   "), QStringLiteral("Cancel conversion ?"), {QStringLiteral("Yes"), QStringLiteral("No")}});
        if (answer != 0)
            return false;
        if (action_)
            action_->stopConvert();
    }
    if (loop_)
        loop_->quit();
    return true;
}

bool ConverterFormController::eventFilter(QObject *watched, QEvent *event)
{
    // windowShouldClose() stands last in the condition because it may ask a question and stop the
    // job; the earlier tests keep it from running for other objects and events.
    if (watched == w_.winConverter && event->type() == QEvent::Close && !windowShouldClose())
        event->ignore();
    return false;
}

void ConverterFormController::stopConvert()
{
    // The same answer as the close box, without a close event the window
    // system could hold back after an earlier refusal.
    if (windowShouldClose())
        w_.winConverter->hide();
}

void ConverterFormController::showPreview()
{
    if (action_)
        action_->showPreview(w_.cbShowPreview->isChecked());
}

// Must run only once for a window. A second run would connect the button again, and one click
// would then call stopConvert() twice.
void ConverterFormController::awakeFromNib()
{
    registerAllComponent();
    skinWindow();
    skinIsChange_ = false;
    // A skin change only sets a flag, so a window that is showing keeps its look until it is
    // opened again.
    notifications::NotificationCenter::defaultCenter().addObserver(this, VRXSkinDidChange,
                                                                   [this](const auto &) { skinDidChange(); });
    connect(w_.btClose, &QAbstractButton::clicked, this, &ConverterFormController::stopConvert);
    connect(w_.cbShowPreview, &QAbstractButton::toggled, this, &ConverterFormController::showPreview);
    w_.winConverter->installEventFilter(this);
}

void ConverterFormController::registerAllComponent()
{
    // Names before registration: the registry keeps the name a component
    // bears when it is registered.
    w_.winConverter->setName(kFormName);
    // The names start with "winKstConverter." while the form is called "winKstConverting", so a
    // name cannot be formed from the form's name: the open box is "winKstConverter.cbOpen".
    const std::pair<VRXComponent *, const char *> fields[] = {
        {w_.cbOpen, "cbOpen"},
        {w_.cbShowPreview, "cbShowPreview"},
        {w_.cbShoutDownMac, "cbShoutDownMac"},
        {w_.txtfldConvertMessage, "txtfldConvertMessage"},
        {w_.pgbSingleProgress, "pgbSingleProgress"},
        {w_.pgbTotalProgress, "pgbTotalProgress"},
        {w_.btClose, "btClose"},
        {w_.imgvPreview, "imgvPreview"},
        {w_.winConverterBackground, "winConverterBackground"},
    };
    for (const auto &[component, field] : fields)
        component->setName(kComponentPrefix + QLatin1String(field));
    for (QObject *component : std::initializer_list<QObject *>{
             w_.winConverter, w_.cbOpen, w_.cbShowPreview, w_.cbShoutDownMac, w_.pgbTotalProgress,
             w_.pgbSingleProgress, w_.txtfldConvertMessage, w_.btClose})
        UIAction::registerComponent(kFormName, component);
}

void ConverterFormController::skinWindow()
{
    // A skin without the form leaves the built layout as it is.
    UISkinAction::reloadSkinXml();
    if (UISkinAction::currentForm(kFormName))
        LoadSkinAction::loadFormXmlInfo(w_.winConverter);
    // The skin's face carries no words: the button's title, which turns
    // from "Cancel" to "Close", is drawn over it.
    w_.btClose->setImagePosition(VRXButtonBase::ImageOverlaps);
}

void ConverterFormController::appendLog(const QString &line)
{
    QTextEdit *log = w_.txtfldConvertMessage;
    log->setReadOnly(false);
    // The text goes in at the cursor, which the user may have moved by clicking or selecting in
    // the log. Moving it to the end keeps the lines in order and drops a selection that the
    // insertion would replace.
    log->moveCursor(QTextCursor::End);
    log->insertPlainText(line);
    log->setReadOnly(true);
}

void ConverterFormController::oneReelshiftFinish(const NodeInfoPtr &node)
{
    if (node)
        appendLog(QStringLiteral("file:%1 Convert Successfully!\n").arg(QString::fromStdString(node->displayInfo().source())));
}

void ConverterFormController::oneReelshiftFail(const QString &name)
{
    appendLog(QStringLiteral("file:%1 Convert Failed!\n").arg(name));
}

void ConverterFormController::allReelshiftFinish()
{
    // The title changes before anything else, so from here on closing no longer asks about
    // cancelling.
    w_.btClose->setText(kCloseTitle);
    // One written file is enough to go on: with 1 success and 2 failures the folder still opens if
    // its box is on. With 0 the box is not consulted.
    if (action_ && action_->finishedOutputs() == 0) {
        // Nothing was written: nothing to open.
        appendLog(kNothingConverted);
        return;
    }
    if (w_.cbOpen->isChecked())
        UIAction::openOutputPath(UIAction::kDefOutputPath);
}
