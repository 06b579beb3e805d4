// The update checker: the feed's format, versions, where the feed is, and
// the answers of a check over feeds in files and from a silent server.
#include "UpdateCheck.h"

#include "TestApplication.h"
#include "ReaderChecks.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using updatecheck::Answer;

// Both texts go into the XML unescaped, so a case can put in whatever it wants to see refused. The
// default page is a good https address: a case that gives only a version is decided by that
// version.
QByteArray Feed(const QByteArray &version, const QByteArray &page = "https://www.kestrava.example/cutdesk/download")
{
    return "<?xml version=\"1.0\"?>\n<update><latest version=\"" + version + "\" page=\"" + page + "\"/></update>\n";
}

struct FeedCase {
    const char *what;
    QByteArray xml;
    bool reads;
};

TEST(UpdateFeed, OnlyAWellFormedFeedWithAVersionAndAnHttpsPageReads)
{
    // The last four cases sit at the limits. "Too large" is a good feed followed by spaces, which
    // XML allows after the root, so its length alone refuses it. A version of "1" and 15 times
    // ".2" has 16 numbers and still reads; one more makes 17 and does not.
    const FeedCase cases[] = {
        {"a feed", Feed("1.2.0"), true},
        {"a one-number version", Feed("2"), true},
        {"other elements beside it",
         "<update><note>x</note><latest version=\"1.0\" page=\"https://a.example/\"/></update>", true},
        {"no latest", "<update/>", false},
        {"two latest", "<update><latest version=\"1\" page=\"https://a.example/\"/><latest version=\"2\" page=\"https://a.example/\"/></update>", false},
        {"another root", "<feed><latest version=\"1\" page=\"https://a.example/\"/></feed>", false},
        {"a version with a word", Feed("1.2-beta"), false},
        {"an empty version", Feed(""), false},
        {"a signed number", Feed("1.-2"), false},
        {"an http page", Feed("1.2", "http://www.kestrava.example/"), false},
        {"a script page", Feed("1.2", "javascript:alert(1)"), false},
        {"a file page", Feed("1.2", "file:///etc/passwd"), false},
        {"no XML", "version 1.2", false},
        {"a document type", "<!DOCTYPE update [<!ENTITY e \"1.2\">]><update><latest version=\"&e;\" page=\"https://a.example/\"/></update>", false},
        {"too large", Feed("1.2") + QByteArray(updatecheck::kMaxFeedBytes, ' '), false},
        {"a version of 16 numbers", Feed(QByteArray("1").append(QByteArray(".2").repeated(15))), true},
        {"a version of 17 numbers", Feed(QByteArray("1").append(QByteArray(".2").repeated(16))), false},
        {"a version of 30 001 numbers", Feed(QByteArray("1").append(QByteArray(".2").repeated(30000))), false},
    };
    for (const FeedCase &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const auto feed = updatecheck::parseFeed(c.xml, &error);
        EXPECT_EQ(feed.has_value(), c.reads) << error.toStdString();
        // The error text is set exactly when nothing was read, so a caller may go by either of the
        // two.
        EXPECT_EQ(error.isEmpty(), c.reads);
    }
    // The table checks only whether a feed reads; here its contents are compared. The error
    // argument is left out, which parseFeed must allow.
    const auto feed = updatecheck::parseFeed(Feed("1.2.0"));
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->version, "1.2.0");
    EXPECT_EQ(feed->page, QUrl("https://www.kestrava.example/cutdesk/download"));
}

