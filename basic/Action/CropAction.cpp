/*
 * Keeps three views of one crop in step: the margin texts, the steppers and the selected node's
 * crop record. Edits flow from the texts through refreshStepper, which sets the steppers, writes
 * the record and pushes the node to the preview. Filling goes the other way, from the record
 * through setStepperAndText to dealInPlayWindow. The static limits width and height bound both
 * directions, so refreshCropWindow has to set them before the controls are filled. Programmed
 * changes to controls mostly go through quietly, so they are not reported as the user's.
 */
#include "CropAction.h"

#include "ComboboxItemInfo.h"
#include "EditPanelControls.h"
#include "EditPanelHooks.h"
#include "UIRegistries.h"
#include "VRXCustomComponent.h"

#include <algorithm>
#include <limits>

using editpanels::control;
using editpanels::quietly;

namespace {

struct Margins {
    int top = 0, bottom = 0, left = 0, right = 0;
};

Margins marginsOfTexts()
{
    // A missing field counts as margin 0, like an empty one.
    auto value = [](const char *outlet) {
        const VRXTextField *field = control<VRXTextField>(outlet);
        return field ? CropAction::leadingNumber(field->text()) : 0;
    };
    return {value("txfldCropTop"), value("txfldCropBottom"), value("txfldCropLeft"), value("txfldCropRight")};
}

// Each stepper's maximum keeps the crop at least 16 pixels by the limits.
void setMaxima(const Margins &m)
{
    // Each maximum depends on the opposite margin. For a source 1080 high the limit is 1064; with
    // 100 cut at the bottom the top may reach 964, which leaves 1080 - 964 - 100 = 16 pixels.
    const std::pair<const char *, int> maxima[] = {{"stpCropTop", CropAction::height - m.bottom},
                                                   {"stpCropBottom", CropAction::height - m.top},
                                                   {"stpCropLeft", CropAction::width - m.right},
                                                   {"stpCropRight", CropAction::width - m.left}};
    for (const auto &[outlet, maximum] : maxima)
        quietly(control<VRXStepper>(outlet), [&](VRXStepper *s) { s->setMaximum(std::max(0, maximum)); });
}

void setSteppers(const Margins &m)
{
    const std::pair<const char *, int> values[] = {
        {"stpCropTop", m.top}, {"stpCropBottom", m.bottom}, {"stpCropLeft", m.left}, {"stpCropRight", m.right}};
    for (const auto &[outlet, value] : values)
        quietly(control<VRXStepper>(outlet), [&](VRXStepper *s) { s->setValue(value); });
}

void setTexts(const Margins &m)
{
    const std::pair<const char *, int> values[] = {{"txfldCropTop", m.top},
                                                   {"txfldCropBottom", m.bottom},
                                                   {"txfldCropLeft", m.left},
                                                   {"txfldCropRight", m.right}};
    for (const auto &[outlet, value] : values)
        quietly(control<VRXTextField>(outlet), [&](VRXTextField *f) { f->setText(QString::number(value)); });
}

}  // namespace

