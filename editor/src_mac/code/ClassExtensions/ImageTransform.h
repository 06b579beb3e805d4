#pragma once
// The pixel size of an image with one or more representations: the largest
// pixel width and, separately, the largest pixel height; (0, 0) without any.
#include <QIcon>
#include <QImage>
#include <QSizeF>

#include <vector>

QSizeF imageSize(const std::vector<QImage> &representations);
QSizeF imageSize(const QImage &image);
QSizeF imageSize(const QIcon &icon);