TEST(UpdateFeed, VersionsCompareNumberByNumber)
{
    const struct {
        const char *a, *b;
        // The sign of a against b, or no value when either text is not a version. Numbers are
        // compared as numbers, so 1.10 is above 1.9 and 2 is below 10, and a missing number counts
        // as zero: 1.2 equals 1.2.0.
        std::optional<int> order;
    } cases[] = {
        {"1.0.0", "1.0.0", 0}, {"1.2", "1.2.0", 0},  {"1.10", "1.9", 1},     {"1.0.1", "1.0", 1},
        {"0.9", "1.0", -1},    {"2", "10", -1},      {"1.0", "1.x", std::nullopt}, {"", "1", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(updatecheck::compareVersions(c.a, c.b), c.order);
    }
}

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        // Set before a test body opens its first QSettings(), so that the tests do not work on the
        // settings of the user who runs them. The organization and application names below choose
        // the store which a QSettings() without arguments opens.
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
        QCoreApplication::setOrganizationName("CutDeskTest");
        QCoreApplication::setApplicationName("UpdateCheck");
    }

    // The file is closed as the function returns, so its bytes are written out before a checker
    // opens the address. A test that needs several feeds at once gives them different names, since
    // opening with WriteOnly empties an existing file.
    QUrl write(const QByteArray &feed, const QString &name = "update.xml")
    {
        QFile file(home_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(feed);
        return QUrl::fromLocalFile(file.fileName());
    }

    // Runs one check and waits for its answer within the bound.
    Answer check(updatecheck::UpdateChecker &checker, bool onDemand)
    {
        // The spy is connected before the check starts, because the answer may come before the
        // call returns. That is also why the count is looked at before waiting: wait() reacts to a
        // further signal only, and would run out its time after an early one.
        QSignalSpy answered(&checker, &updatecheck::UpdateChecker::answered);
        onDemand ? checker.checkForUpdates() : checker.checkInBackground();
        EXPECT_TRUE(answered.size() == 1 || answered.wait(updatecheck::kCheckTimeoutMs + 1000));
        EXPECT_EQ(answered.size(), 1);
        // Without this a missing answer would be indexed in an empty list; the failure is already
        // recorded above.
        if (answered.isEmpty())
            return {};
        EXPECT_EQ(answered[0][1].toBool(), onDemand);
        return answered[0][0].value<Answer>();
    }

    // Declared before the folder, so the application is built first and outlives it. The alerts
    // are widgets and need it.
    TestApplication<QApplication> app_;
    QTemporaryDir home_;
};

TEST_F(UpdateCheck, TheFeedIsTheUserDefaultElseTheBundlesDefault)
{
    QTemporaryDir bundle;
    QSettings defaults(bundle.filePath(updatecheck::kDefaultsFile), QSettings::IniFormat);
    defaults.setValue(updatecheck::kFeedAddressKey, "https://www.kestrava.example/cutdesk/update.xml");
    // setValue alone changes only what is in memory. feedAddress is given just the folder, so the
    // file must be on disk by now.
    defaults.sync();
    EXPECT_EQ(updatecheck::feedAddress(bundle.path()), QUrl("https://www.kestrava.example/cutdesk/update.xml"));
    QSettings().setValue(updatecheck::kFeedAddressKey, "file:///srv/mirror/update.xml");
    EXPECT_EQ(updatecheck::feedAddress(bundle.path()), QUrl("file:///srv/mirror/update.xml"));
    // A user's address that is refused does not fall back to the bundle's: the bundle still holds
    // a good one here, and the result is invalid all the same. https and file addresses were
    // accepted above.
    for (const char *refused : {"http://www.kestrava.example/update.xml", "ftp://a.example/u.xml", "not an address"}) {
        QSettings().setValue(updatecheck::kFeedAddressKey, refused);
        EXPECT_FALSE(updatecheck::feedAddress(bundle.path()).isValid()) << refused;
    }
    QSettings().remove(updatecheck::kFeedAddressKey);
    EXPECT_FALSE(updatecheck::feedAddress(QString()).isValid()) << "no default anywhere";
}

TEST_F(UpdateCheck, ANewerVersionIsToldWithAButtonThatOpensItsPage)
{
    updatecheck::UpdateChecker checker("1.0.0", "CutDesk", write(Feed("1.2.0")));
    QList<QByteArray> opened;
    // Stands in for opening a browser: it notes the address and reports success.
    checker.setPageOpener([&opened](const char *address) {
        opened << address;
        return true;
    });
    for (const bool onDemand : {false, true}) {
        SCOPED_TRACE(onDemand ? "on demand" : "in the background");
        const Answer answer = check(checker, onDemand);
        EXPECT_EQ(answer.kind, Answer::Kind::Newer);
        EXPECT_EQ(answer.latestVersion, "1.2.0");
        QMessageBox *alert = checker.alert();
        ASSERT_TRUE(alert) << "a newer version is always told";
        EXPECT_EQ(alert->text(), "A new version of CutDesk is available!");
        EXPECT_TRUE(alert->informativeText().contains("1.2.0"));
        auto *more = alert->findChild<QPushButton *>("updateAlert.learnMore");
        ASSERT_TRUE(more);
        // The click calls the opener at once. With one click in each of the two rounds, the list
        // below holds the page twice.
        more->click();
    }
    EXPECT_EQ(opened, (QList<QByteArray>{"https://www.kestrava.example/cutdesk/download",
                                         "https://www.kestrava.example/cutdesk/download"}));
}

