// Seconds as the engine's microseconds, overlay rectangles between the view
// and the preview units, caption colours.
#include "EngineUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The times are floats so that the rounding of a value such as 0.13f is already in the input.
struct TimeCase {
    float start, length;
    int64_t startMicros, endMicros;
};

TEST(EngineUnits, SpansAreTakenInSinglePrecision)
{
    // 0.13f lies just below 0.13 and is cut to 129999. The ends match adding the length to that
    // whole start in single precision: 600700032 + 700000 = 601400032 becomes 601400064, as floats
    // of that size are 64 apart.
    const TimeCase cases[] = {
        {12.0f, 5.0f, 12000000, 17000000},
        {0.13f, 1.0f, 129999, 1129999},
        {600.7f, 0.7f, 600700032, 601400064},
        {3600.0f, 0.3f, 3600000000, 3600300032},
        {0.0f, 0.0f, 0, 0},
    };
    for (const TimeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.length);
        EXPECT_EQ(EngineUnits::startMicros(c.start), c.startMicros);
        EXPECT_EQ(EngineUnits::endMicros(c.start, c.length), c.endMicros);
    }
}

TEST(EngineUnits, DoublePrecisionTimesAndTimesNoIntegerHolds)
{
    // The same 0.13 in double precision gives 130000, not 129999.
    EXPECT_EQ(EngineUnits::doubleMicros(0.13), 130000);
    EXPECT_EQ(EngineUnits::doubleMicros(630.0), 630000000);
    EXPECT_EQ(EngineUnits::startMicros(-0.5f), -500000);
    EXPECT_EQ(EngineUnits::startMicros(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(EngineUnits::startMicros(std::numeric_limits<float>::infinity()), 0);
    // 1e20 seconds are 1e26 microseconds, far beyond 64 bits, and give 0 like NaN and infinity.
    EXPECT_EQ(EngineUnits::doubleMicros(1e20), 0);
}

struct OverlayCase {
    QSize view, source;
    QRect expected;
};

TEST(EngineUnits, DefaultOverlayFitsHalfTheViewInTheSourcesShape)
{
    // Half of 400x300 is 200x150. A 1920x1080 source keeps the width, its height is 200 × 1080 /
    // 1920 = 112.5, cut to 112, and it is centred at (300 - 112) / 2 = 94. A source without a size
    // takes the whole half.
    const OverlayCase cases[] = {
        {{400, 300}, {640, 480}, {100, 75, 200, 150}},
        {{400, 300}, {1920, 1080}, {100, 94, 200, 112}},
        {{400, 300}, {0, 0}, {100, 75, 200, 150}},
        {{400, 300}, {1080, 1920}, {158, 75, 84, 150}},
        {{406, 258}, {320, 240}, {117, 64, 172, 129}},
        // Products beyond 32 bits: 150 × 20 000 000 > 2^31.
        {{400, 300}, {20000000, 100}, {100, 150, 200, 0}},
    };
    for (const OverlayCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.width() << "x" << c.source.height());
        EXPECT_EQ(EngineUnits::defaultOverlayRect(c.view, c.source), c.expected);
    }
}

TEST(EngineUnits, OverlayRectanglesScaleByTheirEdgesBetweenViewAndPreview)
{
    const QSize view(400, 300);
    // Edges are scaled and rounded, and the size is their difference: left 100 × 406 / 400 = 101.5
    // becomes 102, right 304.5 becomes 305, so the width is 203.
    EXPECT_EQ(EngineUnits::viewToEngine(QRect(100, 75, 200, 150), view), QRect(102, 65, 203, 129));
    EXPECT_EQ(EngineUnits::viewToEngine(QRect(100, 94, 200, 112), view), QRect(102, 81, 203, 96));
    EXPECT_EQ(EngineUnits::engineToView(QRect(203, 129, 203, 129), view), QRect(200, 150, 200, 150));
    // A view of the preview's own size, or of no size, changes nothing.
    EXPECT_EQ(EngineUnits::viewToEngine(QRect(1, 2, 3, 4), QSize(406, 258)), QRect(1, 2, 3, 4));
    EXPECT_EQ(EngineUnits::engineToView(QRect(1, 2, 3, 4), QSize(406, 258)), QRect(1, 2, 3, 4));
    // One zero side is enough to leave the rectangle alone, as the scale would divide by it.
    EXPECT_EQ(EngineUnits::viewToEngine(QRect(1, 2, 3, 4), QSize(0, 300)), QRect(1, 2, 3, 4));
    EXPECT_EQ(EngineUnits::engineToView(QRect(1, 2, 3, 4), QSize(400, 0)), QRect(1, 2, 3, 4));
}

TEST(EngineUnits, ColoursPackAsAlphaRedGreenBlue)
{
    // Parts are cut, not rounded: 0.5 × 255 = 127.5 gives 7F and 0.25 × 255 = 63.75 gives 3F.
    EXPECT_EQ(EngineUnits::packColor(QColor::fromRgbF(1.0f, 0.5f, 0.25f, 0.5f)), 0x7FFF7F3Fu);
    EXPECT_EQ(EngineUnits::packColor(QColor(0, 255, 0)), 0xFF00FF00u);
    // A colour given as hue, saturation and value has to be packed by its red, green and blue.
    EXPECT_EQ(EngineUnits::packColor(QColor::fromHsvF(0.0f, 1.0f, 1.0f)), 0xFFFF0000u);
    EXPECT_EQ(EngineUnits::packColor(QColor(Qt::transparent)), 0x00000000u);
}

}  // namespace
