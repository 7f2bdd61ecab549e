#pragma once
// A stored page painted as the printer paints it, into an image at a
// given resolution, and the image left in the build folder for people to
// review.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <string>

#include "platform/report/page.h"
#include "platform/report/paint.h"

namespace reporttest {

// The page painted at `dpi` dots per inch (its sizes are thousandths of an
// inch) on a red image: whatever the page leaves unpainted stays red.
inline QImage paintedPage(const platform::report::Page& page, double dpi) {
  QImage image(static_cast<int>(page.width * dpi / 1000), static_cast<int>(page.height * dpi / 1000),
               QImage::Format_RGB32);
  image.fill(Qt::red);
  QPainter painter(&image);
  platform::report::paintPage(painter, page, QRectF(0, 0, image.width(), image.height()));
  painter.end();
  return image;
}

// Writes the image as the PNG file `name` in the review folder.
inline void saveForReview(const QImage& image, const std::string& name) {
  const std::filesystem::path file = std::filesystem::path(LV_REVIEW_DIR) / name;
  EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "PNG")) << file;
}

}  // namespace reporttest
