// The skinning of each kind of control, through a form applied to a window:
// which entries and sub-entries it reads and what it sets. The form's sheet
// holds its own coordinates (so an image tells where it was cut), and a
// stepper's three states in two colours each.
#include "FormSkinFixture.h"

#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QStandardItemModel>

#include <functional>

namespace {

using namespace formskintest;
using InitialisersTest = FormSkinTest;

// A stepper's states (normal, hover, pressed): upper and lower halves.
const QColor kUp[3] = {QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200)};
// The six colours differ from one another, so a half cut from the wrong state or the wrong side
// can't match by chance.
const QColor kDown[3] = {QColor(200, 200, 0), QColor(0, 200, 200), QColor(200, 0, 200)};

// The stepper's patch covers x 0 to 47 and y 150 to 179; the hover state, for example, starts at x
// 16. Pixels there no longer hold coordinates: From() would read the patch's first pixel, (200, 0,
// 0), as the point (200, 0). Entries checked with From() must therefore start outside it.
QImage Sheet()
{
    // At 256 x 200 both coordinates fit in eight bits, so a pixel is simply red x, green y and
    // blue 0.
    QImage sheet = CoordinateSheet(256, 200);
    // The stepper's image area (0, 150, 16, 30), its states side by side.
    for (int state = 0; state < 3; ++state)
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 16; ++x)
                sheet.setPixelColor(16 * state + x, 150 + y, y < 15 ? kUp[state] : kDown[state]);
    return sheet;
}

// Where an image was cut from, by its top-left pixel.
QPoint From(const QImage &image)
{
    // A null image has no pixel to read. It gives (-1, -1), which no sheet pixel can hold, so a
    // missing image shows up as an ordinary mismatch. Only one pixel is looked at: the size of a
    // cut needs its own check.
    return image.isNull() ? QPoint(-1, -1) : CoordinatesOf(image.pixel(0, 0));
}

// The comparison is exact, so a cut that is off by a single row or column into a neighbouring half
// fails.
bool AllPixels(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != colour)
                return false;
    // A null image has no rows, so the loops find nothing wrong with it; this test stops it from
    // passing as a match.
    return !image.isNull();
}

// The two fonts differ in both size and weight, so a check fails if an entry's font lands in the
// wrong place.
const QFont kFont("DejaVu Sans", 11);
const QFont kBold("DejaVu Sans", 8, QFont::Bold);

// One row of the table: the entries become a form of their own, make builds the control before the
// skin is applied, and check looks at it afterwards.
struct InitCase {
    InitCase(const char *what, std::vector<SkinComponentInfoPtr> entries, std::function<QWidget *(QWidget *)> make,
             std::function<void(QWidget *)> check, QPoint box = {})
        : what(what), entries(std::move(entries)), make(std::move(make)), check(std::move(check)), box(box)
    {
    }
    // Shown by SCOPED_TRACE when a check fails. The pointer is not owned; the rows pass string
    // literals.
    const char *what;
    // Sub-entries are named "c" plus a suffix, such as "c-item" or "c-head-sep".
    std::vector<SkinComponentInfoPtr> entries;  // the control is "c"
    // The parent is the window's content view or the case's box, and it owns the widget. The test
    // sets the name "c" after this returns.
    std::function<QWidget *(QWidget *parent)> make;
    // Gets the widget that make returned, after the form has been applied to its window.
    std::function<void(QWidget *control)> check;
    // A null point means no box, so a box at exactly (0, 0) can't be asked for: QPoint::isNull()
    // is true when both coordinates are 0.
    QPoint box;  // the origin of the box that holds the control, or none
};


// The two columns are what the checks of header cells 0 and 1 count on, and their labels are the
// titles expected there.
QWidget *MakeTable(QWidget *parent)
{
    VRXScrollView *view = VRXScrollView::withTable(parent);
    // setModel() does not take ownership of a model, so the view is made its parent and deletes
    // it.
    auto *model = new QStandardItemModel(4, 2, view);
    model->setHorizontalHeaderLabels({"Name", "Size"});
    view->tableView()->setModel(model);
    return view;
}

