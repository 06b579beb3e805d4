#pragma once
// The timeline's skin settings: row heights, the pasteboard type each row
// accepts and the two colours, read from "VRXComponent-setting.plist" in the
// skin's component folder, and the rows' frames that the heights give. Read by
// the timeline container when its skin folder is set; main thread. No widgets.
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>

class TimeAxisSettings {
public:
    // Row names by position: the ruler, then the four rows bottom-up reversed.
    static const QStringList &rowNames();  // "nil", "AxisVideo", "AxisVideoB", "AxisText", "AxisAudio"
    static const QStringList &defaultHeights();  // "17", "40", "46", "46", "33"
    static const QStringList &defaultTypes();    // "none", video, video, caption, audio
    static constexpr double kTallTimeline = 216;  // visible height that picks the "…2" settings

    // Reads the settings file of `folder` (with its trailing separator). A
    // missing or unreadable file, one without a "VRXTimeAxis" dictionary, and
    // each key that is absent, is no string, is not five entries long or gives
    // a negative height, leave the present values. "axisHeightArr2" stands in
    // for "axisHeightArr" when the timeline's visible area is at least 216
    // points tall and the file has it. Returns whether the file was read.
    bool load(const QString &folder, double visibleHeight);
    // "VRXTimeAxis_Bg2.png" for a tall timeline, else "VRXTimeAxis_Bg.png".
    static QString backgroundImageName(double visibleHeight);

    struct RowFrames {
        std::array<QRectF, 5> frames;  // by position; [0] is the ruler strip
    };
    // The frames of the ruler and the four rows in a container's bounds: rows
    // stacked from the bottom, the last entry lowest, the ruler on top. Heights
    // summing to 0 or less lay out with the default heights.
    RowFrames rowFrames(const QRectF &bounds) const;

    QStringList axisHeightArr = defaultHeights();
    QStringList axispbTypeArr = defaultTypes();
    QColor bgColor = QColor::fromRgbF(0.36f, 0.36f, 0.36f, 1);
    QColor lineColor = Qt::white;
};

// The integer at the start of a text, as the platform reads one: leading
// blanks, an optional sign, digits; 0 when there are none.
int leadingIntValue(const QString &text);
