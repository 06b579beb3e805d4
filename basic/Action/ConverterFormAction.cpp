/*
 * Runs one conversion job at a time, from startConvertThread to finishAll or stopConvert. A job is
 * driven by the kConvertEnd notification: convertEnd reports the output that ended, then
 * startNextFile takes the next queued node, and finishAll runs once the queue is empty. A separate
 * one-second timer just reads the position and moves the bars. convertStatue_ is the gate: it is 0
 * while a job runs, and convertEnd ignores notifications at any other value, so it must change
 * before anything that can end a conversion.
 */
#include "ConverterFormAction.h"

#include "MediaItemFill.h"
#include "NotificationCenter.h"
#include "OutlineViewController.h"
#include "UIAction.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>

namespace {

const QString kMainForm = QStringLiteral("winKstMain");

// A missing box counts as off. The state is read once per job into merging_, so a click during the
// job does not change how it goes on.
bool mergeBoxOn()
{
    auto *box = qobject_cast<QAbstractButton *>(
        UIAction::getComponentFromForm(kMainForm, kMainForm + QStringLiteral(".cbMergefile")));
    return box && box->isChecked();
}

QString logName(const NodeInfo &node)
{
    const std::string &source = node.displayInfo().source();
    if (!source.empty())
        return QString::fromStdString(source);
    return QFileInfo(QString::fromStdString(node.getInputFilename())).fileName();
}

}  // namespace

ConverterFormAction::ConverterFormAction(QObject *parent) : QObject(parent) {}

ConverterFormAction::~ConverterFormAction()
{
    // stopConvert does nothing once a job has ended, and clean can run twice without harm, so this
    // pair covers both an idle and a running object.
    stopConvert();
    clean();
}

// Scales by multiplying before dividing, which keeps the fraction: 1,500,000 of 6,000,000 us gives
// 1,500,000 * 10000 / 6,000,000 = 2500. A zero or negative maximum gives 0 instead of a division
// by zero, and a position past the end gives a full bar.
int ConverterFormAction::barValue(int64_t position, int64_t maximum)
{
    if (maximum <= 0)
        return 0;
    position = std::clamp<int64_t>(position, 0, maximum);
    // An hour is 3.6e9 us: the product stays far inside 64 bits.
    return int(position * kBarSteps / maximum);
}

// A node without a span, or with its end before its start, counts as 0, so it cannot pull the
// job's total down.
int64_t ConverterFormAction::spanOf(const NodeInfo &node)
{
    int64_t start = 0, end = 0;
    if (!MediaItemFill::conversionSpan(node, &start, &end) || end < start)
        return 0;
    return end - start;
}

std::shared_ptr<ProfileSettingInfo> ConverterFormAction::getFirstProfileSetting(const NodeInfoPtr &root)
{
    if (!root)
        return nullptr;
    // The first ticked child decides even when its own profile is null; later children are not
    // asked.
    for (const NodeInfoPtr &child : root->getChildNode()) {
        if (child && child->getIsSelected())
            return child->curProfileSetting();
    }
    return nullptr;
}

void ConverterFormAction::startConvertThread()
{
    const NodeInfoPtr root = OutlineViewController::rootNode();
    if (!root)
        return;
    // Drops the previous job's timer, object and observer first, so that convertEnd is not
    // registered twice.
    clean();
    notifications::NotificationCenter::defaultCenter().addObserver(this, ConvertMedia::kConvertEnd,
                                                                   [this](const auto &) { convertEnd(); });
    convertStatue_ = 0;
    merging_ = mergeBoxOn();
    convertMedia_ = std::make_unique<ConvertMedia>();
    arrWaitForCon.clear();
    curConvertNode_.reset();
    convertedTime_ = 0;
    finishedOutputs_ = 0;
    // A fresh system has no output folder yet.
    UIAction::creatOutputDirectory(UIAction::kDefOutputPath);
    bool started = false;
    if (merging_) {
        root->setOutputPath(UIAction::kDefOutputPath);
        root->setOutputFilename(kMergeName);
        const auto profile = getFirstProfileSetting(root);
        root->setCurProfileSetting(profile);
        mergeName_ = profile ? kMergeName + QLatin1Char('.') + profile->extName : kMergeName;
        // encode answers 0 when the conversion has started; the length is asked for after that and
        // serves both bars, since a merged job is a single output.
        started = convertMedia_->encode(root, previewView) == 0;
        m_iTotalTime = started ? int64_t(convertMedia_->getLength()) : 0;
        setSingleMaximum(m_iTotalTime);
        if (!started && delegate)
            delegate->oneReelshiftFail(mergeName_);
    } else {
        // The spans are summed before the first file starts, so the whole-job bar has its final
        // scale from the beginning.
        m_iTotalTime = 0;
        for (const NodeInfoPtr &child : root->getChildNode()) {
            if (!child || !child->getIsSelected())
                continue;
            m_iTotalTime += spanOf(*child);
            arrWaitForCon.push_back(child);
            child->setOutputPath(UIAction::kDefOutputPath);
        }
        started = startNextFile();
    }
    setBars(0, 0);
    // Also reached when no file is ticked or each one was refused: the delegate still hears that
    // the job ended, and no timer is made.
    if (!started) {
        finishAll();
        return;
    }
    _timer = new QTimer(this);
    _timer->setInterval(1000);
    connect(_timer, &QTimer::timeout, this, &ConverterFormAction::getCurrentConvertTime);
    _timer->start();
}

