// The skinning of each kind of control: the images, colours, fonts,
// roundings and geometry its component entry and sub-entries
// ("<name>-head", "<name>-bt" ...) give it. A missing sub-entry skips what
// it would set; a missing colour or font leaves the control's own.
#include "LoadSkinAction.h"

#include "VRXCustomComponent.h"

#include <QFontDatabase>

namespace {

// The form's entry for the control's component name with suffix appended. The result may be null,
// which callers take as "leave this part alone". Callers test control for null before they come
// here.
SkinComponentInfoPtr entryNamed(const QObject *control, const SkinFormInfo &form, const char *suffix = "")
{
    return form.getComponentInfoByComponentName(vrxComponentName(control) + QLatin1String(suffix));
}

// Callers such as initVRXImageStepper and initVRXOutlineView pass an entry they have not tested,
// so getFormImageByInfo has to accept a null one and give a null image for it.
QImage image(const SkinComponentInfoPtr &entry, int kind)
{
    return LoadSkinAction::getFormImageByInfo(entry, kind);
}

// A missing entry and an entry without a colour both give an invalid QColor. Callers either test
// isValid() or hand it on to a setter that has to understand it.
QColor colourOf(const SkinComponentInfoPtr &entry)
{
    return entry && entry->fontColor() ? *entry->fontColor() : QColor();
}

// Empty both for a missing entry and for one that sets no font.
std::optional<QFont> fontOf(const SkinComponentInfoPtr &entry)
{
    return entry ? entry->textFont() : std::nullopt;
}

// A title in the entry's font (else the one the title is shown in now) and
// colour (else the controls' text colour), aligned as given.
VRXTextAttributes titleAttributes(const SkinComponentInfo &entry, const VRXButtonBase &control,
                                  Qt::Alignment alignment)
{
    // Read before the caller replaces the title, so that a font set earlier survives an entry that
    // names none.
    const VRXAttributedString current = control.attributedTitle();
    // A font is always passed here, because value_or ends at the control's own font; the helper's
    // 13-point fallback is therefore never reached from this call.
    VRXTextAttributes attributes = LoadSkinAction::buttonTitleAttributeWithFont(
        entry.textFont() ? entry.textFont() : current.attributes.font.value_or(control.font()),
        entry.fontColor() ? *entry.fontColor() : vrxTextColor());
    // Replaces the centring that buttonTitleAttributeWithFont sets.
    attributes.alignment = alignment;
    return attributes;
}

// Keeps the button's text and changes only how it is drawn.
void setCentredTitle(VRXButtonBase *button, const SkinComponentInfo &entry)
{
    button->setAttributedTitle({button->text(), titleAttributes(entry, *button, Qt::AlignCenter)});
}

// The upper or lower half (hh rows) of a stepper's state image; an empty
// image of the half's size for a missing one.
QImage stepperHalf(const QImage &image, int width, int height, int hh, bool upper)
{
    if (image.isNull()) {
        QImage empty(width, hh, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }
    // Rows are counted from the bottom, so an odd height loses its top row: with height 41 and hh
    // 20 the upper half starts at row 1 and the lower at row 21. The size is that of the normal
    // image; where a state image is smaller, QImage::copy fills the rest with zero pixels.
    return image.copy(0, upper ? height - 2 * hh : height - hh, width, hh);
}

}  // namespace

// Without a font it takes the system's title font at 13 points, and an invalid colour becomes
// black. The alignment is centred; a caller wanting another sets it on the result.
VRXTextAttributes LoadSkinAction::buttonTitleAttributeWithFont(const std::optional<QFont> &font,
                                                               const QColor &color)
{
    VRXTextAttributes attributes;
    if (font) {
        attributes.font = *font;
    } else {
        QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        title.setPointSizeF(13.0);
        attributes.font = title;
    }
    attributes.color = color.isValid() ? color : QColor(Qt::black);
    attributes.alignment = Qt::AlignCenter;
    return attributes;
}

void LoadSkinAction::initHaveImageButton(VRXButtonBase *button, const SkinFormInfo &formInfo)
{
    // A null button yields a null entry without a lookup, so the one test below covers both cases.
    // The other initialisers written this way rely on the same thing.
    const SkinComponentInfoPtr entry = button ? entryNamed(button, formInfo) : nullptr;
    if (!entry)
        return;
    button->setBordered(false);
    button->setImagePosition(VRXButtonBase::ImageOnly);
    button->setNormalImage(image(entry, kNormal));
    button->setMoveImage(image(entry, kHover));
    button->setAlternateImage(image(entry, kPressed));
}

void LoadSkinAction::initTextButton(VRXButtonBase *button, const SkinFormInfo &formInfo)
{
    const SkinComponentInfoPtr entry = button ? entryNamed(button, formInfo) : nullptr;
    if (!entry)
        return;
    // Only a VRXTextButton takes the state images, with its title drawn over them. Any other
    // button keeps its look and gets just the title's font and colour from the entry.
    if (qobject_cast<VRXTextButton *>(button)) {
        button->setBordered(false);
        button->setImagePosition(VRXButtonBase::ImageOverlaps);
        button->setNormalImage(image(entry, kNormal));
        button->setMoveImage(image(entry, kHover));
        // The entry has one pressed image, which serves both as highlight and as alternate image.
        button->setHighlightImage(image(entry, kPressed));
        button->setAlternateImage(image(entry, kPressed));
    }
    setCentredTitle(button, *entry);
}

// The entry's hover image goes to the normal-down state and its pressed image to the selected
// state. Despite their names, the setters take images, not image names.
void LoadSkinAction::initTabButton(VRXTabButton *button, const SkinFormInfo &formInfo)
{
    const SkinComponentInfoPtr entry = button ? entryNamed(button, formInfo) : nullptr;
    if (!entry)
        return;
    button->setBordered(false);
    button->setNormalImageName(image(entry, kNormal));
    button->setNormalDownImageName(image(entry, kHover));
    button->setSelectedImageName(image(entry, kPressed));
    setCentredTitle(button, *entry);
}

void LoadSkinAction::initRadioGroup(VRXRadioGroup *group, const SkinFormInfo &formInfo)
{
    const SkinComponentInfoPtr entry = group ? entryNamed(group, formInfo) : nullptr;
    if (!entry)
        return;
    // Each cell keeps its own text and alignment. When the entry has no font the fallback is also
    // taken per cell, so cells with different fonts stay different.
    for (VRXRadioCell *cell : group->cells())
        cell->setAttributedTitle({cell->text(), titleAttributes(*entry, *cell, cell->alignment())});
}

// No entry under the button's plain name is needed: "-title" and "-body" are looked up separately,
// and either may be missing without affecting the other.
void LoadSkinAction::initDescriptionButton(VRXDescriptionButton *button, const SkinFormInfo &formInfo)
{
    if (!button)
        return;
    // An invalid colour is the button's own.
    if (const SkinComponentInfoPtr title = entryNamed(button, formInfo, "-title")) {
        if (title->textFont())
            button->setTitleFont(*title->textFont());
        button->setTitleColor(colourOf(title));
    }
    if (const SkinComponentInfoPtr body = entryNamed(button, formInfo, "-body")) {
        if (body->textFont())
            button->setDescriptionFont(*body->textFont());
        button->setDescriptionColor(colourOf(body));
    }
}

void LoadSkinAction::initVRXTextField(VRXTextField *field, const SkinFormInfo &formInfo)
{
    const SkinComponentInfoPtr entry = field ? entryNamed(field, formInfo) : nullptr;
    if (!entry)
        return;
    // Roundings and background image can only be given through the cell. A field without one takes
    // just the text colour here, and the font below in either case.
    if (VRXTextFielcCell *cell = field->cell()) {
        cell->setBackgroundLeftRound(entry->roundLeft());
        cell->setBackgroundRightRound(entry->roundRight());
        if (entry->fontColor())
            cell->setTitleColor(*entry->fontColor());
        cell->setBackgroundImage(image(entry, kNormal));
        cell->setIsUseInstanceValue(true);
        field->update();
    } else if (entry->fontColor()) {
        field->setTextColor(*entry->fontColor());
    }
    if (entry->textFont())
        field->setFont(*entry->textFont());
}

void LoadSkinAction::initVRXVirtualComboBox(VRXVirtualComboBox *box, const SkinFormInfo &formInfo)
{
    const SkinComponentInfoPtr entry = box ? entryNamed(box, formInfo) : nullptr;
    if (!entry)
        return;
    // One entry supplies the body and the three button states, told apart by the kind of image
    // asked for.
    box->setBackgroundImage(image(entry, kComboBody));
    box->setRoundLeft(entry->roundLeft());
    box->setRoundRight(entry->roundRight());
    if (entry->fontColor())
        box->setTextColor(*entry->fontColor());
    // Without "-item", or without a second rectangle there, the box keeps
    // its own row height.
    if (const SkinComponentInfoPtr item = entryNamed(box, formInfo, "-item")) {
        // The height is cut to whole pixels before the test: 24.8 gives rows of 24, while 0.8
        // becomes 0 and leaves the box's row height alone.
        if (const int rowHeight = int(item->componentOrgRect().height()); rowHeight > 0)
            box->setEveryItemHeight(rowHeight);
        if (item->fontColor())
            box->setItemTextColor(*item->fontColor());
    }
    box->setButtonNormalImage(image(entry, kComboButton), image(entry, kComboButtonHover),
                              image(entry, kComboButtonPressed));
    // "-selectedColor" and "-listBgColor" serve only as carriers of a colour, stored in the
    // entry's font colour. The validity test keeps a missing one from overwriting the box's own.
    if (const QColor selected = colourOf(entryNamed(box, formInfo, "-selectedColor")); selected.isValid())
        box->setItemSelectColor(selected);
    if (const QColor background = colourOf(entryNamed(box, formInfo, "-listBgColor")); background.isValid())
        box->setItemBackgroundColor(background);
}

void LoadSkinAction::initVRXOutlineView(VRXScrollView *view, const SkinFormInfo &formInfo)
{
    if (!view)
        return;
    const SkinComponentInfoPtr entry = entryNamed(view, formInfo);
    VRXTableView *table = view->tableView();
    const QImage background = image(entry, kNormal);
    // The background image decides whether the table is skinned at all: without it "-head",
    // "-normal" and "-highlight" are not even looked up. The scrollers further down do not depend
    // on it.
    if (table && !background.isNull()) {
        table->setBackgroundImage(background);
        if (const SkinComponentInfoPtr head = entryNamed(view, formInfo, "-head")) {
            table->setHeaderHeight(int(head->componentOrgRect().height()));
            const QImage headImage = image(head, kNormal);
            // "-head-sep" is optional; its entry goes to image() untested, and the header cells
            // are built with whatever comes back.
            const QImage separator = image(entryNamed(view, formInfo, "-head-sep"), kNormal);
            for (int column = 0; column < table->columnCount(); ++column) {
                // The cell is built afresh from the column's present title and then put in place
                // of the old one, so the columns and their titles must exist before this runs.
                VRXTableHeaderCell cell =
                    VRXTableHeaderCell::initWithTitle(table->headerTitle(column), headImage, separator);
                if (head->textFont())
                    cell.setTextFont(*head->textFont());
                if (head->fontColor())
                    cell.setTextColor(*head->fontColor());
                table->setHeaderCell(column, cell);
            }
        }
        const SkinComponentInfoPtr normal = entryNamed(view, formInfo, "-normal");
        const SkinComponentInfoPtr highlight = entryNamed(view, formInfo, "-highlight");
        // The argument order changes here: fonts go in as normal then highlight, but the images
        // and colours below as highlight then normal.
        table->setNormalTextFont(fontOf(normal), fontOf(highlight));
        table->setHighlightImage(image(highlight, kNormal), image(normal, kNormal));
        table->setHighlightTextColor(colourOf(highlight), colourOf(normal));
    }

    // Each part of a scroller has its own sub-entry and is skipped alone when that is missing. The
    // end buttons get a normal and a pressed image, no hover one. The horizontal bar is set
    // through the "Hrizional" methods and the vertical bar through the plain ones, so a change to
    // one block usually needs its twin.
    if (VRXScroller *bar = view->horizontalScroller()) {
        if (const SkinComponentInfoPtr e = entryNamed(view, formInfo, "-hScroller"))
            bar->setHrizionalScroller(image(e, kNormal), e->roundLeft(), e->roundRight());
        if (const SkinComponentInfoPtr e = entryNamed(view, formInfo, "-hKnob"))
            bar->setHrizionalKnob(image(e, kNormal), e->roundLeft(), e->roundRight());
        if (const SkinComponentInfoPtr e = entryNamed(view, formInfo, "-hUpButton"))
            bar->setHrizionalUpNorImage(image(e, kNormal), image(e, kPressed));
        if (const SkinComponentInfoPtr e = entryNamed(view, formInfo, "-hDownButton"))
            bar->setHrizionalDownNorImage(image(e, kNormal), image(e, kPressed));
    }
    if (VRXScroller *bar = view->verticalScroller()) {
        if (const SkinComponentInfoPtr e = entryNamed(view, formInfo, "-vScroller"))
            bar->setScroller(image(e, kNormal), e->roundLeft(), e->roundRight());
        if (const SkinComponentInfoPtr e = entryNamed(view, formInfo, "-vKnob"))
            bar->setKnob(image(e, kNormal), e->roundLeft(), e->roundRight());
        if (const SkinComponentInfoPtr e = entryNamed(view, formInfo, "-vUpButton"))
            bar->setUpNorImage(image(e, kNormal), image(e, kPressed));
        if (const SkinComponentInfoPtr e = entryNamed(view, formInfo, "-vDownButton"))
            bar->setDownNorImage(image(e, kNormal), image(e, kPressed));
    }
}

void LoadSkinAction::initPlaySlider(VRXCustomSlider *slider, const SkinFormInfo &formInfo)
{
    if (!slider)
        return;
    // Rectangles of the window's content in the slider's parent's coordinates.
    const QPoint offset = boxOrigin(slider->parentWidget());
    // Two kinds of rectangle are used for each part: imageRect() says what to copy out of the
    // image and is passed without the offset, while componentRect() says where to draw and has to
    // be moved into the parent's coordinates.
    if (const SkinComponentInfoPtr bt = entryNamed(slider, formInfo, "-bt")) {
        slider->setSlideButtonNormalImageCopyRect(frameOf(bt->imageRect()), QRect(), QRect());
        slider->setImgSliderBt(image(bt, kNormal));
        slider->setSliderButtonDrawRect(frameOf(bt->componentRect(), offset));
    }
    if (const SkinComponentInfoPtr bg = entryNamed(slider, formInfo, "-bg")) {
        slider->setBackgroundRoundLeft(bg->roundLeft(), bg->roundRight());
        slider->setSlideBackgroundImageCopyRect(frameOf(bg->imageRect()));
        slider->setImgSliderBg(image(bg, kNormal));
        slider->setSliderBackgroundImageDrawRect(frameOf(bg->componentRect(), offset));
    }
    if (const SkinComponentInfoPtr fill = entryNamed(slider, formInfo, "-fill")) {
        slider->setFillRoundLeft(fill->roundLeft(), fill->roundRight());
        slider->setImgSliderFill(image(fill, kNormal));
        slider->setSlideFillImageCopyRect(frameOf(fill->imageRect()));
        slider->setSliderFillImageDrawRect(frameOf(fill->componentRect(), offset));
    }
    // This entry's fields are reused for an arc: the roundings are its left and right angles, the
    // rectangle's width the inner radius and its height the outer one. With a rectangle of 100 x
    // 120 at (30, 40) and an offset of (10, 10), the radii are 100 and 120 and the point is (20,
    // 30).
    if (const SkinComponentInfoPtr circle = entryNamed(slider, formInfo, "-circle")) {
        const QRectF rect = circle->componentRect();
        slider->setLeftAngle(circle->roundLeft());
        slider->setRightAngle(circle->roundRight());
        slider->setInRadius(rect.width());
        slider->setOutRadius(rect.height());
        slider->setCirclePoint(rect.topLeft() - QPointF(offset));
    }
}

void LoadSkinAction::initVRXImageStepper(VRXImageStepper *stepper, const SkinFormInfo &formInfo)
{
    const SkinComponentInfoPtr entry = stepper ? entryNamed(stepper, formInfo) : nullptr;
    // The entry may be null here; the test of the image below covers a missing stepper, a missing
    // entry and an entry without a normal image.
    const QImage normal = image(entry, kNormal);
    if (normal.isNull())
        return;
    // Each state image (as large as the image area) splits into its upper
    // half, the up button, and its lower half, the down button.
    const int width = normal.width(), height = normal.height(), hh = height / 2;
    // Only the normal image is required. A missing hover or pressed image becomes transparent
    // halves of the normal image's size, so all six pieces match.
    const QImage states[3] = {normal, image(entry, kHover), image(entry, kPressed)};
    QImage up[3], down[3];
    for (int i = 0; i < 3; ++i) {
        up[i] = stepperHalf(states[i], width, height, hh, true);
        down[i] = stepperHalf(states[i], width, height, hh, false);
    }
    stepper->setUpButtonImageNormal(up[0], up[1], up[2]);
    stepper->setDownButtonImageNormal(down[0], down[1], down[2]);
    // Called last, once both buttons have their new images.
    stepper->resetImage();
}

void LoadSkinAction::initCustomProgress(VRXCustomProgress *progress, const SkinFormInfo &formInfo)
{
    const SkinComponentInfoPtr entry = progress ? entryNamed(progress, formInfo) : nullptr;
    if (!entry)
        return;
    progress->setImgProgressBg(image(entry, kNormal));
    // The hover slot of this entry holds the filled part of the bar, not a hover state.
    progress->setImgProgressFill(image(entry, kHover));
    progress->setRound(entry->roundLeft(), entry->roundRight());
}

void LoadSkinAction::initImageView(VRXImageView *view, const SkinFormInfo &formInfo)
{
    const SkinComponentInfoPtr entry = view ? entryNamed(view, formInfo) : nullptr;
    if (!entry)
        return;
    view->setImage(image(entry, kNormal));
    // The radius is cut to whole pixels: 7.9 becomes 7.
    view->setImageRadius(int(entry->circleRadius()));
}