TEST_F(UpdateCheck, UpToDateAndFailedAreToldOnDemandOnly)
{
    // The checker runs as 1.0.0, so 1.0 counts as the same version and 0.9.9 as older. The empty
    // QUrl of the last case must end as an ordinary failed check with an answer.
    const struct {
        const char *what;
        QUrl feed;
        Answer::Kind kind;
        const char *text;
    } cases[] = {
        {"same version", write(Feed("1.0"), "same.xml"), Answer::Kind::UpToDate, "You're up to date!"},
        {"older version", write(Feed("0.9.9"), "older.xml"), Answer::Kind::UpToDate, "You're up to date!"},
        {"missing feed", QUrl::fromLocalFile(home_.filePath("missing.xml")), Answer::Kind::Failed, "Update Error!"},
        {"no feed address", {}, Answer::Kind::Failed, "Update Error!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        updatecheck::UpdateChecker checker("1.0.0", "CutDesk", c.feed);
        // The background check comes first, while this checker has shown no alert yet; after the
        // on-demand one, alert() could not tell which check had spoken.
        EXPECT_EQ(check(checker, false).kind, c.kind);
        EXPECT_FALSE(checker.alert()) << "the background check speaks only of a newer version";
        EXPECT_EQ(check(checker, true).kind, c.kind);
        ASSERT_TRUE(checker.alert());
        EXPECT_EQ(checker.alert()->text(), c.text);
        EXPECT_FALSE(checker.alert()->findChild<QPushButton *>("updateAlert.learnMore"));
    }
}

// A FIFO in the place of the bundle's defaults file or of a local feed is
// neither waited on nor read: no address, and a failed check.
TEST_F(UpdateCheck, AFifoInPlaceOfTheDefaultsOrTheFeedIsNotWaitedOn)
{
    QTemporaryDir bundle;
    {
        // Opening a FIFO for reading normally blocks until a writer comes, so a plain read of the
        // defaults would hang here. The inner block ends this watchdog before the feed's is set
        // up.
        testsupport::FifoWatchdog defaults(bundle.filePath(updatecheck::kDefaultsFile).toStdString());
        ASSERT_TRUE(defaults.Made());
        EXPECT_FALSE(updatecheck::feedAddress(bundle.path()).isValid());
        EXPECT_FALSE(defaults.Fired()) << "the defaults file was waited on";
    }
    testsupport::FifoWatchdog feed(home_.filePath("fifo.xml").toStdString());
    ASSERT_TRUE(feed.Made());
    updatecheck::UpdateChecker checker("1.0.0", "CutDesk", QUrl::fromLocalFile(home_.filePath("fifo.xml")));
    EXPECT_EQ(check(checker, true).kind, Answer::Kind::Failed);
    EXPECT_FALSE(feed.Fired()) << "the feed was waited on";
}

TEST_F(UpdateCheck, ASilentServerFailsTheCheckWithinItsBound)
{
    QTcpServer silent;  // takes connections and never says a word
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // No port was named to listen(), so the system picked a free one, which is read back here. The
    // connection is accepted but the TLS handshake gets no reply, which leaves the time limit to
    // end the check.
    updatecheck::UpdateChecker checker(
        "1.0.0", "CutDesk", QUrl(QStringLiteral("https://127.0.0.1:%1/update.xml").arg(silent.serverPort())));
    // Shortens the limit to 300 ms before the check starts, so the test does not sit through the
    // normal one.
    checker.setTimeout(300);
    const Answer answer = check(checker, true);
    EXPECT_EQ(answer.kind, Answer::Kind::Failed);
    EXPECT_FALSE(checker.isChecking());
}

}  // namespace
