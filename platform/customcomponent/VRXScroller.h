#pragma once
// A skinned scroll bar: a track image and a knob image, each stretched
// between fixed ends ("rounds"), and step buttons at both ends with normal
// and pressed images. The skin's setters name the orientation they are
// meant for (setHrizionalScroller ... for a horizontal bar, setScroller ...
// for a vertical one); the bar keeps both and draws those of its own
// orientation. Step buttons are shown only when the skin gives their images.
// Without images the bar draws a slim dark track and knob. Value handling,
// wheel and keys are Qt's scroll bar's. Main thread only.
#include "VRXComponent.h"

#include <QImage>
#include <QScrollBar>

class VRXScroller : public QScrollBar, public VRXComponent {
    Q_OBJECT
public:
    enum class Part { None, DecreaseButton, IncreaseButton, Track, Knob };

    explicit VRXScroller(Qt::Orientation orientation, QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::Scroller; }

    // Horizontal skin: track, knob, left ("up") and right ("down") buttons.
    void setHrizionalScroller(const QImage &image, int leftRound, int rightRound);
    void setHrizionalKnob(const QImage &image, int leftRound, int rightRound);
    void setHrizionalUpNorImage(const QImage &normal, const QImage &down);
    void setHrizionalDownNorImage(const QImage &normal, const QImage &down);
    // Vertical skin: track, knob, top ("up") and bottom ("down") buttons.
    void setScroller(const QImage &image, int topRound, int bottomRound);
    void setKnob(const QImage &image, int topRound, int bottomRound);
    void setUpNorImage(const QImage &normal, const QImage &down);
    void setDownNorImage(const QImage &normal, const QImage &down);

    // Geometry of the parts in the bar's own coordinates.
    QRect partRect(Part part) const;
    Part partAt(const QPoint &pos) const;
    Part pressedPart() const { return pressed_; }
    Part hoveredPart() const { return hovered_; }

    QSize sizeHint() const override;

    // The skin given for one orientation: images and fixed ends.
    struct Skin {
        QImage track, knob, upNormal, upDown, downNormal, downDown;
        int trackStart = 0, trackEnd = 0, knobStart = 0, knobEnd = 0;
    };
    const Skin &skinOf(Qt::Orientation orientation) const
    {
        return orientation == Qt::Horizontal ? horizontal_ : vertical_;
    }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    const Skin &skin() const { return skinOf(orientation()); }
    bool hasButtons() const;
    int length() const;
    int thickness() const;
    // The position for a knob whose leading edge is at `offset` along the track.
    int valueAtKnobOffset(int offset) const;

    Skin horizontal_, vertical_;
    Part pressed_ = Part::None;
    Part hovered_ = Part::None;
    int dragOffset_ = 0;
};
