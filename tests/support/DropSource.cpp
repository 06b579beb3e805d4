// cutdesk_drop_source: stands in for a file manager in end-to-end tests. A
// small window ("dropSource", at the screen's bottom-left corner) starts a
// system drag of the files named on its command line when the left button
// goes down on it; the test moves the pointer to the target and lets go.
// Prints "dropped <action>" or "refused" and ends: 0 when the target took
// the files, 2 when it did not. It ends a while after the drop: on X11 the
// drag returns once the drop is sent, and the target then asks the source
// for the files' addresses.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// How long the files stay offered after the drop.
constexpr int kServeDataMs = 10000;

class DropSource : public QLabel {
public:
    explicit DropSource(QList<QUrl> urls) : QLabel(QStringLiteral("Drag files")), urls_(std::move(urls))
    {
        setObjectName(QStringLiteral("dropSource"));
        setAccessibleName(QStringLiteral("dropSource"));
        setAccessibleDescription(QStringLiteral("dropSource"));
        setAlignment(Qt::AlignCenter);
        setStyleSheet(QStringLiteral("background: #e0c040; color: black;"));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || dragging_)
            return;
        dragging_ = true;
        auto *data = new QMimeData;
        data->setUrls(urls_);
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        if (action == Qt::IgnoreAction)
            std::printf("refused\n");
        else
            std::printf("dropped %d\n", int(action));
        std::fflush(stdout);
        const int status = action == Qt::IgnoreAction ? 2 : 0;
        QTimer::singleShot(kServeDataMs, qApp, [status] { QCoreApplication::exit(status); });
    }

private:
    QList<QUrl> urls_;
    bool dragging_ = false;
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString &path : QCoreApplication::arguments().mid(1))
        urls << QUrl::fromLocalFile(path);
    if (urls.isEmpty()) {
        std::fprintf(stderr, "usage: cutdesk_drop_source FILE...\n");
        return 1;
    }
    DropSource source(urls);
    source.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    source.setGeometry(0, 760, 120, 40);
    source.show();
    return app.exec();
}
