// Applying a form to a window: the window's frame and title bar, the
// controls' frames and visibility (in boxes too), which skinning each kind
// of control gets in a window and in a box, and the styles a skin folder
// may lack.
#include "FormSkinFixture.h"

#include "VRXCustomComponent.h"
#include "VRXVideoView.h"
#include "VRXWindow.h"

#include <QScreen>
#include <QStandardItemModel>

#include <functional>

namespace {

using namespace formskintest;
using FormApplyTest = FormSkinTest;


// Names a control and hands it back under its own type, so one expression can build it, name it
// and still pass it on, for example as the parent of the next box. The name is what ties a control
// to its entry in the form, so it has to be set before the form is applied.
template <class T>
T *Named(T *control, const QString &name)
{
    control->setName(name);
    return control;
}

// Checks the centring arithmetic with a fixed screen size first, then the same result through a
// loaded skin on whatever screen the test runs on.
TEST_F(FormApplyTest, ContentIsCentredOnTheScreenWithTheTitleBarAbove)
{
    // Half of what the content leaves free goes on each side: (1440 - 300) / 2 = 570 and (900 -
    // 200) / 2 = 350.
    EXPECT_EQ(LoadSkinAction::windowContentRect(QRectF(0, 0, 300, 200), QSize(1440, 900)), QRect(570, 350, 300, 200));
    EXPECT_EQ(LoadSkinAction::windowContentRect(QRectF(40, 90, 300, 200), QSize(1440, 900)), QRect(570, 350, 300, 200))
        << "the entry's origin does not count";
    // An odd remainder is rounded down: 1139 / 2 = 569.5 becomes 569 and 699 / 2 = 349.5 becomes
    // 349.
    EXPECT_EQ(LoadSkinAction::windowContentRect(QRectF(0, 0, 301, 201), QSize(1440, 900)), QRect(569, 349, 301, 201));
    // Content wider than the screen is neither shrunk nor moved to the edge: (800 - 1000) / 2 =
    // -100, so it hangs over equally on both sides.
    EXPECT_EQ(LoadSkinAction::windowContentRect(QRectF(0, 0, 1000, 600), QSize(800, 600)), QRect(-100, 0, 1000, 600));
    VRXWindow window;
    window.setContentGeometry(LoadSkinAction::windowContentRect(QRectF(0, 0, 300, 200), QSize(1440, 900)));
    // The title bar is added above the content, which stays where it is: the top goes from 350 to
    // 328 and the height from 200 to 222.
    EXPECT_EQ(window.geometry(), QRect(570, 328, 300, 222));
    EXPECT_EQ(UISkinAction::titleBarHeight(), 22.0f);

    // Through a form, on the screen this test has.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The entry that carries the form's own name describes the window itself. Its image is the
    // title bar's picture, and its two roundings become the button distance (12) and the title
    // distance (40).
    const QString skin = WriteDefaultSkin(
        {Form("dialog", "dialog.png",
              {SkinComponent("dialog").rect(0, 0, 300, 200).image(0, 0, 300, 22).colour(kRed).radius(5.7).round(12, 40)})},
        {{"dialog.png", Solid(Qt::blue, {300, 22})}});
    // The skin table must be loaded and the window named before the form is applied, because the
    // form is looked up by the window's name.
    LoadSkinAction::loadSkinXml(skin);
    window.setName("dialog");
    LoadSkinAction::loadFormXmlInfo(&window);
    const QRect content((screen.width() - 300) / 2, (screen.height() - 200) / 2, 300, 200);
    EXPECT_EQ(window.contentGeometry(), content);
    // Only the top edge moves, by the 22 points of the title bar, so the window's frame is larger
    // than its content rectangle.
    EXPECT_EQ(window.geometry(), content.adjusted(0, -22, 0, 0));
    EXPECT_EQ(window.titleBarImage().size(), QSize(300, 22));
    EXPECT_EQ(window.titleBarImage().pixelColor(150, 11), QColor(Qt::blue));
    EXPECT_EQ(window.titleColor(), kRed);
    EXPECT_EQ(window.titleRadius(), 5) << "truncated";
    EXPECT_EQ(window.buttonDistance(), 12);
    EXPECT_EQ(window.titleDistance(), 40);
    EXPECT_EQ(window.backgroundColor(), QColor(Qt::transparent));
}

// Values an entry leaves out must not reset the window. Only the width is zero here, which shows
// that one missing dimension is enough to keep the whole frame, height 200 or not.
TEST_F(FormApplyTest, WindowWithoutSizeOrDistancesKeepsWhatItHas)
{
    const QString skin =
        WriteDefaultSkin({Form("dialog", "", {SkinComponent("dialog").rect(0, 0, 0, 200)})}, {});
    LoadSkinAction::loadSkinXml(skin);
    VRXWindow window;
    window.setName("dialog");
    // These values differ from anything in the entry, so a default written over them would show.
    window.setGeometry(30, 40, 120, 90);
    window.setButtonDistance(7);
    window.setTitleDistance(9);
    window.setTitleColor(kRed);
    LoadSkinAction::loadFormXmlInfo(&window);
    EXPECT_EQ(window.geometry(), QRect(30, 40, 120, 90));
    EXPECT_EQ(window.buttonDistance(), 7);
    EXPECT_EQ(window.titleDistance(), 9);
    EXPECT_EQ(window.titleColor(), kRed) << "no colour in the entry";
    // The form names no sheet, so there is nothing to cut a title bar from.
    EXPECT_TRUE(window.titleBarImage().isNull());
}

// Entries give positions in window coordinates however deep the control sits, while a widget's
// geometry is relative to its parent. Applying a form therefore has to subtract the window
// position of the enclosing box.
TEST_F(FormApplyTest, ControlsInBoxesAreFramedInTheirBoxes)
{
    // Each control's position here is distinct from its expected local one, so a missed
    // subtraction changes the result.
    const QString skin = WriteDefaultSkin(
        {Form("dialog", "",
              {SkinComponent("outer").rect(10, 10, 300, 200), SkinComponent("inner").rect(15, 15, 200, 150),
               SkinComponent("deep").rect(50, 60, 40, 20), SkinComponent("beside").rect(30, 35, 10, 10),
               SkinComponent("third").rect(20, 20, 100, 100), SkinComponent("deepest").rect(60, 70, 8, 8)})},
        {});
    LoadSkinAction::loadSkinXml(skin);
    VRXWindow window;
    window.setName("dialog");
    auto *outer = Named(new VRXBox(window.contentView()), "outer");
    auto *inner = Named(new VRXBox(outer), "inner");
    auto *deep = Named(new VRXButton(inner), "deep");
    auto *beside = Named(new VRXButton(outer), "beside");
    auto *third = Named(new VRXBox(inner), "third");
    auto *deepest = Named(new VRXButton(third), "deepest");
    LoadSkinAction::loadFormXmlInfo(&window);
    EXPECT_EQ(outer->geometry(), QRect(10, 10, 300, 200));
    EXPECT_EQ(inner->geometry(), QRect(5, 5, 200, 150));
    // The inner box starts at (15, 15) in the window, so (50, 60) becomes (35, 45). Subtracting
    // only the box's local (5, 5) would give (45, 55).
    EXPECT_EQ(deep->geometry(), QRect(35, 45, 40, 20));
    EXPECT_EQ(beside->geometry(), QRect(20, 25, 10, 10));
    // A third level adds up as the first two do.
    EXPECT_EQ(third->geometry(), QRect(5, 5, 100, 100));
    // The third box starts at (20, 20) in the window: 60 - 20 = 40 and 70 - 20 = 50.
    EXPECT_EQ(deepest->geometry(), QRect(40, 50, 8, 8));
    // The origin is the sum of the local positions up the chain, 5 + 5 + 10 = 20 in each
    // direction, and not the box's own position of 5.
    EXPECT_EQ(LoadSkinAction::boxOrigin(third), QPoint(20, 20));
}

// Visibility and frame are decided separately: an entry without a full size can still hide or show
// its control, but leaves the frame alone.
TEST_F(FormApplyTest, HiddenEntryWithoutSizeHidesAndKeepsTheFrame)
{
    // The cases are a hidden entry with zero width, a visible one with zero height, a complete
    // one, and a hidden one without size inside a box.
    const QString skin = WriteDefaultSkin(
        {Form("dialog", "dialog.png",
              {SkinComponent("gone").rect(5, 5, 0, 20).image(0, 0, 10, 10).hidden(),
               SkinComponent("flat").rect(5, 5, 20, 0).image(0, 0, 10, 10),
               SkinComponent("shown").rect(5, 6, 20, 10).image(0, 0, 10, 10),
               SkinComponent("boxed").rect(40, 40, 0, 0).hidden(), SkinComponent("box").rect(30, 30, 100, 100)})},
        {{"dialog.png", Solid(Qt::blue, {40, 40})}});
    LoadSkinAction::loadSkinXml(skin);
    VRXWindow window;
    window.setName("dialog");
    // All four buttons start from the same frame, which matches no entry, so a kept frame and an
    // applied one cannot be confused.
    auto *gone = Named(new VRXButton(QRect(1, 2, 30, 40), window.contentView()), "gone");
    auto *flat = Named(new VRXButton(QRect(1, 2, 30, 40), window.contentView()), "flat");
    auto *shown = Named(new VRXButton(QRect(1, 2, 30, 40), window.contentView()), "shown");
    auto *box = Named(new VRXBox(window.contentView()), "box");
    auto *boxed = Named(new VRXButton(QRect(1, 2, 30, 40), box), "boxed");
    // Hidden beforehand so that the form has to show it actively, instead of just leaving it
    // visible.
    shown->hide();
    LoadSkinAction::loadFormXmlInfo(&window);
    // The window is never shown, so isVisible() would be false for every control. isHidden() tells
    // the control's own state.
    EXPECT_TRUE(gone->isHidden());
    EXPECT_EQ(gone->geometry(), QRect(1, 2, 30, 40));
    EXPECT_TRUE(gone->getNormalImage().isNull()) << "not skinned";
    EXPECT_FALSE(flat->isHidden());
    EXPECT_EQ(flat->geometry(), QRect(1, 2, 30, 40));
    EXPECT_FALSE(shown->isHidden()) << "shown exactly when the entry says so";
    EXPECT_EQ(shown->geometry(), QRect(5, 6, 20, 10));
    EXPECT_FALSE(shown->getNormalImage().isNull());
    EXPECT_TRUE(boxed->isHidden());
    EXPECT_EQ(boxed->geometry(), QRect(1, 2, 30, 40));
}

// One row per kind of control: how to make it, and whether it shows the
// skinning of its kind.
struct KindCase {
    const char *name;
    // The parent owns the control it is given to, so the rows keep no pointers and each call makes
    // a fresh one.
    std::function<QWidget *(QWidget *parent)> make;
    // Looks at a property the kind's skinning sets, and has to be false on a control that was only
    // framed.
    std::function<bool(QWidget *)> skinned;
    // What "skinned" must answer in each place. The two differ for some kinds: a VRXTrimBotton
    // gets its images in a window but not in a box.
    bool inWindow;
    bool inBox;
};


// Red is the colour KindEntries gives the control's entry. This works for the kinds built on
// VRXButtonBase, which share the attributed title.
bool TitleIsRed(QWidget *w)
{
    return As<VRXButtonBase>(w)->attributedTitle().attributes.color == kRed;
}

// The table is built once, at the first call, and the reference stays valid for the rest of the
// program. The last two values of each row are the expectations for a window and for a box, in
// that order.
const std::vector<KindCase> &KindCases()
{
    static const std::vector<KindCase> cases = {
        {"VRXButton", [](QWidget *p) { return new VRXButton(p); },
         [](QWidget *w) { return !As<VRXButton>(w)->getMoveImage().isNull(); }, true, true},
        {"VRXTrimBotton", [](QWidget *p) { return new VRXTrimBotton(p); },
         [](QWidget *w) { return !As<VRXTrimBotton>(w)->getMoveImage().isNull(); }, true, false},
        {"VRXTextButton", [](QWidget *p) { return new VRXTextButton("OK", p); },
         [](QWidget *w) { return !As<VRXTextButton>(w)->getHighlightImage().isNull() && TitleIsRed(w); }, true, true},
        {"VRXCheckBox", [](QWidget *p) { return new VRXCheckBox("Loop", p); }, TitleIsRed, true, true},
        {"VRXTabButton", [](QWidget *p) { return new VRXTabButton("Tab", p); },
         [](QWidget *w) { return !As<VRXTabButton>(w)->selectedImageName().isNull() && TitleIsRed(w); }, true, true},
        {"VRXRadioGroup", [](QWidget *p) { return new VRXRadioGroup({"A", "B"}, p); },
         [](QWidget *w) {
             // The second cell is checked, so skinning that stops after the first one fails.
             return As<VRXRadioGroup>(w)->cellAtIndex(1)->attributedTitle().attributes.color == kRed;
         },
         true, true},
        {"VRXDescriptionButton", [](QWidget *p) { return new VRXDescriptionButton("Title", "More", p); },
         [](QWidget *w) { return As<VRXDescriptionButton>(w)->descriptionColor() == kRed; }, true, false},
        {"VRXTextField", [](QWidget *p) { return new VRXTextField(p); },
         [](QWidget *w) { return As<VRXTextField>(w)->cell()->isUseInstanceValue(); }, true, true},
        {"VRXScrollView", [](QWidget *p) { return VRXScrollView::withTable(p); },
         [](QWidget *w) { return !As<VRXScrollView>(w)->tableView()->backgroundImage().isNull(); }, true, true},
        {"VRXVirtualComboBox", [](QWidget *p) { return new VRXVirtualComboBox(p); },
         [](QWidget *w) { return !As<VRXVirtualComboBox>(w)->backgroundImage().isNull(); }, true, true},
        {"VRXImageStepper", [](QWidget *p) { return new VRXImageStepper(p); },
         [](QWidget *w) {
             return !As<VRXImageStepper>(w)->upImage(VRXImageStepper::State::Normal).isNull();
         },
         true, true},
        {"VRXCustomProgress", [](QWidget *p) { return new VRXCustomProgress(p); },
         [](QWidget *w) { return !As<VRXCustomProgress>(w)->imgProgressBg().isNull(); }, true, false},
        {"VRXCustomSlider", [](QWidget *p) { return new VRXCustomSlider(p); },
         [](QWidget *w) { return !As<VRXCustomSlider>(w)->imgSliderBt().isNull(); }, true, true},
        {"VRXImageView", [](QWidget *p) { return new VRXImageView(p); },
         [](QWidget *w) { return !As<VRXImageView>(w)->image().isNull() && As<VRXImageView>(w)->imageRadius() == 3; },
         true, true},
        {"VRXBox",
         [](QWidget *p) {
             // A box is judged by a button inside it, which has an entry of its own: the box
             // counts as skinned when its contents are.
             auto *box = new VRXBox(p);
             Named(new VRXButton(box), "nested");
             return box;
         },
         [](QWidget *w) { return !w->findChild<VRXButton *>("nested")->getNormalImage().isNull(); }, true, true},
        // Kinds no skinning touches.
        {"VRXView", [](QWidget *p) { return new VRXView(p); }, [](QWidget *) { return false; }, false, false},
        {"VRXVideoView", [](QWidget *p) { return new VRXVideoView(p); },
         [](QWidget *w) { return !As<VRXVideoView>(w)->image().isNull(); }, false, false},
    };
    return cases;
}

// Every control "c" gets an entry with an image of each kind, a colour and
// roundings, and the sub-entries its kind reads.
std::vector<SkinComponentInfoPtr> KindEntries(const QRectF &controlRect)
{
    // Positions follow the control's rectangle, so the same entries serve in a window and in a
    // box.
    const qreal x = controlRect.x(), y = controlRect.y();
    const auto full = [&](const QString &name) {
        // The radius of 3.2 reaches an image view as 3, which is the value its row in KindCases
        // expects.
        return SkinComponent(name).rect(x, y, 60, 30).image(0, 0, 24, 24).round(2, 6).colour(kRed).radius(3.2);
    };
    // The suffixed names are the sub-entries. "box" and "nested" matter only in the cases that
    // create controls of those names; otherwise they match nothing.
    return {full("c"),
            full("c-title"),
            full("c-body"),
            full("c-bt").rect(x + 5, y + 5, 10, 10),
            SkinComponent("box").rect(10, 10, 300, 200),
            SkinComponent("nested").rect(x + 10, y + 10, 20, 20).image(0, 0, 24, 24)};
}

// Runs every kind in both places, with a new window each time so that no skinning carries over
// from the control before.
TEST_F(FormApplyTest, EachKindIsSkinnedAsItsKindInAWindowAndInABox)
{
    const QImage sheet = Solid(Qt::blue, {120, 120});
    for (const bool inBox : {false, true}) {
        // In a box at (10, 10), the control's entry is in window coordinates.
        const QRectF controlRect = inBox ? QRectF(40, 50, 60, 30) : QRectF(30, 40, 60, 30);
        const QString skin = WriteDefaultSkin({Form("dialog", "dialog.png", KindEntries(controlRect))},
                                              {{"dialog.png", sheet}}, inBox ? "boxed" : "plain");
        for (const KindCase &c : KindCases()) {
            SCOPED_TRACE(testing::Message() << c.name << (inBox ? " in a box" : " in a window"));
            LoadSkinAction::loadSkinXml(skin);
            VRXWindow window;
            window.setName("dialog");
            QWidget *parent = window.contentView();
            if (inBox)
                parent = Named(new VRXBox(parent), "box");
            QWidget *control = c.make(parent);
            // The table's factories return plain widgets, which have no skin name, so the
            // component behind the widget is fetched to set it.
            vrxComponent(control)->setName("c");
            LoadSkinAction::loadFormXmlInfo(&window);
            // Both places give the same local frame, since in the box 40 - 10 = 30 and 50 - 10 =
            // 40. It is expected of the unskinned kinds too: framing does not depend on the kind.
            EXPECT_EQ(control->geometry(), QRect(30, 40, 60, 30)) << "framed in its parent";
            // An equality, so skinning that appears where the table says false fails as well.
            EXPECT_EQ(c.skinned(control), inBox ? c.inBox : c.inWindow);
        }
    }
}

// Checks the choice of skinning by itself, without controls or a skin. The outcome on real
// controls is covered by the test of each kind.
TEST_F(FormApplyTest, DispatchListsOfWindowAndBox)
{
    using S = LoadSkinAction::Skinning;
    struct Row {
        VRXKind kind;
        // Can change the choice for one and the same kind: a check box taking an image gets no
        // skinning in a window but is still skinned as a text button in a box.
        bool takesImage;
        // The follow-up is a separate choice for boxes. Radio groups, scroll views and nested
        // boxes have None as their box skinning and are reached through it, which is why KindCases
        // still expects them skinned there.
        S window, box, followUp;
    };
    const Row rows[] = {
        {VRXKind::Button, true, S::ImageButton, S::ImageButton, S::None},
        {VRXKind::TrimBotton, true, S::ImageButton, S::None, S::None},
        {VRXKind::TextButton, true, S::TextButton, S::TextButton, S::None},
        {VRXKind::CheckBox, false, S::TextButton, S::TextButton, S::None},
        {VRXKind::CheckBox, true, S::None, S::TextButton, S::None},
        {VRXKind::TabButton, false, S::TabButton, S::TabButton, S::None},
        {VRXKind::TabButton, true, S::TabButton, S::TabButton, S::None},
        {VRXKind::RadioGroup, false, S::RadioGroup, S::None, S::RadioGroup},
        {VRXKind::DescriptionButton, false, S::DescriptionButton, S::None, S::None},
        {VRXKind::TextField, false, S::TextField, S::TextField, S::None},
        {VRXKind::ScrollView, false, S::OutlineView, S::None, S::OutlineView},
        {VRXKind::VirtualComboBox, false, S::ComboBox, S::ComboBox, S::None},
        {VRXKind::VirtualComboBox, true, S::ComboBox, S::ComboBox, S::None},
        {VRXKind::ImageStepper, false, S::ImageStepper, S::ImageStepper, S::None},
        {VRXKind::CustomProgress, false, S::Progress, S::None, S::None},
        {VRXKind::CustomSlider, true, S::Slider, S::Slider, S::None},
        {VRXKind::ImageView, true, S::ImageView, S::ImageView, S::None},
        {VRXKind::Box, false, S::Box, S::None, S::Box},
        {VRXKind::View, false, S::None, S::None, S::None},
        {VRXKind::ImageV, true, S::None, S::None, S::None},
        {VRXKind::Combobox, false, S::None, S::None, S::None},
        {VRXKind::Slider, false, S::None, S::None, S::None},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << vrxKindName(r.kind) << (r.takesImage ? " taking an image" : ""));
        EXPECT_EQ(LoadSkinAction::windowSkinning(r.kind, r.takesImage), r.window);
        EXPECT_EQ(LoadSkinAction::boxSkinning(r.kind, r.takesImage), r.box);
        // The follow-up depends on the kind alone, so rows that differ only in taking an image
        // must agree on it.
        EXPECT_EQ(LoadSkinAction::boxFollowUp(r.kind), r.followUp);
    }
}

