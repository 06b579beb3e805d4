#pragma once
// The software-update checker of the three applications: reads our update
// feed (README.md: its format and where it is) within a bounded time and
// compares its version with the product's. A background check speaks only
// of a newer version; an on-demand check always answers (newer, up to date
// or failed). The answers are shown in alerts that do not block (a newer
// version's alert has a button that opens its page through the page
// opener the application gives). Nothing is written anywhere.
// Main thread only.
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>


class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace updatecheck {

// The user default holding the feed's address, and the bundle file holding
// its default (in the bundle's resource folder).
inline const QString kFeedAddressKey = QStringLiteral("updateFeedURL");
inline const QString kDefaultsFile = QStringLiteral("Defaults.ini");
// A check ends within this time.
constexpr int kCheckTimeoutMs = 15000;
// The largest feed read.
constexpr qint64 kMaxFeedBytes = 64 * 1024;

struct Feed {
    QString version;
    QUrl page;
};

// The feed in `xml`, or nothing (with the reason in *error) when it does not
// read, lacks its version or page, or names a page that is not https.
std::optional<Feed> parseFeed(const QByteArray &xml, QString *error = nullptr);
// Compares dotted versions number by number (missing numbers are 0):
// negative, 0 or positive as a is older than, equal to or newer than b;
// nothing when either is not such a version.
std::optional<int> compareVersions(const QString &a, const QString &b);
// The feed's address: the user default, else the bundle's default in
// `resourceFolder`; an invalid address when neither is an https or file
// address.
QUrl feedAddress(const QString &resourceFolder);

struct Answer {
    enum class Kind { Newer, UpToDate, Failed };
    Kind kind = Kind::Failed;
    QString latestVersion;  // Newer and UpToDate
    QUrl page;              // Newer
    QString reason;         // Failed, for the log
};

// Asks the feed and answers once per check. Checks do not overlap: a check
// asked for while one runs is dropped, except that an on-demand check then
// makes the running one answer as on demand.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    // `currentVersion`: the product's version text; `productName` titles the
    // alerts.
    UpdateChecker(const QString &currentVersion, const QString &productName, const QUrl &feed,
                  QObject *parent = nullptr);
    ~UpdateChecker() override;

    // Opens a page address (UTF-8); by default the desktop's handler.
    void setPageOpener(std::function<bool(const char *)> opener) { opener_ = std::move(opener); }
    // The bound of one check, in milliseconds (kCheckTimeoutMs by default).
    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

    // The check at start: an alert only for a newer version.
    void checkInBackground();
    // The check from the menu: an alert for every answer.
    void checkForUpdates();
    bool isChecking() const { return reply_ != nullptr; }

    // The alert of the last answer shown, while it is open.
    QMessageBox *alert() const { return alert_; }
    // Opens the page of the newer version the last answer named.
    bool openNewerPage() const;

signals:
    // Every answer, shown or not; onDemand tells the kind of check.
    void answered(const updatecheck::Answer &answer, bool onDemand);

private:
    void start(bool onDemand);
    void finish(QNetworkReply *reply);
    void conclude(const Answer &answer);
    void show(const Answer &answer);

    QString currentVersion_;
    QString productName_;
    QUrl feed_;
    int timeoutMs_ = kCheckTimeoutMs;
    bool onDemand_ = false;
    QNetworkAccessManager *network_ = nullptr;
    QNetworkReply *reply_ = nullptr;
    QTimer *deadline_ = nullptr;
    QUrl newerPage_;
    QPointer<QMessageBox> alert_;
    std::function<bool(const char *)> opener_;
};

}  // namespace updatecheck
