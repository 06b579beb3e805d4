// A program with a UIAction of its own, as the launcher and the Basic editor
// have, linking the shared helpers: the helpers bring no UIAction of another
// application with them and never call this one.
#include "CommonClass.h"
#include "DataAES.h"
#include "ProductInfo.h"
#include "SettingsFileFixture.h"
#include "TestApplication.h"
#include "UrlCatcher.h"

#include <QGuiApplication>
#include <QSettings>

#include <gtest/gtest.h>

// Operation names as in the Pro editor's UIAction; a launcher's settings
// reader built on the shared settings-file helpers.
class UIAction {
public:
    static bool openOnePage(const char *address);
    static void readInfoFromXml(int unused);
    static inline bool isAutoUpdates = false;
    static inline int pagesOpened = 0;
};

bool UIAction::openOnePage(const char *address)
{
    ++pagesOpened;
    return CommonClass::openPage(QString::fromUtf8(address));
}

void UIAction::readInfoFromXml(int)
{
    const QDomDocument document = SettingsFile::readConfigXml();
    SettingsFile::storeProductValues(document);
    const QDomElement user = document.documentElement().firstChildElement("user");
    if (!user.isNull())
        isAutoUpdates = SettingsFile::getNodeValue(user, "autoCheckForUpdates") == "Yes";
}

namespace {

TEST(OwnUIAction, ProductPagesOpenWithoutAnyUIAction)
{
    TestApplication<QGuiApplication> app;
    UrlCatcher catcher({"https"});
    const QByteArray key(16, '\x05');
    ProductInfo info;
    info.setEncryptionKey(key);
    info.setSupportURL(encryptedDataUsingAESKey("https://support.example/ask", key, QByteArray(16, '\x01')));
    EXPECT_TRUE(info.openPage(info.supportURL()));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl("https://support.example/ask"));
    EXPECT_EQ(UIAction::pagesOpened, 0) << "the record went through this program's UIAction";
}

class OwnSettings : public SettingsFileFixture {};

TEST_F(OwnSettings, ALauncherReadsTheSettingsFileThroughTheSharedHelpers)
{
    writeUserCopy("<config><product/><user><autoCheckForUpdates>Yes</autoCheckForUpdates></user></config>");
    UIAction::readInfoFromXml(0);
    EXPECT_TRUE(UIAction::isAutoUpdates);
    EXPECT_EQ(QSettings().value("appName").toString(), "CutDesk") << "from the bundle copy";

    writeUserCopy("not xml");
    UIAction::readInfoFromXml(0);
    EXPECT_EQ(userCopy(), bundleCopy()) << "repaired from the bundle copy";
    EXPECT_FALSE(UIAction::isAutoUpdates);
}

}  // namespace
