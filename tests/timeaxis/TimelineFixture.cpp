#include "TimelineFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace timelinetest {

namespace {
std::string titleOf(VRXtimeImageView *view)
{
    return view ? view->textStr.toStdString() : std::string("none");
}
std::string idOf(VRXtimeAxisView *row)
{
    return row ? row->viewID().toStdString() : std::string("none");
}
}  // namespace

void RecordingDelegate::selectItemView_andDataInfo(VRXtimeImageView *view, std::shared_ptr<VRXtimeAxisDataInfo>)
{
    reports.push_back("select " + titleOf(view));
}
void RecordingDelegate::timeAxisViewDataChanged(VRXtimeAxisView *row)
{
    reports.push_back("dataChanged " + idOf(row));
}
void RecordingDelegate::timeAxisViewDidDelItem(VRXtimeAxisView *row)
{
    reports.push_back("didDel " + idOf(row));
}
void RecordingDelegate::VRXDeleteTimeImageViewClick(VRXtimeAxisView *row, std::shared_ptr<VRXtimeAxisDataInfo> r)
{
    reports.push_back("delete " + idOf(row) + " " + (r ? r->nameStr.toStdString() : std::string()));
}
void RecordingDelegate::addItemViewFinish(VRXtimeImageView *view, const QString &viewID)
{
    reports.push_back("added " + viewID.toStdString() + " " + titleOf(view));
    if (onAdd)
        onAdd(view, viewID);
}
void RecordingDelegate::timeAxisViewDidAddTransition(VRXtimeImageView *view)
{
    reports.push_back("didAddTransition " + titleOf(view));
}
void RecordingDelegate::timeAxisViewWillDeleteTransfer(VRXtimeImageView *view)
{
    reports.push_back("willDeleteTransfer " + titleOf(view));
}
void RecordingDelegate::changeTimeEvent(float seconds)
{
    reports.push_back("changeTime");
    times.push_back(seconds);
}

void makeSkin(const std::string &folder, int needleHeight, const QString &settings)
{
    auto save = [&](const char *name, const QImage &image) {
        ASSERT_TRUE(image.save(QString::fromStdString(folder + "/" + name)));
    };
    auto filled = [](int w, int h, QColor color) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    };
    QImage needle = filled(11, needleHeight, Qt::transparent);
    {
        QPainter p(&needle);
        p.fillRect(QRect(0, 0, 11, 14), QColor(230, 40, 40));
        p.fillRect(QRect(5, 0, 1, needleHeight), QColor(230, 40, 40));
    }
    save("VRXTimeAxis_Line.png", needle);
    QImage bg(64, 64, QImage::Format_ARGB32);
    {
        QPainter p(&bg);
        QLinearGradient g(0, 0, 0, 64);
        g.setColorAt(0, QColor(70, 70, 78));
        g.setColorAt(1, QColor(40, 40, 46));
        p.fillRect(bg.rect(), g);
    }
    save("VRXTimeAxis_Bg.png", bg);
    save("VRXTimeAxis_Bg2.png", bg);
    save("VRXTimeAxis_itemBg.png", filled(16, 40, QColor(60, 90, 150)));
    save("VRXTimeAxis_btnLeft.png", filled(8, 20, QColor(240, 240, 240)));
    save("VRXTimeAxis_btnLeftEnd.png", filled(8, 20, QColor(240, 200, 60)));
    save("VRXTimeAxis_btnRight.png", filled(8, 20, QColor(240, 240, 240)));
    save("VRXTimeAxis_btnRightEnd.png", filled(8, 20, QColor(240, 200, 60)));
    if (!settings.isNull()) {
        QFile f(QString::fromStdString(folder + "/VRXComponent-setting.plist"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(settings.toUtf8());
    }
}

Timeline::Timeline(const std::string &skin, int width, int height)
{
    area.resize(width, height + 40);
    container = new VRXtimeParentView;
    container->resize(width, height);
    area.setWidget(container);
    area.show();
    // The editor's order of set-up.
    container->setConScrollV(&area);
    container->setSetp(80);
    container->setDelegte(&delegate);
    container->setUndoRegistrar(&undo);
    container->setSkinPath(QString::fromStdString((skin.empty() ? dir.path() : skin) + "/"));
    container->setSetp(48);
    delegate.reports.clear();
    delegate.times.clear();
}

Timeline::~Timeline()
{
    undo.removeAllActions();
    delete area.takeWidget();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

VRXtimeImageView *Timeline::add(const char *rowId, std::shared_ptr<VRXtimeAxisDataInfo> r)
{
    VRXtimeAxisView *target = row(rowId);
    if (!target)
        return nullptr;
    target->addItem(r);
    VRXtimeImageView *view = target->getSeleteView();
    delegate.reports.clear();
    undo.removeAllActions();
    return view;
}

std::shared_ptr<VRXtimeAxisDataInfo> record(const char *name, float start, float length, int type)
{
    auto r = std::make_shared<VRXtimeAxisDataInfo>();
    r->nameStr = QString::fromLatin1(name);
    r->currStartTime = start;
    r->currTimeLen = length;
    r->startTime = 0;
    r->endTime = length;
    r->videoLen = 60;
    r->type = type;
    QImage thumb(64, 36, QImage::Format_ARGB32);
    thumb.fill(type == 2 ? QColor(60, 170, 90) : type == 5 ? QColor(200, 120, 40) : QColor(90, 140, 210));
    r->image = thumb;
    return r;
}

std::vector<std::string> operations(const TimeAxisUndoRecorder &undo)
{
    std::vector<std::string> names;
    for (const auto &entry : undo.entries())
        names.emplace_back(undoOperationName(entry.operation));
    return names;
}

void mouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button =
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    if (type == QEvent::MouseButtonRelease)
        buttons = Qt::NoButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QPointF itemPoint(VRXtimeImageView *view, double fromLeft)
{
    return QPointF(fromLeft, view->height() / 2.0);
}

}  // namespace timelinetest
