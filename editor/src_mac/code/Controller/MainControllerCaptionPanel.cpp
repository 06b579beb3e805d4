// MainController: the caption panel (text, font through the shared font
// panel, colour well, underline, alignment and the 3 x 3 position grid) and
// its loading from a caption.
#include "MainController.h"

#include "FontPanel.h"
#include "PlayVideo.h"
#include "TextInfo.h"
#include "VRXButton.h"
#include "VRXPlainWidgets.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {

// Carries caption edits from the panel to the shared TextInfo record and on to the bridge. Most
// handlers follow one path: stop if textInfo_ is null, call projectChanged, change the record,
// then call the setter on timeAxisAction_ for the property that changed. Style edits must also
// pass through here, since fontStyle is derived from the separate style fields. initTextInfo runs
// the opposite way, filling the controls from a caption and reusing the alignment handlers.
void recomputeStyle(TextInfo &caption)
{
    // The parts have distinct values, bold 1, italic 2 and underline 4, so the sum identifies the
    // mix: bold with underline gives 5.
    caption.fontStyle = caption.iStype + caption.bStype + caption.underlineStype + caption.strikeOut;
}

void closeFontPanel()
{
    if (fontpanel::FontPanel *panel = fontpanel::FontPanel::existingFontPanel())
        panel->close();
}

void setSelected(QAbstractButton *button, bool selected)
{
    // Qt ignores setChecked on a button that is not checkable, so this comes first.
    button->setCheckable(true);
    button->setChecked(selected);
}

// The field's whole text in one colour.
void colourText(QTextEdit *field, const QColor &color)
{
    QTextCharFormat format;
    format.setForeground(color);
    // A separate cursor covers the whole document without moving the user's own cursor or
    // selection.
    QTextCursor cursor(field->document());
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    // Merging has nothing to colour in an empty field; this sets the colour for text typed next.
    field->setTextColor(color);
}

// The field's text colour (that of its first character when it has text).
QColor textColour(QTextEdit *field)
{
    QTextCursor cursor(field->document());
    // charFormat describes the character before the cursor, so step past the first one. In an
    // empty field the move does nothing.
    cursor.movePosition(QTextCursor::NextCharacter);
    const QBrush brush = cursor.charFormat().foreground();
    return brush.style() == Qt::NoBrush ? field->textColor() : brush.color();
}

}  // namespace

void MainController::textDidChange()
{
    // The panel closes even when no caption is loaded.
    closeFontPanel();
    if (!textInfo_)
        return;
    projectChanged();
    textInfo_->context = w_.contextTextField->toPlainText();
    if (timeAxisAction_)
        timeAxisAction_->setSubtitleEffectText(textInfo_);
}

void MainController::textDidBeginEditing() { closeFontPanel(); }

void MainController::textFontButtonClick()
{
    fontpanel::FontPanel *panel = fontpanel::FontPanel::sharedFontPanel(w_.window);
    if (!panel)
        return;
    panel->setResponder(this);
    // An empty field has no font of its own.
    const QFont font = w_.contextTextField->toPlainText().isEmpty()
                           ? fontpanel::fontNamed(QStringLiteral("Helvetica-BoldOblique"), 12.0)
                           : w_.contextTextField->currentFont();
    // The record takes the font the panel is about to show, so an empty field stores
    // Helvetica-BoldOblique at 12 points.
    if (textInfo_)
        textInfo_->font = keyedarchive::ArchivedFont{fontpanel::nameOfFont(font), font.pointSizeF()};
    panel->setPanelFont(font);
    panel->orderFront();
    w_.window->setFocus();
}

void MainController::changeFont(const QFont &font, int traits)
{
    if (!textInfo_)
        return;
    projectChanged();
    // The fraction is cut here but kept in the archived font: 12.5 points gives fontSize 12.
    textInfo_->fontSize = int(font.pointSizeF());
    textInfo_->font = keyedarchive::ArchivedFont{fontpanel::nameOfFont(font), font.pointSizeF()};
    // Each case touches only its own field, so making an italic caption bold keeps iStype at 2 and
    // fontStyle gains 1.
    switch (traits) {
    case fontpanel::kBoldTrait: textInfo_->bStype = 1; break;
    case fontpanel::kItalicTrait: textInfo_->iStype = 2; break;
    case fontpanel::kUnboldTrait: textInfo_->bStype = 0; break;
    case fontpanel::kUnitalicTrait: textInfo_->iStype = 0; break;
    default: break;  // bold italic, plain and mixed masks leave the style
    }
    recomputeStyle(*textInfo_);
    if (timeAxisAction_)
        timeAxisAction_->setSubtitleEffectFont(textInfo_);
}

void MainController::changeAttributes(int underline)
{
    if (!textInfo_)
        return;
    projectChanged();
    // Only the value 1 counts as underlined; anything else clears it.
    textInfo_->underlineStype = underline == 1 ? 4 : 0;
    recomputeStyle(*textInfo_);
    // The call brings no colour, so it is read back from the field.
    textInfo_->color = textColour(w_.contextTextField);
    if (!timeAxisAction_)
        return;
    timeAxisAction_->setSubtitleEffectFont(textInfo_);
    timeAxisAction_->setSubtitleEffectFontColor(textInfo_);
}