// Built once, on the first call. The test walks this list twice, first to write the forms and then
// to apply them, and relies on the same order both times to pair a case with its form.
const std::vector<InitCase> &InitCases()
{
    static const std::vector<InitCase> cases = {
        {"combo box with roundRight 18: a body 18 narrower and three buttons 18 wide",
         {SkinComponent("c").rect(10, 10, 120, 20).image(0, 40, 60, 20).round(4, 18).colour(kRed),
          SkinComponent("c-item").orgRect(0, 0, 100, 17).colour(kGreen), SkinComponent("c-selectedColor").colour(kBlue),
          SkinComponent("c-listBgColor").colour(Qt::black)},
         [](QWidget *p) { return new VRXVirtualComboBox(p); },
         [](QWidget *w) {
             auto *box = As<VRXVirtualComboBox>(w);
             // The image is 60 wide and roundRight is 18, which leaves 60 - 18 = 42 for the body.
             EXPECT_EQ(box->backgroundImage().size(), QSize(42, 20));
             EXPECT_EQ(From(box->backgroundImage()), QPoint(0, 40));
             for (const QImage &button : {box->buttonNormalImage(), box->buttonMoveImage(), box->buttonDownImage()})
                 EXPECT_EQ(button.size(), QSize(18, 20));
             // The normal button is the right end of the image, at 0 + 42. The other two lie
             // beyond the entry's image rectangle on the sheet, one button width further each
             // time: 42 + 18 = 60 and 60 + 18 = 78.
             EXPECT_EQ(From(box->buttonNormalImage()), QPoint(42, 40));
             EXPECT_EQ(From(box->buttonMoveImage()), QPoint(60, 40));
             EXPECT_EQ(From(box->buttonDownImage()), QPoint(78, 40));
             EXPECT_EQ(box->roundLeft(), 4);
             EXPECT_EQ(box->roundRight(), 18);
             // The right rounding doubles as the width of the button.
             EXPECT_EQ(box->buttonWidth(), 18);
             // The row height is the height of the second rectangle of "c-item", here 17. The two
             // cases that follow have no such rectangle and expect 22.
             EXPECT_EQ(box->everyItemHeight(), 17);
         }},
        {"combo box whose \"-item\" has no second rectangle keeps its row height",
         {SkinComponent("c").rect(10, 10, 120, 20).image(0, 40, 60, 20).round(0, 18),
          SkinComponent("c-item").rect(0, 0, 100, 22).colour(kGreen)},
         [](QWidget *p) { return new VRXVirtualComboBox(p); },
         [](QWidget *w) { EXPECT_EQ(As<VRXVirtualComboBox>(w)->everyItemHeight(), 22); }},
        {"combo box without \"-item\" keeps its row height",
         {SkinComponent("c").rect(10, 10, 120, 20).image(0, 40, 60, 20).round(0, 18)},
         [](QWidget *p) { return new VRXVirtualComboBox(p); },
         [](QWidget *w) { EXPECT_EQ(As<VRXVirtualComboBox>(w)->everyItemHeight(), 22); }},
        {"stepper of 16 x 30: six halves of 16 x 15",
         {SkinComponent("c").rect(10, 10, 16, 30).image(0, 150, 16, 30)},
         [](QWidget *p) { return new VRXImageStepper(p); },
         [](QWidget *w) {
             auto *stepper = As<VRXImageStepper>(w);
             // The order must match kUp and kDown, since one index picks both the state and its
             // colours.
             const VRXImageStepper::State states[] = {VRXImageStepper::State::Normal, VRXImageStepper::State::Hover,
                                                      VRXImageStepper::State::Pressed};
             for (int i = 0; i < 3; ++i) {
                 SCOPED_TRACE(i);
                 // The entry gives the normal state only. State i starts 16 * i to the right, and
                 // its 30 rows are split in the middle: hover is cut at (16, 150) for the upper
                 // half and at (16, 165) for the lower.
                 EXPECT_EQ(stepper->upImage(states[i]).size(), QSize(16, 15));
                 EXPECT_EQ(stepper->downImage(states[i]).size(), QSize(16, 15));
                 EXPECT_TRUE(AllPixels(stepper->upImage(states[i]), kUp[i]));
                 EXPECT_TRUE(AllPixels(stepper->downImage(states[i]), kDown[i]));
             }
         }},
        {"stepper without an image keeps its own look",
         {SkinComponent("c").rect(10, 10, 16, 30)},
         [](QWidget *p) { return new VRXImageStepper(p); },
         [](QWidget *w) { EXPECT_TRUE(As<VRXImageStepper>(w)->upImage(VRXImageStepper::State::Normal).isNull()); }},
        {"slider in a box at (20, 30) draws its parts in the box",
         {SkinComponent("c").rect(40, 40, 150, 20), SkinComponent("c-bt").rect(120, 40, 10, 10).image(0, 70, 10, 10),
          SkinComponent("c-bg").rect(25, 45, 150, 4).image(0, 90, 20, 4).round(2, 3),
          SkinComponent("c-fill").rect(26, 46, 140, 2).image(30, 90, 20, 4).round(1, 5)},
         [](QWidget *p) { return new VRXCustomSlider(p); },
         [](QWidget *w) {
             auto *slider = As<VRXCustomSlider>(w);
             // Entries are placed in window coordinates, so the origin of the box is taken off: 40
             // - 20 = 20 and 40 - 30 = 10.
             EXPECT_EQ(slider->geometry(), QRect(20, 10, 150, 20));
             // The parts are placed relative to the box and not to the slider: 120 - 20 = 100 and
             // 40 - 30 = 10. Measured from the slider's own origin it would be (80, 0).
             EXPECT_EQ(slider->sliderButtonDrawRect(), QRect(100, 10, 10, 10));
             // Copy rectangles lie on the sheet, so the box does not shift them.
             EXPECT_EQ(slider->slideButtonNormalImageCopyRect(), QRect(0, 70, 10, 10));
             EXPECT_EQ(From(slider->imgSliderBt()), QPoint(0, 70));
             // Again less the box's origin: 25 - 20 = 5 and 45 - 30 = 15. The fill below goes from
             // (26, 46) to (6, 16) in the same way.
             EXPECT_EQ(slider->sliderBackgroundImageDrawRect(), QRect(5, 15, 150, 4));
             EXPECT_EQ(slider->slideBackgroundImageCopyRect(), QRect(0, 90, 20, 4));
             EXPECT_EQ(From(slider->imgSliderBg()), QPoint(0, 90));
             EXPECT_EQ(slider->sliderFillImageDrawRect(), QRect(6, 16, 140, 2));
             EXPECT_EQ(From(slider->imgSliderFill()), QPoint(30, 90));
             // The form has no "c-circle" entry, so the slider stays straight.
             EXPECT_FALSE(slider->isCircular());
         },
         {20, 30}},
        {"\"-circle\": radii from its size, the point from its origin, angles from its roundings",
         {SkinComponent("c").rect(10, 10, 100, 100), SkinComponent("c-circle").rect(30, 40, 12, 20).round(225, 315)},
         [](QWidget *p) { return new VRXCustomSlider(p); },
         [](QWidget *w) {
             auto *slider = As<VRXCustomSlider>(w);
             // The entry's rectangle is not used as an area here: its width 12 is the inner radius
             // and its height 20 the outer one.
             EXPECT_EQ(slider->inRadius(), 12);
             EXPECT_EQ(slider->outRadius(), 20);
             // Without a box the origin is taken as it is. The next case puts the same entry in a
             // box at (20, 30) and expects (10, 10).
             EXPECT_EQ(slider->circlePoint(), QPointF(30, 40));
             // The left and right roundings carry the two angles.
             EXPECT_EQ(slider->leftAngle(), 225);
             EXPECT_EQ(slider->rightAngle(), 315);
             EXPECT_TRUE(slider->imgSliderBt().isNull()) << "no \"-bt\"";
         }},
        {"\"-circle\" in a box: its point in the box",
         {SkinComponent("c").rect(30, 40, 100, 100), SkinComponent("c-circle").rect(30, 40, 12, 20)},
         [](QWidget *p) { return new VRXCustomSlider(p); },
         [](QWidget *w) { EXPECT_EQ(As<VRXCustomSlider>(w)->circlePoint(), QPointF(10, 10)); },
         {20, 30}},
        {"scroll view without an image keeps its table but skins its scrollers",
         {SkinComponent("c").rect(10, 10, 200, 100), SkinComponent("c-head").orgRect(0, 0, 10, 30).image(0, 0, 20, 20),
          SkinComponent("c-normal").colour(kRed), SkinComponent("c-vScroller").image(0, 100, 8, 20).round(3, 4),
          SkinComponent("c-hKnob").image(40, 100, 20, 8).round(2, 5)},
         MakeTable,
         [](QWidget *w) {
             auto *view = As<VRXScrollView>(w);
             VRXTableView *table = view->tableView();
             // "c" has no image here, and that alone keeps the table as it was: "c-head" and
             // "c-normal" are in the form but must have no effect.
             EXPECT_TRUE(table->backgroundImage().isNull());
             EXPECT_EQ(table->headerCell(0), nullptr);
             // 30 is the height that "c-head" would have given.
             EXPECT_NE(table->headerHeight(), 30);
             EXPECT_FALSE(table->rowLook().normalColor.isValid());
             // The scrollers don't depend on the image of "c", so their entries still count.
             const VRXScroller::Skin &v = view->verticalScroller()->skinOf(Qt::Vertical);
             EXPECT_EQ(From(v.track), QPoint(0, 100));
             EXPECT_EQ(v.trackStart, 3);
             EXPECT_EQ(v.trackEnd, 4);
             const VRXScroller::Skin &h = view->horizontalScroller()->skinOf(Qt::Horizontal);
             EXPECT_EQ(From(h.knob), QPoint(40, 100));
             EXPECT_EQ(h.knobStart, 2);
             EXPECT_EQ(h.knobEnd, 5);
             // There is a "c-hKnob" but no "c-hScroller": a missing part stays null without
             // holding back the other.
             EXPECT_TRUE(h.track.isNull());
         }},
        {"scroll view with all twelve sub-entries",
         {SkinComponent("c").rect(10, 10, 200, 100).image(0, 0, 20, 20),
          SkinComponent("c-head").orgRect(0, 0, 10, 24).image(30, 0, 20, 10).font(kBold).colour(kGreen),
          SkinComponent("c-head-sep").image(60, 0, 2, 10),
          SkinComponent("c-normal").image(70, 0, 10, 10).font(kFont).colour(kRed),
          SkinComponent("c-highlight").image(90, 0, 10, 10).font(kBold).colour(kBlue),
          SkinComponent("c-hScroller").image(0, 110, 10, 8).round(1, 2),
          SkinComponent("c-hKnob").image(40, 110, 10, 8).round(3, 4),
          SkinComponent("c-hUpButton").image(80, 110, 8, 8), SkinComponent("c-hDownButton").image(120, 110, 8, 8),
          SkinComponent("c-vScroller").image(0, 130, 8, 10).round(5, 6),
          SkinComponent("c-vKnob").image(40, 130, 8, 10).round(7, 8), SkinComponent("c-vUpButton").image(80, 130, 8, 8),
          SkinComponent("c-vDownButton").image(120, 130, 8, 8)},
         MakeTable,
         [](QWidget *w) {
             auto *view = As<VRXScrollView>(w);
             VRXTableView *table = view->tableView();
             // Here "c" does have an image, which lets the header and row entries through.
             EXPECT_EQ(From(table->backgroundImage()), QPoint(0, 0));
             // The header height is the height of the second rectangle of "c-head", as with the
             // combo box rows.
             EXPECT_EQ(table->headerHeight(), 24);
             for (int column = 0; column < 2; ++column) {
                 const VRXTableHeaderCell *cell = table->headerCell(column);
                 // A failed ASSERT returns from this lambda only, so the null cell is not used and
                 // the test goes on with the next case.
                 ASSERT_NE(cell, nullptr);
                 // Skinning changes a header's look but must keep the title that came from the
                 // model.
                 EXPECT_EQ(cell->title(), column == 0 ? "Name" : "Size");
                 EXPECT_EQ(From(cell->backgroundImage()), QPoint(30, 0));
                 EXPECT_EQ(From(cell->separatorImage()), QPoint(60, 0));
                 EXPECT_EQ(cell->textFont(), kBold);
                 EXPECT_EQ(cell->textColor(), kGreen);
             }
             const VRXTableView::RowLook &rows = table->rowLook();
             EXPECT_EQ(From(rows.normalImage), QPoint(70, 0));
             EXPECT_EQ(From(rows.highlightImage), QPoint(90, 0));
             EXPECT_EQ(rows.normalFont, kFont);
             EXPECT_EQ(rows.highlightFont, kBold);
             EXPECT_EQ(rows.normalColor, kRed);
             EXPECT_EQ(rows.highlightColor, kBlue);
             // The horizontal pictures sit at y 110 and the vertical ones at y 130, so a mix-up of
             // the two scrollers shows in the second coordinate.
             const VRXScroller::Skin &h = view->horizontalScroller()->skinOf(Qt::Horizontal);
             EXPECT_EQ(From(h.track), QPoint(0, 110));
             EXPECT_EQ(h.trackEnd, 2);
             EXPECT_EQ(From(h.knob), QPoint(40, 110));
             EXPECT_EQ(h.knobStart, 3);
             EXPECT_EQ(From(h.upNormal), QPoint(80, 110));
             // The button is 8 wide, so pressed is at 80 + 2 * 8 = 96, and for the down button at
             // 120 + 16 = 136. The vertical scroller's buttons step sideways too, with y staying
             // at 130.
             EXPECT_EQ(From(h.upDown), QPoint(96, 110)) << "pressed: two widths on";
             EXPECT_EQ(From(h.downNormal), QPoint(120, 110));
             EXPECT_EQ(From(h.downDown), QPoint(136, 110));
             const VRXScroller::Skin &v = view->verticalScroller()->skinOf(Qt::Vertical);
             EXPECT_EQ(From(v.track), QPoint(0, 130));
             EXPECT_EQ(v.trackStart, 5);
             EXPECT_EQ(From(v.knob), QPoint(40, 130));
             EXPECT_EQ(v.knobEnd, 8);
             EXPECT_EQ(From(v.upNormal), QPoint(80, 130));
             EXPECT_EQ(From(v.upDown), QPoint(96, 130));
             EXPECT_EQ(From(v.downNormal), QPoint(120, 130));
             EXPECT_EQ(From(v.downDown), QPoint(136, 130));
         }},
        {"scroll view without \"-head-sep\", \"-normal\" and \"-highlight\" passes nothing on",
         {SkinComponent("c").rect(10, 10, 200, 100).image(0, 0, 20, 20),
          SkinComponent("c-head").orgRect(0, 0, 10, 24).image(30, 0, 20, 10)},
         MakeTable,
         [](QWidget *w) {
             VRXTableView *table = As<VRXScrollView>(w)->tableView();
             // "c-head" is enough to get header cells; what the absent entries would have set
             // stays null, invalid or empty.
             ASSERT_NE(table->headerCell(1), nullptr);
             EXPECT_TRUE(table->headerCell(1)->separatorImage().isNull());
             EXPECT_FALSE(table->headerCell(1)->textColor().isValid());
             EXPECT_TRUE(table->rowLook().normalImage.isNull());
             EXPECT_FALSE(table->rowLook().highlightFont.has_value());
         }},
        {"image button: image only, borderless, three states",
         {SkinComponent("c").rect(10, 10, 20, 20).image(0, 60, 20, 10)},
         [](QWidget *p) { return new VRXButton(p); },
         [](QWidget *w) {
             auto *button = As<VRXButton>(w);
             EXPECT_FALSE(button->isBordered());
             EXPECT_EQ(button->imagePosition(), VRXButtonBase::ImageOnly);
             EXPECT_EQ(From(button->image()), QPoint(0, 60));
             // The states lie side by side, one image width of 20 apart: x 0, 20 and 40, with y
             // unchanged.
             EXPECT_EQ(From(button->getNormalImage()), QPoint(0, 60));
             EXPECT_EQ(From(button->getMoveImage()), QPoint(20, 60));
             EXPECT_EQ(From(button->getAlternateImage()), QPoint(40, 60));
         }},
        {"text button without font or colour: its own font, the text colour, centred",
         {SkinComponent("c").rect(10, 10, 80, 20).image(0, 60, 20, 10).level(2)},
         [](QWidget *p) {
             auto *button = new VRXTextButton("OK", p);
             // Set before the skin is applied, as the font that has to survive an entry without
             // one.
             button->setFont(kFont);
             return button;
         },
         [](QWidget *w) {
             auto *button = As<VRXTextButton>(w);
             const VRXAttributedString title = button->attributedTitle();
             EXPECT_EQ(title.text, "OK");
             EXPECT_EQ(title.attributes.font, kFont);
             EXPECT_EQ(title.attributes.color, vrxTextColor());
             EXPECT_EQ(title.attributes.alignment, Qt::AlignCenter);
             EXPECT_FALSE(button->isBordered());
             EXPECT_EQ(button->imagePosition(), VRXButtonBase::ImageOverlaps);
             EXPECT_EQ(From(button->getNormalImage()), QPoint(0, 60));
             // With level 2 the states are stacked instead, one image height of 10 apart: y 60, 70
             // and 80. Highlight and alternate share the third.
             EXPECT_EQ(From(button->getMoveImage()), QPoint(0, 70));
             EXPECT_EQ(From(button->getHighlightImage()), QPoint(0, 80));
             EXPECT_EQ(From(button->getAlternateImage()), QPoint(0, 80));
         }},
        {"text button with font and colour",
         {SkinComponent("c").rect(10, 10, 80, 20).font(kBold).colour(kRed)},
         [](QWidget *p) { return new VRXTextButton("OK", p); },
         [](QWidget *w) {
             const VRXAttributedString title = As<VRXTextButton>(w)->attributedTitle();
             EXPECT_EQ(title.attributes.font, kBold);
             EXPECT_EQ(title.attributes.color, kRed);
         }},
        {"check box: only its title",
         {SkinComponent("c").rect(10, 10, 80, 20).image(0, 60, 20, 10).colour(kRed)},
         [](QWidget *p) { return new VRXCheckBox("Loop", p); },
         [](QWidget *w) {
             auto *box = As<VRXCheckBox>(w);
             EXPECT_EQ(box->attributedTitle().attributes.color, kRed);
             // The entry has an image, yet a check box must not take it, nor lose its border as
             // the other buttons do.
             EXPECT_TRUE(box->getNormalImage().isNull());
             EXPECT_TRUE(box->isBordered());
         }},
        {"tab button: its three images and a centred title",
         {SkinComponent("c").rect(10, 10, 80, 20).image(0, 60, 20, 10).colour(kRed)},
         [](QWidget *p) { return new VRXTabButton("Tab", p); },
         [](QWidget *w) {
             auto *tab = As<VRXTabButton>(w);
             EXPECT_FALSE(tab->isBordered());
             // The same side-by-side order as for the image button: normal, pressed, selected.
             EXPECT_EQ(From(tab->normalImageName()), QPoint(0, 60));
             EXPECT_EQ(From(tab->normalDownImageName()), QPoint(20, 60));
             EXPECT_EQ(From(tab->selectedImageName()), QPoint(40, 60));
             EXPECT_EQ(tab->attributedTitle().attributes.color, kRed);
             EXPECT_EQ(tab->attributedTitle().attributes.alignment, Qt::AlignCenter);
         }},
        {"radio group: each cell in the skin's font and colour, keeping its alignment",
         {SkinComponent("c").rect(10, 10, 80, 40).font(kBold).colour(kRed)},
         [](QWidget *p) {
             auto *group = new VRXRadioGroup({"A", "B"}, p);
             // The second cell gets an alignment unlike the centred titles of the buttons, so that
             // skinning which overwrote it would be noticed.
             VRXAttributedString right = group->cellAtIndex(1)->attributedTitle();
             right.attributes.alignment = Qt::AlignRight | Qt::AlignVCenter;
             group->cellAtIndex(1)->setAttributedTitle(right);
             return group;
         },
         [](QWidget *w) {
             auto *group = As<VRXRadioGroup>(w);
             for (VRXRadioCell *cell : group->cells()) {
                 EXPECT_EQ(cell->attributedTitle().attributes.font, kBold);
                 EXPECT_EQ(cell->attributedTitle().attributes.color, kRed);
             }
             // Font and colour change, while the text must come through as it was.
             EXPECT_EQ(group->cellAtIndex(0)->text(), "A");
             EXPECT_EQ(group->cellAtIndex(1)->alignment(), Qt::AlignRight | Qt::AlignVCenter);
         }},
        {"description button: \"-title\" and \"-body\"",
         {SkinComponent("c").rect(10, 10, 120, 40), SkinComponent("c-title").font(kBold).colour(kRed),
          SkinComponent("c-body").font(kFont).colour(kGreen)},
         [](QWidget *p) { return new VRXDescriptionButton("Title", "More", p); },
         [](QWidget *w) {
             auto *button = As<VRXDescriptionButton>(w);
             // Both parts take their look from sub-entries; "c" itself gives only the place.
             EXPECT_EQ(button->attributedTitle().attributes.font, kBold);
             EXPECT_EQ(button->attributedTitle().attributes.color, kRed);
             EXPECT_EQ(button->descriptionFont(), kFont);
             EXPECT_EQ(button->descriptionColor(), kGreen);
         }},
        {"text field with its cell",
         {SkinComponent("c").rect(10, 10, 120, 20).image(0, 60, 30, 10).round(3, 5).colour(kRed).font(kFont)},
         [](QWidget *p) { return new VRXTextField(p); },
         [](QWidget *w) {
             auto *field = As<VRXTextField>(w);
             VRXTextFielcCell *cell = field->cell();
             EXPECT_TRUE(cell->isUseInstanceValue());
             EXPECT_EQ(cell->backgroundLeftRound(), 3);
             EXPECT_EQ(cell->backgroundRightRound(), 5);
             EXPECT_EQ(cell->titleColor(), kRed);
             EXPECT_EQ(From(cell->backgroundImage()), QPoint(0, 60));
             // The colour goes to the field as well as to its cell. The next case builds a field
             // without a cell and expects the colour there too.
             EXPECT_EQ(field->textColor(), kRed);
             EXPECT_EQ(field->font(), kFont);
         }},
        {"text field without a cell takes the colour itself",
         {SkinComponent("c").rect(10, 10, 120, 20).colour(kRed)},
         [](QWidget *p) { return new VRXTextField(p, false); },
         [](QWidget *w) { EXPECT_EQ(As<VRXTextField>(w)->textColor(), kRed); }},
        {"progress bar: track, fill and roundings",
         {SkinComponent("c").rect(10, 10, 120, 6).image(0, 60, 30, 6).level(2).round(3, 4)},
         [](QWidget *p) { return new VRXCustomProgress(p); },
         [](QWidget *w) {
             auto *bar = As<VRXCustomProgress>(w);
             EXPECT_EQ(From(bar->imgProgressBg()), QPoint(0, 60));
             // The fill is the second picture below the track because of level 2: 60 + 6 = 66.
             EXPECT_EQ(From(bar->imgProgressFill()), QPoint(0, 66));
             EXPECT_EQ(bar->roundLeft(), 3);
             EXPECT_EQ(bar->roundRight(), 4);
         }},
        {"image view: its image and radius",
         {SkinComponent("c").rect(10, 10, 40, 40).image(0, 60, 30, 30).radius(6.9)},
         [](QWidget *p) { return new VRXImageView(p); },
         [](QWidget *w) {
             EXPECT_EQ(From(As<VRXImageView>(w)->image()), QPoint(0, 60));
             // The radius 6.9 is cut down to 6, not rounded to 7.
             EXPECT_EQ(As<VRXImageView>(w)->imageRadius(), 6);
         }},
    };
    return cases;
}

