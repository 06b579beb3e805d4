// A program with a UIAction of its own, as the launcher and the Basic editor
// have: the shared skin library brings no UIAction with it, and the form
// skinning is reached through LoadSkinAction alone.
#include "FormSkinFixture.h"

#include "VRXCustomComponent.h"
#include "VRXWindow.h"

// The launcher's own UIAction, with a name the Pro editor's also has.
class UIAction {
public:
    static inline int skinLoads = 0;
    static void loadSkinXml(const QString &folder)
    {
        ++skinLoads;
        LoadSkinAction::loadSkinXml(folder);
    }
};

namespace {

using namespace formskintest;
using OwnUIActionSkinTest = FormSkinTest;

TEST_F(OwnUIActionSkinTest, LauncherSkinsItsWindowThroughLoadSkinAction)
{
    const QString skin = WriteDefaultSkin(
        {Form("winSuite", "suite.png",
              {SkinComponent("winSuite").rect(0, 0, 300, 200).image(0, 0, 300, 22),
               SkinComponent("winSuite.pro").rect(20, 30, 80, 40).image(0, 30, 80, 40)})},
        {{"suite.png", Solid(Qt::blue, {300, 80})}});
    VRXWindow window;
    window.setName("winSuite");
    auto *pro = new VRXButton(window.contentView());
    pro->setName("winSuite.pro");
    LoadSkinAction::registerComponent("winSuite", &window);
    LoadSkinAction::registerComponent("winSuite", pro);
    UIAction::loadSkinXml(skin);
    LoadSkinAction::loadFormXmlInfo(qobject_cast<QWidget *>(LoadSkinAction::getComponentFromForm("winSuite", "winSuite")));
    EXPECT_EQ(UIAction::skinLoads, 1);
    EXPECT_EQ(UISkinAction::skinPath, skin);
    EXPECT_EQ(pro->geometry(), QRect(20, 30, 80, 40));
    EXPECT_EQ(pro->getNormalImage().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(window.titleBarImage().size(), QSize(300, 22));
}

}  // namespace