// Parses by hand so that trailing text is tolerated: "12px" gives 12, "-3" gives -3 and "x5" gives
// 0.
int CropAction::leadingNumber(const QString &text)
{
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    // The cap is one above int's maximum, so that a negated value can still reach int's minimum;
    // it also keeps the next multiplication by 10 far inside 64 bits, however long the text is.
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        value = std::min<qint64>(value * 10 + (text[i].unicode() - '0'), qint64(std::numeric_limits<int>::max()) + 1);
    value = negative ? -value : value;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void CropAction::refreshZoomComboBox()
{
    auto table = std::make_shared<InfoTable>();
    // The order here is the order in which entries are added; the number is the zoom value, not
    // the position, so "Full" comes second with value 3.
    const std::pair<const char *, int> entries[] = {{"Original", 0}, {"Full", 3}, {"16:9", 1}, {"4:3", 2}};
    for (const auto &[label, zoom] : entries)
        table->addInfo(std::make_shared<ComboboxItemInfo>(QString::fromLatin1(label), zoom));
    UIInfoDB::getInstance().removeTable(kZoomTable);
    UIInfoDB::getInstance().addTable(kZoomTable, table);
}

void CropAction::cropReset()
{
    // The fields are written with their signals blocked, so the record and the preview are updated
    // once, by refreshStepper, rather than once per margin.
    setTexts({});
    refreshStepper();
}

void CropAction::clampTyped(QLineEdit *field, const char *stepperOutlet)
{
    // An empty field or a lone sign is a number still being typed: it
    // counts as 0 and stays as it is, so that "-3" can be typed and clamped.
    const QString text = field ? field->text() : QString();
    const bool unfinished = text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+");
    if (field && !unfinished) {
        const int typed = leadingNumber(field->text());
        const VRXStepper *stepper = control<VRXStepper>(stepperOutlet);
        // The stepper's maximum already allows for the opposite margin: with source height 1080
        // and 100 at the bottom, typing 2000 at the top becomes 964. Without a stepper the larger
        // crop limit stands in.
        const int maximum = stepper ? stepper->maximum() : std::max(width, height);
        const int minimum = stepper ? stepper->minimum() : 0;
        // std::clamp needs its upper bound not to be below its lower one, which the inner max
        // ensures.
        const QString shown = QString::number(std::clamp(typed, minimum, std::max(minimum, maximum)));
        // Signals are not blocked here, and setText also moves the cursor to the end. Writing just
        // when the text differs leaves ordinary typing alone and lets a repeated call with the
        // clamped text end without another write; "007" becomes "7".
        if (field->text() != shown)
            field->setText(shown);
    }
    refreshStepper();
}

void CropAction::txtTopDidChange(QLineEdit *field)
{
    clampTyped(field, "stpCropTop");
}

void CropAction::txtBottomDidChange(QLineEdit *field)
{
    clampTyped(field, "stpCropBottom");
}

void CropAction::txtLeftDidChange(QLineEdit *field)
{
    clampTyped(field, "stpCropLeft");
}

void CropAction::txtRightDidChange(QLineEdit *field)
{
    clampTyped(field, "stpCropRight");
}

void CropAction::refreshStepper()
{
    const Margins m = marginsOfTexts();
    // Maxima first: a stepper keeps its value inside its range.
    setMaxima(m);
    setSteppers(m);
    // The steppers above follow the texts even when no node is selected; the record and the
    // preview need one.
    const NodeInfoPtr node = editpanels::selectedNode();
    if (!node || !node->cropSettingInfo())
        return;
    CropSettingInfo &crop = *node->cropSettingInfo();
    // Margins become a rectangle: 100 left and 20 right of a picture 1920 wide give x 100 and
    // width 1800.
    crop.setX(m.left);
    crop.setY(m.top);
    crop.setW(crop.videoWidth() - m.left - m.right);
    crop.setH(crop.videoHeight() - m.top - m.bottom);
    EditPanelHooks::shared().push(node);
}

void CropAction::setStepperAndText()
{
    const NodeInfoPtr node = editpanels::selectedNode();
    if (!node || !node->cropSettingInfo())
        return;
    const CropSettingInfo &crop = *node->cropSettingInfo();
    // The reverse of refreshStepper's sums: x 100 and width 1800 of 1920 give a right margin of
    // 1920 - 100 - 1800 = 20.
    dealInPlayWindow(crop.y(), crop.videoHeight() - crop.y() - crop.h(), crop.x(),
                     crop.videoWidth() - crop.x() - crop.w());
}

void CropAction::dealInPlayWindow(int up, int bottom, int left, int right)
{
    for (const char *outlet : {"stpCropTop", "stpCropBottom", "stpCropLeft", "stpCropRight"})
        quietly(control<VRXStepper>(outlet), [](VRXStepper *s) {
            s->setMinimum(0);
            s->setSingleStep(1);
        });
    const Margins m{up, bottom, left, right};
    setTexts(m);
    // The maxima go before the values, because a stepper holds its value inside the range it has
    // at that moment.
    setMaxima(m);
    setSteppers(m);
}

void CropAction::refreshCropWindow()
{
    const NodeInfoPtr node = editpanels::selectedNode();
    if (node && node->cropSettingInfo()) {
        // Without a node the earlier limits stay in force, and the steppers below are worked out
        // again from the texts already shown.
        width = std::max(0, node->cropSettingInfo()->videoWidth() - 16);
        height = std::max(0, node->cropSettingInfo()->videoHeight() - 16);
    }
    setStepperAndText();
    refreshStepper();
}

void CropAction::refreshCropPlayer()
{
    EditPanelHooks::shared().push(editpanels::selectedNode());
}