// One skin folder holds a form per case and is loaded once; each case then gets its own window,
// which picks its form by name.
TEST_F(InitialisersTest, EachKindTakesWhatItsEntriesGive)
{
    // The lambda runs at once and keeps its own index, so the numbering starts at 0 again in the
    // loop below.
    const QString skin = [&] {
        std::vector<SkinFormInfoPtr> forms;
        int index = 0;
        for (const InitCase &c : InitCases()) {
            std::vector<SkinComponentInfoPtr> entries = c.entries;
            // Added to a copy, as the cases are const. Cases without a box get this entry too, but
            // have no widget named "box".
            entries.push_back(SkinComponent("box").rect(c.box.x(), c.box.y(), 400, 300));
            forms.push_back(Form(QString("form%1").arg(index++), "sheet.png", entries));
        }
        // PNG is lossless, which the coordinates held in the pixels depend on.
        return WriteDefaultSkin(forms, {{"sheet.png", Sheet()}});
    }();
    LoadSkinAction::loadSkinXml(skin);
    int index = 0;
    for (const InitCase &c : InitCases()) {
        SCOPED_TRACE(c.what);
        // A new window for each pass; it is destroyed at the end of the pass together with the
        // control and the box.
        VRXWindow window;
        window.setName(QString("form%1").arg(index++));
        QWidget *parent = window.contentView();
        if (!c.box.isNull()) {
            auto *box = new VRXBox(parent);
            box->setName("box");
            parent = box;
        }
        QWidget *control = c.make(parent);
        // The window, the box and the control all need their names before loadFormXmlInfo(), since
        // entries are matched to them by name.
        vrxComponent(control)->setName("c");
        LoadSkinAction::loadFormXmlInfo(&window);
        c.check(control);
    }
}

