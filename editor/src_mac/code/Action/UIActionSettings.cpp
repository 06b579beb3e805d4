// The Pro editor's settings: filled from the settings file and written back.
#include "UIAction.h"

#include "CommonClass.h"
#include "ProductInfo.h"
#include "ScratchFolder.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kDefaultProfile = QStringLiteral("MPEG-4 AVC");
const QString kScratchFolder = QStringLiteral("/tmp/Reelshift");

QString orDefault(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

}  // namespace

void UIAction::readInfoFromXml(int)
{
    // The menus are titled with the name right after this call.
    const std::shared_ptr<ProductInfo> info = CommonClass::readProductInfo();
    kProductName = info ? info->displayName() : QStringLiteral("");

    QDomDocument document = readConfigXml();
    SettingsFile::storeProductValues(document);
    QSettings defaults;
    QDomElement user = document.documentElement().firstChildElement(QStringLiteral("user"));
    if (user.isNull())
        return;

    kDefOutputPath = orDefault(getNodeValue(user, QStringLiteral("outputpath")), defaultOutputPath());

    const struct {
        const char *key;
        QStandardPaths::StandardLocation location;
    } lastFolders[] = {
        {"videoPath", QStandardPaths::MoviesLocation},
        {"audioPath", QStandardPaths::MusicLocation},
        {"imagePath", QStandardPaths::PicturesLocation},
    };
    for (const auto &folder : lastFolders) {
        const QString key = QString::fromLatin1(folder.key);
        if (defaults.value(key).toString().isEmpty())
            defaults.setValue(key, QStandardPaths::writableLocation(folder.location) + QLatin1Char('/'));
    }

    // Shared by every user of the machine: taken only as a private folder of
    // this user's own, else one of the user's own stands in.
    kVideoImagePath = ScratchFolder::prepareImagesFolder(kScratchFolder);

    kDefInputPath = orDefault(defaults.value(QStringLiteral("kDefInputPath")).toString(), defaultInputPath());
    photoOutputPath = orDefault(getNodeValue(user, QStringLiteral("photooutputpath")), defaultPhotoOutputPath());
    photoOutputFormat = orDefault(getNodeValue(user, QStringLiteral("photooutputformat")), QStringLiteral("jpg"));
    isAutoUpdates = getNodeValue(user, QStringLiteral("autoCheckForUpdates")) == QLatin1String("Yes");
    kProfileName = orDefault(getNodeValue(user, QStringLiteral("lastselectprofilename")), kDefaultProfile);
    defaults.setValue(QStringLiteral("profileName"), kProfileName);
}

void UIAction::saveInfoToXml(int)
{
    // A copy without the "user" element or one of its entries gets them, so
    // that the preferences are kept.
    SettingsFile::saveUserValues({
        {QStringLiteral("outputpath"), kDefOutputPath},
        {QStringLiteral("photooutputformat"), photoOutputFormat},
        {QStringLiteral("photooutputpath"), photoOutputPath},
        {QStringLiteral("autoCheckForUpdates"), isAutoUpdates ? QStringLiteral("Yes") : QStringLiteral("No")},
    });
}
