#pragma once
// The shared font panel of an application: one non-modal font dialog that
// reports every chosen font to its responder with the font's traits
// (changeFont) and the underline choice (changeAttributes), and the helpers
// that name fonts the way captions store them ("Family-Style" names).
// Made by the first caller; it lives as long as the object it was made for
// (a main window) and is made again afterwards. Main thread only.
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QFontDialog>

namespace fontpanel {

// Trait bits of a font as the panel reports them.
enum Trait : int {
    kItalicTrait = 1,
    kBoldTrait = 2,
    kUnboldTrait = 4,
    kUnitalicTrait = 1 << 24,
};

// kBoldTrait and kItalicTrait of the font (3 for bold italic, 0 for neither).
int traitsOfFont(const QFont &font);
// A font by its "Family-Style" name ("Helvetica-BoldOblique"): the family
// before the dash, bold and italic (or oblique) from the style, the rest
// left to the system's font matching. A name without a dash is a family.
QFont fontNamed(const QString &name, double pointSize);
// The "Family-Style" name of a font ("Family" alone for a plain one).
QString nameOfFont(const QFont &font);

// Who hears the panel's choices.
class FontPanelResponder {
public:
    virtual ~FontPanelResponder() = default;
    // A font was chosen; traits as traitsOfFont.
    virtual void changeFont(const QFont &font, int traits) = 0;
    // The underline choice: 1 underlined, 0 not.
    virtual void changeAttributes(int underline) = 0;
};

class FontPanel : public QObject {
    Q_OBJECT
public:
    // The shared panel, made for `owner` when there is none (the panel goes
    // with its owner). Null only when there is none and owner is null.
    static FontPanel *sharedFontPanel(QObject *owner);
    // The shared panel when one exists, else null (never makes one).
    static FontPanel *existingFontPanel();
    ~FontPanel() override;

    // The responder is held weakly when it is a QObject; otherwise the
    // caller clears it before going away.
    void setResponder(FontPanelResponder *responder);
    FontPanelResponder *responder() const { return responder_; }
    // The selected font, shown in the dialog as near as the installed fonts
    // allow (no report is sent for it); a choice replaces it.
    void setPanelFont(const QFont &font);
    QFont panelFont() const { return selected_; }
    // Shows the panel in front, without blocking.
    void orderFront();
    void close();
    bool isVisible() const;
    QFontDialog *dialog() const { return dialog_; }
    // What a choice in the dialog does: the font with its traits, then its
    // underline, to the responder.
    void chooseFont(const QFont &font);

private:
    explicit FontPanel(QObject *owner);

    QPointer<QFontDialog> dialog_;
    FontPanelResponder *responder_ = nullptr;
    QPointer<QObject> responderObject_;
    QFont selected_;
    bool responderIsObject_ = false;
    bool settingFont_ = false;
};

}  // namespace fontpanel