// Goes through the states in order on shared static data: no table, a folder without descriptions,
// a table lacking the selected style, then a style the table has. Each step relies on what the one
// before left behind.
TEST_F(FormApplyTest, WithoutTheDefaultStyleFormsChangeOnlyTheSheets)
{
    // Before any skin table, a form only drops the form's own sheet.
    VRXWindow early;
    early.setName("dialog");
    // Both sheets are filled so that the one dropped can be told from the one kept.
    UISkinAction::mainImage = UISkinAction::publicImage = Solid(Qt::red, {4, 4});
    LoadSkinAction::loadFormXmlInfo(&early);
    EXPECT_TRUE(UISkinAction::mainImage.isNull());
    EXPECT_FALSE(UISkinAction::publicImage.isNull());

    // A folder with no description files changes nothing but the path.
    LoadSkinAction::loadSkinXml(QString::fromStdString(dir_.File("nothing")));
    EXPECT_TRUE(UISkinAction::skinStylePath.isEmpty());
    EXPECT_TRUE(UISkinAction::getComponentInfoTablebyComponentName(kAppXMLSkinInfo) == nullptr);

    const SkinComponentInfoPtr own = SkinComponent("dialog").rect(0, 0, 300, 200);
    // The only style in this folder is "dusk", so the default style that is still selected finds
    // no match.
    const QString skin = WriteSkin("dusk", "dusk", {Form("dialog", "", {own, SkinComponent("ok").rect(1, 1, 9, 9)})},
                                   {{"publicImage.png", Solid(Qt::blue, {4, 4})}});
    LoadSkinAction::loadSkinXml(skin);
    // The selection stays on the default although the table lacks it, so the path is empty and
    // there is no current style.
    EXPECT_EQ(UISkinAction::skinStyle, kDefaultSkinStyle);
    EXPECT_TRUE(UISkinAction::skinStylePath.isEmpty());
    EXPECT_TRUE(UISkinAction::currentStyle() == nullptr);
    VRXWindow window;
    window.setName("dialog");
    window.setGeometry(3, 4, 50, 60);
    auto *ok = Named(new VRXButton(QRect(20, 20, 5, 5), window.contentView()), "ok");
    // Filled again because the earlier form already cleared it; otherwise the check below would
    // pass without anything happening.
    UISkinAction::mainImage = Solid(Qt::red, {4, 4});
    LoadSkinAction::loadFormXmlInfo(&window);
    EXPECT_TRUE(UISkinAction::mainImage.isNull()) << "the sheets are read again";
    EXPECT_EQ(window.geometry(), QRect(3, 4, 50, 60));
    EXPECT_EQ(ok->geometry(), QRect(20, 20, 5, 5));

    // Another style the table has is kept while it is there.
    UISkinAction::skinStyle = "dusk";
    // Loading again is needed after the style is changed, as the path of the selected style is
    // looked up during the load.
    LoadSkinAction::loadSkinXml(skin);
    EXPECT_EQ(UISkinAction::skinStyle, "dusk");
    EXPECT_EQ(UISkinAction::skinStylePath, "dusk");
    LoadSkinAction::loadFormXmlInfo(&window);
    // The same form and window that changed nothing before now take effect, so the missing style
    // was the only obstacle.
    EXPECT_EQ(ok->geometry(), QRect(1, 1, 9, 9));
    // The red public sheet set at the start has been replaced by the folder's own publicImage.png.
    EXPECT_EQ(UISkinAction::publicImage.pixelColor(0, 0), QColor(Qt::blue));
}

// One unreadable description must not spoil the others in its folder, nor leave half of its own
// content behind.
TEST_F(FormApplyTest, BrokenDescriptionFilesAreSkipped)
{
    const QString skin = WriteDefaultSkin({Form("dialog", "", {SkinComponent("dialog")})}, {});
    QFile broken(skin + "/aaa-broken.xml");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Cut off inside a tag, after a complete skin element with the default key. A reader that kept
    // what it had parsed so far would bring in the path "x".
    broken.write("<skin key=\"default\" imagePath=\"x\"><form");
    // Closed before loading so that the bytes are really in the file.
    broken.close();
    LoadSkinAction::loadSkinXml(skin);
    const InfoTablePtr table = UISkinAction::getComponentInfoTablebyComponentName(kAppXMLSkinInfo);
    // Stops the test here if there is no table, since the next line dereferences it.
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getCount(), 1);
    // Still the path of the good file, and not the "x" of the broken one.
    EXPECT_EQ(UISkinAction::skinStylePath, "classical");
    EXPECT_TRUE(UISkinAction::currentForm("dialog"));
    // Nothing to compare: a null window has to be accepted without a crash, even with a skin
    // loaded.
    LoadSkinAction::loadFormXmlInfo(nullptr);
}

}  // namespace