bool ConverterFormAction::startNextFile()
{
    while (!arrWaitForCon.empty()) {
        // The node becomes current and leaves the queue before encode is asked, so a refused file
        // is not tried again. The same ConvertMedia object serves the whole queue.
        curConvertNode_ = arrWaitForCon.front();
        arrWaitForCon.erase(arrWaitForCon.begin());
        if (convertMedia_->encode(curConvertNode_, previewView) == 0) {
            setSingleMaximum(int64_t(convertMedia_->getLength()));
            return true;
        }
        // Refused: reported, counted as done, and the next one goes.
        if (delegate)
            delegate->oneReelshiftFail(logName(*curConvertNode_));
        convertedTime_ += spanOf(*curConvertNode_);
    }
    curConvertNode_.reset();
    return false;
}

void ConverterFormAction::getCurrentConvertTime()
{
    if (!convertMedia_)
        return;
    const int64_t position = int64_t(convertMedia_->getCurrentTime());
    // convertedTime_ holds the spans of the files already dealt with. With files of 60 s and 30 s
    // and the second at 15 s, the total is 75 s of 90 s, which is 8333 steps. In a merged job it
    // stays 0 and both bars move together.
    setBars(position, convertedTime_ + position);
}

void ConverterFormAction::convertEnd()
{
    if (!convertMedia_ || convertStatue_ != 0)
        return;
    const bool finished = ConvertMedia::getConvertResult() == reelshift::kConvertFinished;
    if (finished)
        ++finishedOutputs_;
    if (delegate) {
        if (curConvertNode_ && finished)
            delegate->oneReelshiftFinish(curConvertNode_);
        else if (curConvertNode_)
            delegate->oneReelshiftFail(logName(*curConvertNode_));
        else if (!finished)
            delegate->oneReelshiftFail(mergeName_);
    }
    // A failed file's span is added as well, since its share of the job is over; this has to
    // happen before startNextFile replaces the current node.
    if (curConvertNode_)
        convertedTime_ += spanOf(*curConvertNode_);
    if (!merging_ && startNextFile()) {
        setBars(0, convertedTime_);
        return;
    }
    finishAll();
}

void ConverterFormAction::finishAll()
{
    // The delegate is told last, when the status, timer and job object are already at rest.
    curConvertNode_.reset();
    convertStatue_ = 1;
    clean();
    // Full bars say the work is done; a job that wrote nothing leaves them empty.
    const bool wrote = finishedOutputs_ > 0;
    if (singleProgress)
        singleProgress->setValue(wrote ? singleProgress->maximum() : singleProgress->minimum());
    if (totalProgress)
        totalProgress->setValue(wrote ? totalProgress->maximum() : totalProgress->minimum());
    if (delegate)
        delegate->allReelshiftFinish();
}

bool ConverterFormAction::stopConvert()
{
    if (convertStatue_ == 0) {
        // Set before stopEnCode, so that an end notification arriving while the engine stops is
        // not taken for a finished or failed output and does not start the next file.
        convertStatue_ = 1;
        if (convertMedia_)
            convertMedia_->stopEnCode();
        clean();
    }
    return true;
}

void ConverterFormAction::clean()
{
    if (_timer) {
        _timer->stop();
        delete _timer;
        _timer = nullptr;
    }
    convertMedia_.reset();
    notifications::NotificationCenter::defaultCenter().removeObserver(this, ConvertMedia::kConvertEnd);
}

void ConverterFormAction::showPreview(bool show)
{
    if (convertMedia_)
        convertMedia_->showConvertPreview(show);
}

void ConverterFormAction::setSingleMaximum(int64_t maximum)
{
    singleTime_ = maximum;
    if (singleProgress) {
        singleProgress->setRange(0, kBarSteps);
        singleProgress->setValue(0);
    }
}

void ConverterFormAction::setBars(int64_t single, int64_t total)
{
    // The bars are QPointers, which turn null when their widgets are destroyed, so each is tested
    // on every update.
    if (singleProgress) {
        singleProgress->setRange(0, kBarSteps);
        singleProgress->setValue(barValue(single, singleTime_));
    }
    if (totalProgress) {
        totalProgress->setRange(0, kBarSteps);
        totalProgress->setValue(barValue(total, m_iTotalTime));
    }
}