TEST_F(InitialisersTest, TitleAttributesDefaultToTheTitleFontAndBlack)
{
    const VRXTextAttributes plain = LoadSkinAction::buttonTitleAttributeWithFont(std::nullopt, QColor());
    // Stops here if there is no font, because the next line dereferences the optional.
    ASSERT_TRUE(plain.font.has_value());
    EXPECT_EQ(plain.font->pointSizeF(), 13.0);
    EXPECT_EQ(plain.color, QColor(Qt::black));
    EXPECT_EQ(plain.alignment, Qt::AlignCenter);
    const VRXTextAttributes given = LoadSkinAction::buttonTitleAttributeWithFont(kFont, kRed);
    EXPECT_EQ(given.font, kFont);
    EXPECT_EQ(given.color, kRed);
}

TEST_F(InitialisersTest, InitialisersLeaveControlsWithoutEntriesAlone)
{
    // A form without entries or a sheet, so a look-up by any name finds nothing.
    const SkinFormInfoPtr form = Form("f", "", {});
    VRXButton button;
    button.setName("nothing");
    LoadSkinAction::initHaveImageButton(&button, *form);
    // The border is a telling sign: a button that does have an image entry loses it, as the image
    // button case shows.
    EXPECT_TRUE(button.isBordered());
    VRXCustomSlider slider;
    LoadSkinAction::initPlaySlider(&slider, *form);
    EXPECT_TRUE(slider.imgSliderBt().isNull());
    // A null control must be accepted and ignored. There is nothing to compare, so these three
    // calls pass by returning.
    LoadSkinAction::initPlaySlider(nullptr, *form);
    LoadSkinAction::initVRXOutlineView(nullptr, *form);
    LoadSkinAction::initVRXImageStepper(nullptr, *form);
}

}  // namespace
