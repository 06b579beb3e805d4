// Reading the update feed and comparing versions.
#include "UpdateCheck.h"

#include "BoundedRead.h"

#include <QDomDocument>
#include <QDomElement>
#include <QSettings>

namespace updatecheck {

namespace {

// A version has at most this many numbers (real ones have three or four);
// a longer one is no version.
constexpr qsizetype kMaxVersionNumbers = 16;
// The largest bundle defaults file read.
constexpr qint64 kMaxDefaultsBytes = 64 * 1024;

bool failWith(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// The numbers of a dotted version: "1.2.3" gives 1, 2 and 3, while an empty text, "1..2" or "v1.2"
// gives nothing.
std::optional<QList<qulonglong>> versionNumbers(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Dots are counted before the text is split, so an overlong one is not cut into parts first.
    // 16 numbers have 15 dots; a 16th dot is refused.
    if (trimmed.count(QLatin1Char('.')) >= kMaxVersionNumbers)
        return std::nullopt;
    const QStringList parts = trimmed.split(QLatin1Char('.'));
    QList<qulonglong> numbers;
    for (const QString &part : parts) {
        bool ok = false;
        // Leading zeros do not count, so "1.02" equals "1.2". The limit of nine characters below
        // makes 999999999 the largest number.
        const qulonglong n = part.toULongLong(&ok);
        // Digits only: no signs, blanks or suffixes.
        if (!ok || part.isEmpty() || part.size() > 9 || part.contains(QLatin1Char('+')))
            return std::nullopt;
        numbers << n;
    }
    return numbers;
}

bool fetchable(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("https") ||
                             (url.scheme() == QLatin1String("file") && !url.toLocalFile().isEmpty()));
}

}  // namespace

// The first difference decides, compared as numbers and not as text: "1.10" against "1.9" gives 1,
// since 10 is above 9. "2" against "2.0" gives 0, the missing number being read as 0.
std::optional<int> compareVersions(const QString &a, const QString &b)
{
    const auto x = versionNumbers(a), y = versionNumbers(b);
    if (!x || !y)
        return std::nullopt;
    for (qsizetype i = 0; i < std::max(x->size(), y->size()); ++i) {
        const qulonglong p = i < x->size() ? x->at(i) : 0, q = i < y->size() ? y->at(i) : 0;
        if (p != q)
            return p < q ? -1 : 1;
    }
    return 0;
}

std::optional<Feed> parseFeed(const QByteArray &xml, QString *error)
{
    if (xml.size() > kMaxFeedBytes) {
        failWith(error, QStringLiteral("the feed is larger than %1 bytes").arg(kMaxFeedBytes));
        return std::nullopt;
    }
    // Searched in the raw bytes before the parser sees them, because declared entities can make a
    // small text expand into a very large one. The words are refused wherever they stand, even
    // within a comment.
    if (xml.contains("<!DOCTYPE") || xml.contains("<!ENTITY")) {
        failWith(error, QStringLiteral("the feed declares a document type"));
        return std::nullopt;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    if (!document.setContent(xml, &message, &line)) {
        failWith(error, QStringLiteral("the feed is no XML (line %1: %2)").arg(line).arg(message));
        return std::nullopt;
    }
    const QDomElement root = document.documentElement();
    // Looking up a child of a null element gives a null element, so root and child can be checked
    // together below.
    const QDomElement latest = root.firstChildElement(QStringLiteral("latest"));
    if (root.tagName() != QLatin1String("update") || latest.isNull() ||
        !latest.nextSiblingElement(QStringLiteral("latest")).isNull()) {
        failWith(error, QStringLiteral("the feed has no single <latest> in <update>"));
        return std::nullopt;
    }
    // An absent attribute reads as an empty text, which fails the version or the page check below.
    // Strict mode refuses a malformed address instead of repairing it.
    Feed feed{latest.attribute(QStringLiteral("version")).trimmed(),
              QUrl(latest.attribute(QStringLiteral("page")).trimmed(), QUrl::StrictMode)};
    if (!versionNumbers(feed.version)) {
        failWith(error, QStringLiteral("the feed's version \"%1\" is no version").arg(feed.version));
        return std::nullopt;
    }
    if (!feed.page.isValid() || feed.page.scheme() != QLatin1String("https") || feed.page.host().isEmpty()) {
        failWith(error, QStringLiteral("the feed's page is no https address"));
        return std::nullopt;
    }
    return feed;
}

QUrl feedAddress(const QString &resourceFolder)
{
    // The bundle's default is asked for only when the user default is blank. A user default that
    // is set but not fetchable gives the invalid address, which UpdateChecker::start() answers as
    // failed.
    QString text = QSettings().value(kFeedAddressKey).toString().trimmed();
    const QString defaults = resourceFolder + QLatin1Char('/') + kDefaultsFile;
    // QSettings reads a file whole and would wait on a FIFO: only a small
    // regular file is handed to it.
    if (text.isEmpty() && !resourceFolder.isEmpty() && boundedread::isSmallRegularFile(defaults, kMaxDefaultsBytes))
        text = QSettings(defaults, QSettings::IniFormat).value(kFeedAddressKey).toString().trimmed();
    const QUrl url(text, QUrl::StrictMode);
    return fetchable(url) ? url : QUrl();
}

}  // namespace updatecheck
