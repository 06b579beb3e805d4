// Shared by the controls' tests: a Qt application per test case, a shown
// host window, solid test images and pixel reads of a control's picture.
#pragma once

#include "TestApplication.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Face colours the tests paint controls' images with, told apart on a black host.
inline const QColor kRed(220, 30, 30), kGreen(30, 200, 60), kBlue(40, 60, 230), kYellow(230, 210, 20);

class ControlsTest : public ::testing::Test {
protected:
    ControlsTest()
    {
        // Controls draw over their parent's background: a black one here.
        QPalette p = host_.palette();
        p.setColor(QPalette::Window, Qt::black);
        host_.setPalette(p);
        host_.setAutoFillBackground(true);
        host_.resize(400, 300);
        host_.show();
        (void)QTest::qWaitForWindowExposed(&host_);
    }
    // A solid image of one colour.
    static QImage solid(QColor colour, QSize size = {40, 24})
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return image;
    }
    // The colour at the middle of the widget's picture.
    static QColor centre(QWidget *widget)
    {
        const QImage picture = widget->grab().toImage();
        return picture.pixelColor(picture.width() / 2, picture.height() / 2);
    }
    QWidget *host() { return &host_; }

    TestApplication<QApplication> app_;
    QWidget host_;
};
