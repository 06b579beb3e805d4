/*
 * Wraps one button-less font dialog and passes its choices on. A change in the dialog reaches
 * chooseFont through the connection made in the constructor, is stored in selected_ and then goes
 * to the responder in two calls. setPanelFont works the other way, raising settingFont_ so that
 * its own change is not reported back. The panel and its dialog are held by QPointer, so either
 * one reads as null once deleted.
 */
#include "FontPanel.h"

#include <QFontDialog>
#include <QFontInfo>

namespace fontpanel {

namespace {

QPointer<FontPanel> &sharedPanel()
{
    // Clears itself when the owner deletes the panel, which lets sharedFontPanel make a new one.
    static QPointer<FontPanel> panel;
    return panel;
}

}  // namespace

int traitsOfFont(const QFont &font)
{
    int traits = 0;
    if (font.bold())
        traits |= kBoldTrait;
    if (font.italic())
        traits |= kItalicTrait;
    return traits;
}

QFont fontNamed(const QString &name, double pointSize)
{
    // The first dash splits the name: "Helvetica-BoldOblique" gives "Helvetica" and "BoldOblique",
    // which sets both bold and italic.
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    const QString family = dash < 0 ? name : name.left(dash);
    const QString style = dash < 0 ? QString() : name.mid(dash + 1);
    QFont font(family);
    // A size of zero or less keeps the default size, since Qt accepts only positive ones.
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(style.contains(QLatin1String("Bold"), Qt::CaseInsensitive));
    font.setItalic(style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive) ||
                   style.contains(QLatin1String("Italic"), Qt::CaseInsensitive));
    return font;
}

// Slanted fonts are always written as "Italic", so "Helvetica-BoldOblique" read by fontNamed comes
// back as "Helvetica-BoldItalic".
QString nameOfFont(const QFont &font)
{
    QString style;
    if (font.bold())
        style += QLatin1String("Bold");
    if (font.italic())
        style += QLatin1String("Italic");
    return style.isEmpty() ? font.family() : font.family() + QLatin1Char('-') + style;
}

FontPanel *FontPanel::sharedFontPanel(QObject *owner)
{
    QPointer<FontPanel> &panel = sharedPanel();
    // An existing panel keeps its first owner; a different `owner` passed later is ignored.
    if (!panel && owner)
        panel = new FontPanel(owner);
    return panel;
}

FontPanel *FontPanel::existingFontPanel() { return sharedPanel(); }

FontPanel::FontPanel(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FontPanel"));
    // Made without a parent, so the destructor has to delete it.
    dialog_ = new QFontDialog();
    dialog_->setObjectName(QStringLiteral("FontPanel"));
    dialog_->setAccessibleName(QStringLiteral("Fonts"));
    dialog_->setAccessibleDescription(QStringLiteral("FontPanel"));
    dialog_->setWindowTitle(QStringLiteral("Fonts"));
    dialog_->setOption(QFontDialog::DontUseNativeDialog);
    dialog_->setOption(QFontDialog::NoButtons);
    dialog_->setModal(false);
    connect(dialog_, &QFontDialog::currentFontChanged, this, [this](const QFont &font) {
        if (!settingFont_)
            chooseFont(font);
    });
}

FontPanel::~FontPanel() { delete dialog_; }

void FontPanel::setResponder(FontPanelResponder *responder)
{
    responder_ = responder;
    // A cross-cast: it succeeds when the responder's class also derives from QObject. The flag
    // below then tells a destroyed QObject from a responder that never was one, as both leave
    // responderObject_ null.
    responderObject_ = dynamic_cast<QObject *>(responder);
    responderIsObject_ = responderObject_ != nullptr;
}

void FontPanel::setPanelFont(const QFont &font)
{
    selected_ = font;
    if (!dialog_)
        return;
    // setCurrentFont emits currentFontChanged before it returns, so the flag need only cover this
    // call.
    settingFont_ = true;
    dialog_->setCurrentFont(font);
    settingFont_ = false;
}

void FontPanel::orderFront()
{
    if (!dialog_)
        return;
    dialog_->show();
    dialog_->raise();
}

void FontPanel::close()
{
    if (dialog_)
        dialog_->hide();
}

bool FontPanel::isVisible() const { return dialog_ && dialog_->isVisible(); }

void FontPanel::chooseFont(const QFont &font)
{
    selected_ = font;
    // A responder that was a QObject and has gone hears nothing.
    if (!responder_ || (responderIsObject_ && !responderObject_))
        return;
    responder_->changeFont(font, traitsOfFont(font));
    // Checked again because changeFont may have cleared or destroyed the responder.
    if (responder_ && (!responderIsObject_ || responderObject_))
        responder_->changeAttributes(font.underline() ? 1 : 0);
}

}  // namespace fontpanel
