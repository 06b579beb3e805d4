// The launcher's update checks over feeds in files: what each answer says,
// that it comes within the check's bound, and that the bundle is left
// exactly as it was.
#include "LauncherFixture.h"

#include "UIAction.h"
#include "UpdateCheck.h"
#include "UrlCatcher.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// A digest of every file below the folder (links followed): names and contents.
QByteArray TreeDigest(const QString &folder)
{
    QStringList files;
    // The launcher's skin folder is a link, and without FollowSymlinks the files behind it would
    // be left out of the digest.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext())
        files << it.next();
    // Directory order is not defined, so the paths are sorted to give the same digest for the same
    // tree.
    files.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &file : files) {
        QFile f(file);
        // The path is hashed even when the file cannot be opened, so an added, removed or renamed
        // file still changes the digest.
        hash.addData(file.toUtf8());
        if (f.open(QIODevice::ReadOnly))
            hash.addData(f.readAll());
    }
    return hash.result().toHex();
}

// One feed and the answer it should bring, as the kind reported by the signal and as the text of
// the alert.
struct FeedCase {
    const char *what;
    const char *feed;  // null: no file there
    updatecheck::Answer::Kind kind;
    const char *text;
};

using LauncherUpdate = LauncherFixture;

TEST_F(LauncherUpdate, EachAnswerIsToldAndTheBundleStaysAsItWas)
{
    const FeedCase cases[] = {
        {"newer", R"(<update><latest version="2.6" page="https://www.kestrava.example/get"/></update>)",
         updatecheck::Answer::Kind::Newer, "A new version of TestDesk is available!"},
        {"same", R"(<update><latest version="2.5.1" page="https://www.kestrava.example/get"/></update>)",
         updatecheck::Answer::Kind::UpToDate, "You're up to date!"},
        {"missing", nullptr, updatecheck::Answer::Kind::Failed, "Update Error!"},
    };
    // Taken before the first launcher is made, so that writes during set-up count as well as those
    // of the checks.
    const QByteArray before = TreeDigest(launcherFolder_);
    UrlCatcher catcher({"https"});
    for (const FeedCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString feed = root_.filePath(QStringLiteral("feed-%1.xml").arg(c.what));
        // For "missing" no file is written, and the address set below leads nowhere. Otherwise the
        // file closes at the end of this block, so its text is on disk before the check reads it.
        if (c.feed) {
            QFile file(feed);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.feed);
        }
        QSettings().setValue(updatecheck::kFeedAddressKey, QUrl::fromLocalFile(feed).toString());
        auto launcher = makeLauncher();
        launcher->awakeFromNib();
        ASSERT_TRUE(launcher->updateChecker());
        // The spy is attached before the command is triggered so that no answer can be missed.
        QSignalSpy answered(launcher->updateChecker(), &updatecheck::UpdateChecker::answered);
        launcher->outlets().updateMenuItem->trigger();  // queued, as from the menu
        ASSERT_TRUE(answered.wait(updatecheck::kCheckTimeoutMs)) << "an answer within the bound";
        EXPECT_EQ(answered[0][0].value<updatecheck::Answer>().kind, c.kind);
        QMessageBox *alert = launcher->updateChecker()->alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->text(), c.text);
        EXPECT_EQ(alert->windowTitle(), "TestDesk");
        // The three cases together may open one page only, which the count after the loop checks:
        // the button counts for the newer version alone.
        if (auto *more = alert->findChild<QPushButton *>("updateAlert.learnMore"))
            more->click();
    }
    ASSERT_EQ(catcher.urls.size(), 1) << "the newer version's page, through the launcher's page opener";
    EXPECT_EQ(catcher.urls[0], QUrl("https://www.kestrava.example/get"));
    EXPECT_EQ(TreeDigest(launcherFolder_), before) << "nothing was written into the bundle";
}

TEST_F(LauncherUpdate, TheBackgroundCheckAtStartSpeaksOnlyOfANewerVersion)
{
    QFile config(resources_ + "/Config.xml");
    ASSERT_TRUE(config.open(QIODevice::ReadWrite));
    // SetUp copied Config.xml into the temporary folder, so this edit does not touch the suite's
    // own file.
    QByteArray text = config.readAll().replace("<autoCheckForUpdates>No<", "<autoCheckForUpdates>Yes<");
    // Reading has left the position at the end; without emptying the file the new text would
    // follow the old.
    config.resize(0);
    config.write(text);
    config.close();
    for (const char *version : {"2.5.1", "3.0"}) {
        SCOPED_TRACE(version);
        const QString feed = root_.filePath("feed.xml");
        QFile file(feed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("<update><latest version=\"") + version +
                   "\" page=\"https://www.kestrava.example/get\"/></update>");
        file.close();
        QSettings().setValue(updatecheck::kFeedAddressKey, QUrl::fromLocalFile(feed).toString());
        auto launcher = makeLauncher();
        launcher->awakeFromNib();
        ASSERT_TRUE(UIAction::isAutoUpdates);
        // Nothing is triggered here: awakeFromNib has begun the check itself, and its answer
        // arrives through the event loop that wait runs.
        QSignalSpy answered(launcher->updateChecker(), &updatecheck::UpdateChecker::answered);
        ASSERT_TRUE(answered.wait(updatecheck::kCheckTimeoutMs));
        EXPECT_FALSE(answered[0][1].toBool()) << "the background check";
        // An answer comes for both versions, but 2.5.1 is the version in use and stays silent,
        // while 3.0 raises an alert.
        EXPECT_EQ(launcher->updateChecker()->alert() != nullptr, QByteArray(version) == "3.0");
    }
}

}  // namespace
