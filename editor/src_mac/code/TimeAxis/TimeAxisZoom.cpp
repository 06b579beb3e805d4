/*
 * Derives the ruler's scale from a zoom step; the width and the labels use what the last setStep
 * left.
 */
#include "TimeAxisZoom.h"

#include <algorithm>
#include <cmath>

void TimeAxisZoom::setStep(int n)
{
    setpTagInt = n;
    if (setpRat < 1)
        setpRat = 1;
    pixeRat = float(minSetp - setpTagInt % setpRat);
    // Integer division keeps the seconds fixed within a group: step 23 gives 1 over 13 points,
    // step 24 gives 3 over 36, so timeRat still grows.
    secondeRat = float(std::pow(3.0, setpTagInt / setpRat));
    timeRat = secondeRat / pixeRat;
    if (!(timeRat > 0))
        timeRat = 1;
}

double TimeAxisZoom::timelineWidth(double viewWidth) const
{
    return std::max(double(kMinTimelineSeconds / timeRat), viewWidth);
}

QString TimeAxisZoom::labelForTick(int i) const
{
    if (i == 0)
        return QStringLiteral("0");
    if (i % 10 != 0)
        return QString();
    const long long seconds = (long long)(float(i) * secondeRat);
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}