void MainController::textUnderlineButtonClick()
{
    if (!textInfo_)
        return;
    // The toggle starts from the record, not from the button's checked state, and the button is
    // then set to match.
    const bool underline = textInfo_->underlineStype <= 0;
    textInfo_->underlineStype = underline ? 4 : 0;
    setSelected(w_.textUnderlineButton, underline);
    recomputeStyle(*textInfo_);
    projectChanged();
    if (timeAxisAction_)
        timeAxisAction_->setSubtitleEffectFont(textInfo_);
}

void MainController::textColorWellClick(const QColor &color)
{
    if (!color.isValid())
        return;
    // The well shows the colour even when there is no caption to receive it.
    showWellColour(color);
    if (!textInfo_)
        return;
    projectChanged();
    selecteListView_ = 5;
    colourText(w_.contextTextField, color);
    textInfo_->color = color;
    w_.contextTextField->update();
    if (timeAxisAction_)
        timeAxisAction_->setSubtitleEffectFontColor(textInfo_);
}

// Gives a grid button's code, column in the tens and place within the column in the units, both
// from 1. Index 5 gives (5 / 3 + 1) * 10 + 5 % 3 + 1 = 23. A sender outside the grid gives 0.
int MainController::positionCodeOf(const QObject *button) const
{
    const int i = int(textButtonData_.indexOf(const_cast<VRXButton *>(qobject_cast<const VRXButton *>(button))));
    // textButtonData holds the columns' buttons one column after another.
    return i < 0 ? 0 : (i / 3 + 1) * 10 + i % 3 + 1;
}

void MainController::setTextButtonState(QObject *button)
{
    // Every button is set, so the previous choice is cleared; a null argument clears the whole
    // grid.
    for (VRXButton *b : textButtonData_)
        setSelected(b, b == button);
}

// Serves two kinds of sender: the column's alignment button sets the alignment, and any other
// sender is treated as a grid button.
void MainController::alignOrPlace(QObject *sender, QObject *alignmentButton, int alignment, int column)
{
    if (sender == alignmentButton) {
        const std::pair<VRXButton *, int> buttons[] = {
            {w_.textLeftButton, 0}, {w_.textCenterButton, 1}, {w_.textRightButton, 2}};
        for (const auto &[b, a] : buttons)
            setSelected(b, a == alignment);
        if (!textInfo_)
            return;
        projectChanged();
        textInfo_->alignment = alignment;
        if (timeAxisAction_)
            timeAxisAction_->setSubtitleEffectTextAlignment(textInfo_);
        return;
    }
    const int code = positionCodeOf(sender);
    // Code 23 passes only for column 2. The 0 of an unknown sender matches none of the columns 1
    // to 3.
    if (code / 10 != column)
        return;
    setTextButtonState(sender);
    if (!textInfo_)
        return;
    projectChanged();
    textInfo_->postion = code;
    if (timeAxisAction_)
        timeAxisAction_->setSubtitleEffectTextPosition(textInfo_);
}

void MainController::textLeftButtonClick(QObject *sender) { alignOrPlace(sender, w_.textLeftButton, 0, 1); }

void MainController::textCenterButtonClick(QObject *sender) { alignOrPlace(sender, w_.textCenterButton, 1, 2); }

void MainController::textRightButtonClick(QObject *sender) { alignOrPlace(sender, w_.textRightButton, 2, 3); }

void MainController::initTextInfo(const std::shared_ptr<TextInfo> &caption)
{
    // Set before the handlers below run, because they work on textInfo_. A null caption detaches
    // the panel but leaves the controls as they were.
    textInfo_ = caption;
    if (!caption)
        return;
    // Loading re-sends the caption's own alignment and position: no edit.
    const QScopedValueRollback<bool> keepSaved(isProjectSaved_);
    QTextEdit *field = w_.contextTextField;
    {
        // Loading is no edit: the field's change report stays quiet.
        const QSignalBlocker quiet(field);
        field->setPlainText(caption->context);
        // The engine draws with the caption's font; the field shows the system's.
        if (caption->font)
            field->setFont(QApplication::font());
        if (caption->color.isValid())
            colourText(field, caption->color);
    }
    setSelected(w_.textUnderlineButton, caption->underlineStype != 0);
    field->update();

    // The first button stands in when no code matches the caption's postion. This changes only the
    // highlight, not the record.
    VRXButton *position = textButtonData_.isEmpty() ? nullptr : textButtonData_.first();
    for (VRXButton *b : textButtonData_)
        if (positionCodeOf(b) == caption->postion)
            position = b;
    setTextButtonState(position);

    // Each handler gets its own alignment button as sender, so alignOrPlace takes the alignment
    // branch. Other values leave the three buttons untouched.
    switch (caption->alignment) {
    case 0: textLeftButtonClick(w_.textLeftButton); break;
    case 1: textCenterButtonClick(w_.textCenterButton); break;
    case 2: textRightButtonClick(w_.textRightButton); break;
    default: break;
    }
}
