// Clip files for the shell's tests over the fake engine: a small file the
// fake engine probes as a 320×240 clip with sound of a given length.
#pragma once

#include "FakeEngine.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

inline void writeFakeClip(const QString &path, double seconds)
{
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("data");
    DECODER_INFO info{};
    info.m_Duration = int64_t(seconds * 1000000);
    info.m_bVideoStream = 1;
    info.m_Width = 320;
    info.m_Height = 240;
    info.m_AudioSteamCnt = 1;
    fakeengine::FakeEngine::Instance().SetMediaInfo(path.toStdString(), info);
}
