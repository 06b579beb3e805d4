// Asking the feed, within its bound.
#include "UpdateCheck.h"

#include "BoundedRead.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace updatecheck {

UpdateChecker::UpdateChecker(const QString &currentVersion, const QString &productName, const QUrl &feed,
                             QObject *parent)
    : QObject(parent), currentVersion_(currentVersion), productName_(productName), feed_(feed),
      network_(new QNetworkAccessManager(this)), deadline_(new QTimer(this)),
      opener_([](const char *address) { return QDesktopServices::openUrl(QUrl(QString::fromUtf8(address))); })
{
    deadline_->setSingleShot(true);
    // Aborting makes the reply emit finished(), so a check that runs out of time ends in finish()
    // as a failed answer, like a network error.
    connect(deadline_, &QTimer::timeout, this, [this] {
        if (reply_)
            reply_->abort();
    });
}

UpdateChecker::~UpdateChecker()
{
    if (reply_) {
        // The disconnect has to come first: abort() emits finished(), which would otherwise run
        // finish() and give an answer from an object being destroyed.
        reply_->disconnect(this);
        reply_->abort();
    }
    delete alert_;
}

void UpdateChecker::checkInBackground()
{
    start(false);
}

void UpdateChecker::checkForUpdates()
{
    start(true);
}

void UpdateChecker::start(bool onDemand)
{
    if (reply_) {
        // The flag can only be raised while a check runs: a menu check turns a background one into
        // on demand, but a background check does not silence one from the menu.
        onDemand_ = onDemand_ || onDemand;
        return;
    }
    onDemand_ = onDemand;
    if (!feed_.isValid()) {
        conclude({Answer::Kind::Failed, {}, {}, QStringLiteral("no update feed address")});
        return;
    }
    // A local feed is opened on this thread: a FIFO in its place would hold
    // the application.
    if (feed_.isLocalFile() && !boundedread::isSmallRegularFile(feed_.toLocalFile(), kMaxFeedBytes)) {
        conclude({Answer::Kind::Failed, {}, {}, QStringLiteral("the feed is no regular file of at most %1 bytes").arg(kMaxFeedBytes)});
        return;
    }
    QNetworkRequest request(feed_);
    // This timeout limits how long the transfer may stand still; a feed that trickles in keeps it
    // from expiring. deadline_ below bounds the check as a whole.
    request.setTransferTimeout(timeoutMs_);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    reply_ = network_->get(request);
    // A feed larger than any feed is not read to its end.
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > kMaxFeedBytes && reply_)
            reply_->abort();
    });
    connect(reply_, &QNetworkReply::finished, this, [this, reply = reply_] { finish(reply); });
    deadline_->start(timeoutMs_);
}

void UpdateChecker::finish(QNetworkReply *reply)
{
    deadline_->stop();
    // Cleared before conclude(), so that a slot of answered() can already start the next check.
    // The reply is deleted later because this runs inside its own signal and its data is still
    // read below.
    reply_ = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        conclude({Answer::Kind::Failed, {}, {}, reply->errorString()});
        return;
    }
    QString error;
    // One byte more than the limit is asked for, so that parseFeed() sees 65537 bytes and refuses
    // the feed instead of parsing a cut one.
    const std::optional<Feed> feed = parseFeed(reply->read(kMaxFeedBytes + 1), &error);
    if (!feed) {
        conclude({Answer::Kind::Failed, {}, {}, error});
        return;
    }
    const std::optional<int> order = compareVersions(feed->version, currentVersion_);
    // parseFeed() has already accepted the feed's version, so a missing result can only come from
    // the product's own.
    if (!order) {
        conclude({Answer::Kind::Failed, {}, {},
                  QStringLiteral("the product's version \"%1\" is no version").arg(currentVersion_)});
        return;
    }
    if (*order > 0)
        conclude({Answer::Kind::Newer, feed->version, feed->page, {}});
    else
        conclude({Answer::Kind::UpToDate, feed->version, {}, {}});
}

void UpdateChecker::conclude(const Answer &answer)
{
    const bool onDemand = onDemand_;
    if (answer.kind == Answer::Kind::Failed)
        qWarning("Update check failed: %s", qPrintable(answer.reason));
    // Replaced by each answer, shown or not, so the page of an earlier answer does not outlive it.
    // The empty address makes openNewerPage() return false.
    newerPage_ = answer.kind == Answer::Kind::Newer ? answer.page : QUrl();
    if (onDemand || answer.kind == Answer::Kind::Newer)
        show(answer);
    emit answered(answer, onDemand);
}

bool UpdateChecker::openNewerPage() const
{
    if (!newerPage_.isValid())
        return false;
    // Kept in a variable because the opener gets a bare pointer into it, valid only while this
    // array lives.
    const QByteArray address = newerPage_.toString(QUrl::FullyEncoded).toUtf8();
    return opener_ && opener_(address.constData());
}

}  // namespace updatecheck
