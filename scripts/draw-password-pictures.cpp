// Draws the three 32 x 32 pictures of the password dialog into resources/password/:
// a padlock with two keys, an information sign and a warning sign. The PNGs are committed; run
// this only to change them:
//   g++ -std=c++20 -fPIC scripts/draw-password-pictures.cpp $(pkg-config --cflags --libs Qt6Gui) \
//       -o /tmp/draw-password-pictures && QT_QPA_PLATFORM=offscreen /tmp/draw-password-pictures
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Each picture starts from a fully transparent 32 x 32 image, so only painted pixels are opaque in
// the saved PNG.
QImage Canvas() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// The key is drawn in its own frame, with the bow at the origin and the shaft along +x. translate
// then rotate places the bow at `bow`, turned by angleDegrees; save and restore keep that
// transform from reaching later drawing.
void DrawKey(QPainter& p, QPointF bow, double angleDegrees, const QColor& metal) {
  p.save();
  p.translate(bow);
  p.rotate(angleDegrees);
  const QColor edge = metal.darker(170);
  p.setPen(QPen(edge, 1.0));
  p.setBrush(metal);
  // Bow: a ring with a hole.
  QPainterPath bowPath;
  bowPath.addEllipse(QPointF(0, 0), 3.4, 3.4);
  QPainterPath hole;
  hole.addEllipse(QPointF(0, 0), 1.3, 1.3);
  // Subtracting the inner circle leaves a ring, so the background shows through the hole.
  p.drawPath(bowPath.subtracted(hole));
  // Shaft and bit.
  QPainterPath shaft;
  shaft.addRect(QRectF(3.0, -0.9, 12.0, 1.8));
  shaft.addRect(QRectF(10.5, 0.9, 1.6, 2.4));
  shaft.addRect(QRectF(13.2, 0.9, 1.8, 1.8));
  // simplified merges the shaft and the two bits into one outline, so the pen does not draw the
  // seams between the rectangles.
  p.drawPath(shaft.simplified());
  p.restore();
}

QImage LockWithKeys() {
  QImage image = Canvas();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Shackle.
  p.setPen(QPen(QColor(120, 120, 128), 3.0, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath shackle;
  // Two legs at x 6.5 and 18.5 are joined by a 180-degree arc over the top of a 12-wide rectangle.
  // The flat cap ends the legs square at y 14, just inside the body drawn later.
  shackle.moveTo(6.5, 14);
  shackle.lineTo(6.5, 8.5);
  shackle.arcTo(QRectF(6.5, 2.5, 12, 12), 180, -180);
  shackle.lineTo(18.5, 14);
  p.drawPath(shackle);
  p.setPen(QPen(QColor(200, 200, 210), 1.0, Qt::SolidLine, Qt::FlatCap));
  // Arc angles are in sixteenths of a degree, so this light highlight runs from 100 to 160 degrees
  // on the shackle's upper left.
  p.drawArc(QRectF(6.0, 2.0, 13, 13), 100 * 16, 60 * 16);
  // Body.
  QLinearGradient gold(0, 13, 0, 28);
  gold.setColorAt(0, QColor(255, 222, 110));
  gold.setColorAt(1, QColor(200, 140, 20));
  p.setPen(QPen(QColor(130, 85, 10), 1.0));
  p.setBrush(gold);
  // The body is drawn after the shackle so it covers the lower ends of the legs.
  p.drawRoundedRect(QRectF(2.5, 13.5, 20, 14), 2.5, 2.5);
  // Keyhole.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 40, 10));
  p.drawEllipse(QPointF(12.5, 19), 2.0, 2.0);
  // The slot widens from 1.8 to 3.0 below the round part of the keyhole.
  p.drawPolygon(QPolygonF({QPointF(11.6, 19.5), QPointF(13.4, 19.5), QPointF(14.0, 24.5),
                           QPointF(11.0, 24.5)}));
  // Two keys on a ring, hanging at the lower right.
  DrawKey(p, QPointF(26.0, 14.5), 100, QColor(205, 205, 214));
  // Drawn second, this key overlaps the first; their bows almost meet, as if both hang on one
  // ring.
  DrawKey(p, QPointF(26.5, 15.5), 60, QColor(235, 200, 95));
  return image;
}

QImage Information() {
  QImage image = Canvas();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The gradient centre sits above and left of the disc's centre (16, 16), giving a lit upper-left
  // edge.
  QRadialGradient blue(QPointF(12, 10), 18);
  blue.setColorAt(0, QColor(110, 170, 255));
  blue.setColorAt(1, QColor(20, 80, 190));
  p.setPen(QPen(QColor(10, 50, 130), 1.0));
  p.setBrush(blue);
  p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(16, 8.5), 2.4, 2.4);
  p.drawRoundedRect(QRectF(13.7, 12.5, 4.6, 13), 1, 1);
  // These two small rectangles add the serif at the top left of the stem and the base under it.
  p.drawRect(QRectF(11.5, 12.5, 3, 2));
  p.drawRect(QRectF(11.5, 23.5, 9, 2));
  return image;
}

QImage Warning() {
  QImage image = Canvas();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient yellow(0, 2, 0, 30);
  yellow.setColorAt(0, QColor(255, 236, 120));
  yellow.setColorAt(1, QColor(240, 180, 0));
  p.setPen(QPen(QColor(150, 100, 0), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(yellow);
  p.drawPolygon(QPolygonF({QPointF(16, 2), QPointF(30.5, 28.5), QPointF(1.5, 28.5)}));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // The bar of the exclamation mark narrows from 3.6 to 1.8 wide towards the dot.
  p.drawPolygon(QPolygonF({QPointF(14.2, 10), QPointF(17.8, 10), QPointF(16.9, 20.5),
                           QPointF(15.1, 20.5)}));
  p.drawEllipse(QPointF(16, 24.3), 1.9, 1.9);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  // The application object exists for the whole run, before any image is painted.
  QGuiApplication app(argc, argv);
  const QString folder = QStringLiteral("resources/password/");
  bool ok = LockWithKeys().save(folder + QStringLiteral("lock-keys.png"));
  // Each save is called before `&& ok`, so a failed earlier save does not skip the later ones. The
  // exit code is 1 if any save failed; the folder is relative to the working directory.
  ok = Information().save(folder + QStringLiteral("information.png")) && ok;
  ok = Warning().save(folder + QStringLiteral("warning.png")) && ok;
  return ok ? 0 : 1;
}
