#pragma once
// The Basic editor's conversion queue: converts the ticked files of the main
// window's tree through one ConvertMedia per job, either one output per
// file in tree order (each started from the end of the one before) or, with
// the merge box on, one output "Merge Video" joining them all. It moves the
// current-output and whole-job bars every second and tells its delegate,
// the conversion window's controller, of each finished or failed output and
// of the job's end. A request the job or the layer refuses is reported as
// failed and the queue goes on. Times are 64-bit microseconds; the bars
// show them scaled into their int range. Made once by ConverterFormController
// and kept; main thread only.
#include "ConvertMedia.h"
#include "NodeInfo.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QProgressBar;
class QTimer;
class QWidget;

class ConverterFormActionDelegate {
public:
    virtual ~ConverterFormActionDelegate() = default;
    // One output is finished: the file's node, or null for a merged output.
    virtual void oneReelshiftFinish(const NodeInfoPtr &node) = 0;
    // One output failed, was refused or cancelled by the layer: the name the
    // log gives it (the file's name, or the merged output's file name).
    virtual void oneReelshiftFail(const QString &name) = 0;
    // The job has ended (not after a cancel); finishedOutputs() tells
    // whether it wrote anything.
    virtual void allReelshiftFinish() = 0;
};

class ConverterFormAction : public QObject {
    Q_OBJECT
public:
    // The merged output's file name without extension.
    static inline const QString kMergeName = QStringLiteral("Merge Video");
    // Range of the bars: microseconds are scaled into it.
    static constexpr int kBarSteps = 10000;

    explicit ConverterFormAction(QObject *parent = nullptr);
    // Cancels a running job first.
    ~ConverterFormAction() override;

    ConverterFormActionDelegate *delegate = nullptr;
    QPointer<QProgressBar> totalProgress, singleProgress;
    QPointer<QWidget> previewView;

    // Starts a job over the tree's root: nothing without a root.
    void startConvertThread();
    // "CONVERTEND" during a job: reports the output, starts the next or ends.
    void convertEnd();
    // The timer's tick: both bars from the layer's position.
    void getCurrentConvertTime();
    // Cancels a running job (engine stopped, job object released); true.
    bool stopConvert();
    // Stops the timer, releases the job object, stops observing. Repeatable.
    void clean();
    void showPreview(bool show);
    // The output profile of the root's first ticked file, or null.
    static std::shared_ptr<ProfileSettingInfo> getFirstProfileSetting(const NodeInfoPtr &root);

    // 0 while a job runs, 1 once it has ended or been cancelled.
    int convertStatue() const { return convertStatue_; }
    bool isRunning() const { return convertMedia_ != nullptr; }
    const NodeInfoPtr &curConvertNode() const { return curConvertNode_; }
    int64_t totalTime() const { return m_iTotalTime; }
    int64_t singleTime() const { return singleTime_; }
    int64_t convertedTime() const { return convertedTime_; }
    // Outputs of the current (or last) job that the layer reported finished.
    int finishedOutputs() const { return finishedOutputs_; }
    // Each bar's value for `position` of `maximum` microseconds.
    static int barValue(int64_t position, int64_t maximum);

private:
    // The span a file's output takes, microseconds.
    static int64_t spanOf(const NodeInfo &node);
    // Requests wait-queue entries until one starts; false when none did.
    bool startNextFile();
    void finishAll();
    void setSingleMaximum(int64_t maximum);
    void setBars(int64_t single, int64_t total);

    std::unique_ptr<ConvertMedia> convertMedia_;
    std::vector<NodeInfoPtr> arrWaitForCon;
    NodeInfoPtr curConvertNode_;
    bool merging_ = false;
    QString mergeName_;
    int64_t m_iTotalTime = 0;
    int64_t singleTime_ = 0;
    int64_t convertedTime_ = 0;
    int convertStatue_ = 1;
    int finishedOutputs_ = 0;
    QTimer *_timer = nullptr;
};
