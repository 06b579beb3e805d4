#pragma once
// A button with a title line and a description below it, each with its own
// font and colour. Takes no image. Emits clicked() for mouse, Space and the
// accessibility "Press" alike. Main thread only.
#include "VRXButtonBase.h"

class VRXDescriptionButton : public VRXButtonBase {
    Q_OBJECT
public:
    explicit VRXDescriptionButton(QWidget *parent = nullptr);
    VRXDescriptionButton(const QString &title, const QString &description, QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::DescriptionButton; }

    void setDescription(const QString &description);
    QString description() const { return description_; }
    void setTitleFont(const QFont &font);
    void setTitleColor(const QColor &color);
    void setDescriptionFont(const QFont &font);
    void setDescriptionColor(const QColor &color);
    QFont descriptionFont() const;
    QColor descriptionColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString description_;
    std::optional<QFont> descriptionFont_;
    QColor descriptionColor_;
};
