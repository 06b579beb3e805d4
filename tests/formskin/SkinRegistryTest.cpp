// The Pro editor's UIAction as the skin's entry point: the component
// registry, the skin table, the skin's notifications and re-skinning a form
// after a skin change.
#include "FormSkinFixture.h"

#include "NotificationCenter.h"
#include "SkinChangeFollower.h"
#include "UIAction.h"
#include "VRXCustomComponent.h"
#include "VRXImageV.h"
#include "VRXWindow.h"

#include <QDir>

namespace {

using namespace formskintest;
using SkinRegistryTest = FormSkinTest;


// The export window's form: its window and one button.
std::vector<SkinFormInfoPtr> ConverterForms()
{
    // Both cuts of the converter form fit a 300 x 60 sheet: the title bar takes rows 0 to 21 and
    // the button rows 30 to 55. The second form has no sheet and gives the notification test a
    // valid form name that is not the window's.
    return {Form("converter", "converter.png",
                 {SkinComponent("converter").rect(0, 0, 300, 200).image(0, 0, 300, 22),
                  SkinComponent("converter.cancelButton").rect(200, 160, 80, 26).image(0, 30, 80, 26)}),
            Form("other", "", {SkinComponent("other").rect(0, 0, 100, 100)})};
}

TEST_F(SkinRegistryTest, ComponentsAreFoundByFormAndName)
{
    // An unknown form has to give null even while nothing has been registered by this test.
    EXPECT_EQ(UIAction::getComponentFromForm("nowhere", "button"), nullptr);
    VRXButton button;
    button.setName("ok");
    UIAction::registerComponent("dialog", &button);
    EXPECT_EQ(UIAction::getComponentFromForm("dialog", "ok"), &button);
    EXPECT_EQ(UIAction::getComponentFromForm("dialog", "cancel"), nullptr);
    EXPECT_EQ(UIAction::getComponentFromForm("nowhere", "ok"), nullptr);
    EXPECT_EQ(LoadSkinAction::getComponentFromForm("dialog", "ok"), &button) << "the same registry";

    // Registering does not look for an earlier entry of the same control, so a caller that
    // registers again adds to the table.
    UIAction::registerComponent("dialog", &button);
    EXPECT_EQ(UIComponentDB::getInstance().getTable("dialog")->getCount(), 2) << "registered twice: two entries";
    // The key is the name at the time of registering. A control therefore has to be named before
    // it is registered, and renaming it later does not move its entry.
    button.setName("renamed");
    EXPECT_EQ(UIAction::getComponentFromForm("dialog", "ok"), &button) << "found by the name it was registered under";
}

TEST_F(SkinRegistryTest, DeletedControlLeavesNothingBehind)
{
    // The button is on the heap so that it can be deleted in the middle of the test. It is
    // registered twice because its deletion has to remove both entries, not just the first one
    // found.
    auto *button = new VRXButton;
    button->setName("ok");
    UIAction::registerComponent("dialog", button);
    UIAction::registerComponent("dialog", button);
    VRXButton other;
    other.setName("other");
    UIAction::registerComponent("dialog", &other);
    delete button;
    EXPECT_EQ(UIAction::getComponentFromForm("dialog", "ok"), nullptr);
    // Three entries went in and the two of the deleted button are gone. The one left must be the
    // other control's, which the lookup below confirms.
    const InfoTablePtr table = UIComponentDB::getInstance().getTable("dialog");
    EXPECT_EQ(table->getCount(), 1);
    EXPECT_EQ(UIAction::getComponentFromForm("dialog", "other"), &other);
}

TEST_F(SkinRegistryTest, SkinTableComesFromTheResourceFolder)
{
    // The skin is written below Resources/skin because loadSkinXml without an argument looks for
    // the skin folder inside the resource folder, which therefore has to be set first.
    const QString skin = WriteDefaultSkin(ConverterForms(), {}, "Resources/skin");
    UIAction::setResourceFolder(QString::fromStdString(dir_.File("Resources")));
    UIAction::loadSkinXml();
    EXPECT_EQ(UIAction::skinPath, skin);
    EXPECT_EQ(UIAction::skinStyle, "default");
    EXPECT_EQ(UIAction::skinStylePath, "classical");
    const InfoTablePtr table = UIAction::getComponentInfoTablebyComponentName("appXMLSkinInfo");
    ASSERT_TRUE(table);
    // The table has one row for each style, here only "default". The row's file gives the folder
    // name that also ends up in skinStylePath.
    EXPECT_EQ(table->getCount(), 1);
    EXPECT_EQ(table->getInfoByKeyAs<SkinStyleInfo>("default")->file()->getImagePath(), "classical");
    EXPECT_EQ(UIAction::getComponentInfoTablebyComponentName("nothing"), nullptr);
    EXPECT_EQ(UIAction::titleBarHeight(), float(VRXWindow::kDefaultTitleBarHeight));

    // Each load registers a new table, and the new one is found.
    UIAction::loadSkinXml();
    EXPECT_NE(UIAction::getComponentInfoTablebyComponentName("appXMLSkinInfo"), table);
}

TEST_F(SkinRegistryTest, FormPicturesOfTheStyle)
{
    // The picture is looked up in the form folder of the current style, by its name without the
    // extension. The skin needs no forms for this.
    const QString skin = WriteDefaultSkin({}, {{"form/launcher.png", Solid(kRed, {12, 8})}});
    UIAction::loadSkinXml(skin);
    const QImage picture = UIAction::getFormImageByComponentName("launcher");
    EXPECT_EQ(picture.size(), QSize(12, 8));
    // A name without a file and an empty name both give a null image, so callers can test the
    // result with isNull.
    EXPECT_TRUE(UIAction::getFormImageByComponentName("missing").isNull());
    EXPECT_TRUE(UIAction::getFormImageByComponentName("").isNull());
}

TEST_F(SkinRegistryTest, ClearBackgrounds)
{
    VRXWindow window;
    VRXImageV view;
    UIAction::setClearBG(&window, &view);
    EXPECT_EQ(window.backgroundColor(), QColor(Qt::transparent));
    EXPECT_EQ(view.backColor(), QColor(Qt::transparent));
    // Either pointer may be null. There is nothing to compare here; the call only has to return.
    UIAction::setClearBG(nullptr, nullptr);
}

TEST_F(SkinRegistryTest, SkinPathIsAnnounced)
{
    const QString skin = WriteDefaultSkin({}, {});
    // The skin is loaded before the observer is added, so the list holds only what arrives from
    // the announcement on.
    UIAction::loadSkinXml(skin);
    QObject observer;
    QStringList objects;
    notifications::NotificationCenter::defaultCenter().addObserver(
        &observer, "VRXSETAPPSKINPATH", [&](const notifications::Notification &n) { objects << n.objectString(); });
    UIAction::announceSkinPath();
    // The events are processed before the check, because a notification may be delivered through
    // the event loop.
    QCoreApplication::processEvents();
    // The announced path is the style's folder with a closing slash, and comparing whole lists
    // also proves that it came exactly once.
    EXPECT_EQ(objects, QStringList{skin + "/classical/"});
}

// The window's controller registers the window under its form's name; a
// skin change naming the form applies the form again, reading the skin
// folder anew.
TEST_F(SkinRegistryTest, SkinChangeNotificationReskinsTheNamedForm)
{
    const QString skin = WriteDefaultSkin(ConverterForms(), {{"converter.png", Solid(Qt::blue, {300, 60})}});
    VRXWindow window;
    window.setName("converter");
    auto *cancel = new VRXTextButton("Cancel", window.contentView());
    cancel->setName("converter.cancelButton");
    // The window and the button go into the registry under the form's name, which is the name the
    // notification carries later.
    UIAction::registerComponent("converter", &window);
    UIAction::registerComponent("converter", cancel);
    UIAction::loadSkinXml(skin);
    LoadSkinAction::loadFormXmlInfo(&window);
    EXPECT_EQ(cancel->geometry(), QRect(200, 160, 80, 26));

    // Something moved it since; the skin changes on disk.
    cancel->setGeometry(0, 0, 10, 10);
    // Undoing the geometry and the title bar makes the second application visible; otherwise the
    // values of the first one would already satisfy the checks at the end.
    window.setTitleBarImage(QImage());
    // Only the sheet on disk changes and loadSkinXml is not called again, so red pixels later can
    // come only from reading the file anew.
    QDir(skin + "/classical").remove("converter.png");
    ASSERT_TRUE(Solid(kRed, {300, 60}).save(skin + "/classical/converter.png"));
    QObject controller;
    LoadSkinAction::observeSkinChanges(&controller);

    auto &centre = notifications::NotificationCenter::defaultCenter();
    // This name is a form of the skin, but no control was registered under it, so the moved button
    // has to stay where it is.
    centre.postNotification("VRXKSTRLUNAROMARQUELLCHANGESHIN", QVariant(QString("other")));
    QCoreApplication::processEvents();
    EXPECT_EQ(cancel->geometry(), QRect(0, 0, 10, 10)) << "another form was named";

    centre.postNotification("VRXKSTRLUNAROMARQUELLCHANGESHIN", QVariant(QString("converter")));
    QCoreApplication::processEvents();
    EXPECT_EQ(cancel->geometry(), QRect(200, 160, 80, 26));
    // Red at this point proves two things: the cleared title bar image was set again, and it was
    // cut from the replaced sheet and not from a kept blue one.
    EXPECT_EQ(window.titleBarImage().pixelColor(10, 10), kRed) << "the new sheet";
    EXPECT_EQ(cancel->getNormalImage().pixelColor(10, 10), kRed);
}

TEST_F(SkinRegistryTest, DialogsReskinAtTheirNextShowing)
{
    const QString skin = WriteDefaultSkin(ConverterForms(), {{"converter.png", Solid(Qt::blue, {300, 60})}});
    UIAction::loadSkinXml(skin);
    VRXWindow dialog;
    dialog.setName("converter");
    auto *cancel = new VRXTextButton("Cancel", dialog.contentView());
    cancel->setName("converter.cancelButton");
    // Unlike in the notification test, nothing is registered by hand here; the follower gets only
    // the window. Without a second argument it waits for the next showing.
    SkinChangeFollower *follower = SkinChangeFollower::follow(&dialog);
    ASSERT_TRUE(follower);

    auto &centre = notifications::NotificationCenter::defaultCenter();
    centre.postNotification("skinDidChange");
    QCoreApplication::processEvents();
    EXPECT_TRUE(follower->isPending());
    // The skin would make the button 80 x 26, so 100 x 30 shows that the notification alone
    // applied nothing.
    EXPECT_EQ(cancel->geometry().size(), QSize(100, 30)) << "not yet";
    dialog.show();
    // No events are processed after show, so the form has to be applied and the pending mark
    // cleared within the call itself.
    EXPECT_FALSE(follower->isPending());
    EXPECT_EQ(cancel->geometry(), QRect(200, 160, 80, 26));

    // The Basic editor's main window follows at once.
    VRXWindow main;
    main.setName("converter");
    auto *other = new VRXTextButton("Cancel", main.contentView());
    other->setName("converter.cancelButton");
    // With AtOnce the form is applied when the notification arrives. This window is never shown,
    // so the geometry checked below cannot come from a showing.
    SkinChangeFollower::follow(&main, SkinChangeFollower::When::AtOnce);
    centre.postNotification("skinDidChange");
    QCoreApplication::processEvents();
    EXPECT_EQ(other->geometry(), QRect(200, 160, 80, 26));
    // Following no window gives no follower, and callers have to expect null.
    EXPECT_EQ(SkinChangeFollower::follow(nullptr), nullptr);
}

}  // namespace
