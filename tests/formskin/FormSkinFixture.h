// Shared by the form-skinning tests: a Qt application per test case, a
// clean skin state, skin folders written from entries made in the test
// (SkinComponent ... builds one), and sheets whose pixels tell where they
// were read from.
#pragma once

#include "LoadSkinAction.h"
#include "TestApplication.h"
#include "TestSupport.h"
#include "UIRegistries.h"
#include "vrxSkinXmlRead.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace formskintest {

// Colours the tests give components, told apart in their pictures.
inline const QColor kRed(220, 30, 30), kGreen(30, 200, 60), kBlue(40, 60, 230);

// A made widget as the class it should be; null when it is not.
template <class T>
T *As(QWidget *w)
{
    return qobject_cast<T *>(w);
}

// A component entry, built by its values.
class SkinComponent {
public:
    explicit SkinComponent(const QString &name) { v_.name = name; }
    SkinComponent &rect(qreal x, qreal y, qreal w, qreal h)
    {
        v_.componentRect = {x, y, w, h};
        return *this;
    }
    SkinComponent &orgRect(qreal x, qreal y, qreal w, qreal h)
    {
        v_.componentOrgRect = {x, y, w, h};
        return *this;
    }
    SkinComponent &image(qreal x, qreal y, qreal w, qreal h)
    {
        v_.imageRect = {x, y, w, h};
        return *this;
    }
    SkinComponent &level(int imgLevel)
    {
        v_.imgLevel = imgLevel;
        return *this;
    }
    SkinComponent &sheet(int imagetype)
    {
        v_.imagetype = imagetype;
        return *this;
    }
    SkinComponent &round(int left, int right)
    {
        v_.roundLeft = left;
        v_.roundRight = right;
        return *this;
    }
    SkinComponent &radius(double circleRadius)
    {
        v_.circleRadius = circleRadius;
        return *this;
    }
    SkinComponent &colour(const QColor &colour)
    {
        v_.fontColor = colour;
        return *this;
    }
    SkinComponent &font(const QFont &font)
    {
        v_.textFont = font;
        return *this;
    }
    SkinComponent &hidden()
    {
        v_.isVisible = false;
        return *this;
    }
    operator SkinComponentInfoPtr() const { return std::make_shared<const SkinComponentInfo>(v_); }

private:
    SkinComponentInfo::Values v_;
};

inline SkinFormInfoPtr Form(const QString &name, const QString &sheet, std::vector<SkinComponentInfoPtr> components)
{
    return std::make_shared<const SkinFormInfo>(name, sheet, std::move(components));
}

// A sheet whose pixel at (x, y) holds its own coordinates: red x % 256,
// green y % 256, blue the high bits of both; opaque.
inline QImage CoordinateSheet(int width, int height)
{
    QImage sheet(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sheet.setPixel(x, y, qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8)));
    return sheet;
}
// The sheet coordinates a pixel of a CoordinateSheet holds.
inline QPoint CoordinatesOf(QRgb pixel)
{
    return QPoint(qRed(pixel) | ((qBlue(pixel) >> 4) << 8), qGreen(pixel) | ((qBlue(pixel) & 0xf) << 8));
}

inline QImage Solid(const QColor &colour, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

class FormSkinTest : public ::testing::Test {
protected:
    FormSkinTest()
    {
        UISkinAction::skinPath.clear();
        UISkinAction::skinStyle.clear();
        UISkinAction::skinStylePath.clear();
        UISkinAction::mainImage = UISkinAction::langImage = UISkinAction::publicImage = QImage();
        UIInfoDB::getInstance().removeTable(kAppXMLSkinInfo);
    }

    // Writes a skin folder "<temp>/<folder>": the style file "<key>.xml"
    // and the sheets in its image folder; its path.
    QString WriteSkin(const QString &key, const QString &imagePath, std::vector<SkinFormInfoPtr> forms,
                      const std::vector<std::pair<QString, QImage>> &sheets, const QString &folder = "skin")
    {
        const QString skin = QString::fromStdString(dir_.File(folder.toStdString()));
        QDir().mkpath(skin + "/" + imagePath);
        QFile file(skin + "/" + key + ".xml");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(writeSkinXml(SkinFileInfo(key, imagePath, std::move(forms))));
        file.close();
        for (const auto &[name, picture] : sheets) {
            const QString path = skin + "/" + imagePath + "/" + name;
            QDir().mkpath(QFileInfo(path).absolutePath());
            EXPECT_TRUE(picture.save(path)) << name.toStdString();
        }
        return skin;
    }
    // A skin of one style "default" with the image folder "classical".
    QString WriteDefaultSkin(std::vector<SkinFormInfoPtr> forms, const std::vector<std::pair<QString, QImage>> &sheets,
                             const QString &folder = "skin")
    {
        return WriteSkin("default", "classical", std::move(forms), sheets, folder);
    }

    TestApplication<QApplication> app_;
    testsupport::TempDir dir_;
};

}  // namespace formskintest
