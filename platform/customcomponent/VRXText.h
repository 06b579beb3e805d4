#pragma once
// Text attributes of skinned titles (the attributed titles of buttons and
// radio cells): a font, a colour and an alignment. An unset font means the
// control's own font, an invalid colour the control's own text colour.
#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

struct VRXTextAttributes {
    std::optional<QFont> font;
    QColor color;  // invalid: the control's own
    Qt::Alignment alignment = Qt::AlignCenter;
};

struct VRXAttributedString {
    QString text;
    VRXTextAttributes attributes;
};

// The controls' own text colour: the platform's text colour that skinning
// gives a title without a colour of the skin's.
QColor vrxTextColor();
