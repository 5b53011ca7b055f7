/*
 * Gives each command a picture that is drawn as vectors, not loaded from a file. GlyphEngine is a
 * QIconEngine: whenever Qt asks for the icon at some size and mode, it scales the painter so a 24
 * by 24 design fills the request. It then picks a Palette by mode and hands both to GlyphPainter,
 * which switches on the command's Glyph and builds the shape from small helpers. commandGlyph and
 * commandIcon look the glyph up in the command table, and commandIcon also asks the desktop theme
 * by the table's icon name. A kNone glyph gives a null icon from both, and no engine is made.
 */
#include "commands/command_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace ovcommands {
namespace {

// One palette for every glyph; a disabled icon is drawn in greys.
struct Palette {
  QColor ink, blue, yellow, red, green, paper;
};

// Only QIcon::Disabled gets the grey set; Normal, Active and Selected all share the coloured set,
// so hovering or selecting a button does not recolour its glyph. In the grey set ink, blue, red
// and green are one value, so shapes told apart only by those hues merge, while yellow and paper
// keep their own lighter greys.
Palette paletteFor(QIcon::Mode mode) {
  if (mode == QIcon::Disabled) {
    const QColor grey(0x9e, 0x9e, 0x9e);
    return {grey, grey, QColor(0xd0, 0xd0, 0xd0), grey, grey, QColor(0xf0, 0xf0, 0xf0)};
  }
  return {QColor(0x37, 0x47, 0x4f), QColor(0x1e, 0x88, 0xe5), QColor(0xfb, 0xc0, 0x2d),
          QColor(0xe5, 0x39, 0x35), QColor(0x43, 0xa0, 0x47), QColor(0xff, 0xff, 0xff)};
}

// Draws in a 24 x 24 box; the painter is already scaled to the target.
class GlyphPainter {
 public:
  // Holds references to the painter and palette, so both must outlive this object;
  // GlyphEngine::paint makes it as a temporary inside one statement, with its palette a local of
  // the same call.
  GlyphPainter(QPainter& p, const Palette& c) : p_(p), c_(c) {}

  // Every helper sets its own pen, and those that fill also set their brush, so each case can run
  // on whatever state the previous shape left; the few direct p_ calls rely on the state the
  // helper just before them set.
  void draw(Glyph g) {
    switch (g) {
      case Glyph::kFolder:
        folder(c_.yellow);
        break;
      case Glyph::kOpen:
        folder(c_.yellow);
        arrow(QPointF(12, 18), QPointF(12, 9), c_.blue);
        break;
      case Glyph::kNewFolder:
        folder(c_.yellow);
        plus(QPointF(17, 8), 3.5, c_.green);
        break;
      case Glyph::kSave:
        floppy();
        break;
      case Glyph::kSaveAs:
        floppy();
        line(QPointF(14, 20), QPointF(21, 13), c_.red, 2.2);
        break;
      case Glyph::kPrint:
        box(QRectF(7, 3, 10, 7), c_.paper);
        box(QRectF(3, 9, 18, 8), c_.ink, c_.ink);
        box(QRectF(7, 14, 10, 7), c_.paper);
        break;
      case Glyph::kExit:
        box(QRectF(4, 3, 10, 18), c_.paper);
        arrow(QPointF(10, 12), QPointF(21, 12), c_.red);
        break;
      case Glyph::kHelp:
        roundSign(QStringLiteral("?"), c_.blue);
        break;
      case Glyph::kInfo:
        roundSign(QStringLiteral("i"), c_.blue);
        break;
      case Glyph::kNone:
        break;
      case Glyph::kFileInfo:
        page();
        for (int y : {9, 12, 15}) line(QPointF(8, y), QPointF(16, y), c_.blue, 1.4);
        break;
      case Glyph::kZoomIn:
        lens();
        plus(QPointF(10, 10), 3.5, c_.ink);
        break;
      case Glyph::kZoomOut:
        lens();
        line(QPointF(6.5, 10), QPointF(13.5, 10), c_.ink, 1.8);
        break;
      case Glyph::kZoomRect:
        dashedBox(QRectF(3, 3, 12, 12));
        lensAt(QPointF(15, 15), 4);
        break;
      case Glyph::kActualSize:
        // A picture's own pixels, one by one: a checker of whole cells in a frame.
        box(QRectF(3, 3, 18, 18), c_.paper);
        // Only cells where row + col is even are filled: the four corners and the centre, five of
        // nine. Each cell is 4 units at 6 + 4·index, so the grid spans 6 to 18 inside the 3 to 21
        // frame.
        for (int row = 0; row < 3; ++row)
          for (int col = 0; col < 3; ++col)
            if ((row + col) % 2 == 0) p_.fillRect(QRectF(6 + col * 4, 6 + row * 4, 4, 4), c_.blue);
        break;
      case Glyph::kShrinkFit:
        box(QRectF(3, 3, 18, 18), c_.paper);
        // These arrows run from the corners inward toward the centre; kFitAll below swaps each
        // pair's endpoints so the heads point outward.
        arrow(QPointF(5, 5), QPointF(10, 10), c_.blue);
        arrow(QPointF(19, 19), QPointF(14, 14), c_.blue);
        break;
      case Glyph::kFitAll:
        box(QRectF(3, 3, 18, 18), c_.paper);
        arrow(QPointF(10, 10), QPointF(5, 5), c_.blue);
        arrow(QPointF(14, 14), QPointF(19, 19), c_.blue);
        break;
      case Glyph::kTile:
        for (int y : {3, 12})
          for (int x : {3, 12}) box(QRectF(x, y, 9, 9), c_.blue, c_.ink);
        break;
      case Glyph::kThumbnails:
        for (int y : {3, 10, 17})
          for (int x : {3, 10, 17}) box(QRectF(x, y, 5, 5), c_.blue, c_.blue);
        break;
      case Glyph::kMultiView:
        box(QRectF(2, 2, 20, 20), c_.paper);
        for (int y : {5, 13})
          for (int x : {5, 13}) box(QRectF(x, y, 6, 6), c_.blue, c_.blue);
        break;
      case Glyph::kFullScreen:
        box(QRectF(2, 4, 20, 16), c_.paper);
        polyline({QPointF(5, 11), QPointF(5, 7), QPointF(9, 7)}, c_.blue, 2);
        polyline({QPointF(15, 7), QPointF(19, 7), QPointF(19, 11)}, c_.blue, 2);
        polyline({QPointF(5, 13), QPointF(5, 17), QPointF(9, 17)}, c_.blue, 2);
        polyline({QPointF(15, 17), QPointF(19, 17), QPointF(19, 13)}, c_.blue, 2);
        break;
      case Glyph::kUndo:
        turn(true);
        break;
      case Glyph::kRedo:
        turn(false);
        break;
      case Glyph::kCut:
        ring(QPointF(7, 18), 3);
        ring(QPointF(17, 18), 3);
        line(QPointF(9, 15.5), QPointF(17, 3), c_.ink, 1.8);
        line(QPointF(15, 15.5), QPointF(7, 3), c_.ink, 1.8);
        break;
      case Glyph::kCopy:
        box(QRectF(3, 3, 12, 14), c_.paper);
        box(QRectF(9, 7, 12, 14), c_.paper);
        break;
      case Glyph::kPaste:
        box(QRectF(4, 4, 14, 17), c_.yellow);
        box(QRectF(8, 2, 6, 4), c_.ink, c_.ink);
        box(QRectF(10, 9, 11, 13), c_.paper);
        break;
      case Glyph::kBack:
        arrow(QPointF(20, 12), QPointF(4, 12), c_.blue, 3);
        break;
      case Glyph::kForward:
        arrow(QPointF(4, 12), QPointF(20, 12), c_.blue, 3);
        break;
      case Glyph::kUp:
        arrow(QPointF(12, 20), QPointF(12, 4), c_.blue, 3);
        break;
      case Glyph::kPrevImage:
        page();
        arrow(QPointF(16, 13), QPointF(7, 13), c_.blue);
        break;
      case Glyph::kNextImage:
        page();
        arrow(QPointF(8, 13), QPointF(17, 13), c_.blue);
        break;
      case Glyph::kRefresh:
        // Angles follow QPainterPath::arcTo: degrees from three o'clock, with a positive span
        // counter-clockwise. Refresh starts at 60 and sweeps 290, leaving a 70-degree gap. The
        // clockwise rotation starts at 180 with a negative span, so both the arc and its head run
        // clockwise.
        circularArrow(QPointF(12, 12), 7, 60, 290, c_.green);
        break;
      case Glyph::kRotateCw:
        circularArrow(QPointF(12, 12), 7, 180, -270, c_.blue);
        break;
      case Glyph::kRotateCcw:
        circularArrow(QPointF(12, 12), 7, 0, 270, c_.blue);
        break;
      case Glyph::kRotate180:
        circularArrow(QPointF(12, 12), 7, 180, -180, c_.blue);
        break;
      case Glyph::kMirrorH:
        triangle(QPointF(10, 5), QPointF(10, 19), QPointF(3, 19), c_.blue);
        triangle(QPointF(14, 5), QPointF(14, 19), QPointF(21, 19), c_.paper);
        dashed(QPointF(12, 2), QPointF(12, 22));
        break;
      case Glyph::kMirrorV:
        triangle(QPointF(5, 10), QPointF(19, 10), QPointF(19, 3), c_.blue);
        triangle(QPointF(5, 14), QPointF(19, 14), QPointF(19, 21), c_.paper);
        dashed(QPointF(2, 12), QPointF(22, 12));
        break;
      case Glyph::kDelete:
        line(QPointF(5, 5), QPointF(19, 19), c_.red, 3);
        line(QPointF(19, 5), QPointF(5, 19), c_.red, 3);
        break;
      case Glyph::kClear:
        box(QRectF(3, 3, 18, 18), c_.paper);
        line(QPointF(8, 8), QPointF(16, 16), c_.red, 2.2);
        line(QPointF(16, 8), QPointF(8, 16), c_.red, 2.2);
        break;
      case Glyph::kPlay:
        triangle(QPointF(7, 4), QPointF(7, 20), QPointF(19, 12), c_.green);
        break;
      case Glyph::kPause:
        box(QRectF(6, 5, 4, 14), c_.ink, c_.ink);
        box(QRectF(14, 5, 4, 14), c_.ink, c_.ink);
        break;
      case Glyph::kStop:
        box(QRectF(6, 6, 12, 12), c_.red, c_.red);
        break;
      case Glyph::kPrevTrack:
        box(QRectF(4, 5, 2.5, 14), c_.ink, c_.ink);
        triangle(QPointF(19, 5), QPointF(19, 19), QPointF(8, 12), c_.ink);
        break;
      case Glyph::kNextTrack:
        box(QRectF(17.5, 5, 2.5, 14), c_.ink, c_.ink);
        triangle(QPointF(5, 5), QPointF(5, 19), QPointF(16, 12), c_.ink);
        break;
      case Glyph::kRewind:
        triangle(QPointF(12, 5), QPointF(12, 19), QPointF(3, 12), c_.ink);
        triangle(QPointF(21, 5), QPointF(21, 19), QPointF(12, 12), c_.ink);
        break;
      case Glyph::kSlideShow:
        box(QRectF(2, 4, 20, 16), c_.paper);
        triangle(QPointF(10, 8), QPointF(10, 16), QPointF(16, 12), c_.green);
        break;
      case Glyph::kCrop:
        polyline({QPointF(6, 2), QPointF(6, 18), QPointF(22, 18)}, c_.ink, 2.2);
        polyline({QPointF(2, 6), QPointF(18, 6), QPointF(18, 22)}, c_.blue, 2.2);
        break;
      case Glyph::kSelect:
        // A dotted frame over a picture's corner, and the cross the mode's pointer shows.
        box(QRectF(2, 2, 20, 20), c_.paper);
        dashedBox(QRectF(5, 5, 12, 10));
        polyline({QPointF(17, 13), QPointF(17, 22)}, c_.blue, 1.6);
        polyline({QPointF(13, 17.5), QPointF(22, 17.5)}, c_.blue, 1.6);
        break;
      case Glyph::kResize:
        dashedBox(QRectF(3, 3, 18, 18));
        box(QRectF(3, 11, 10, 10), c_.blue, c_.ink);
        arrow(QPointF(12, 12), QPointF(20, 4), c_.ink);
        break;
      case Glyph::kText:
        text(QRectF(2, 1, 20, 22), QStringLiteral("A"), 16);
        break;
      case Glyph::kBrush:
        line(QPointF(20, 4), QPointF(11, 13), c_.ink, 2.5);
        p_.setPen(Qt::NoPen);
        p_.setBrush(c_.blue);
        p_.drawEllipse(QPointF(8, 16), 4.5, 4.5);
        break;
      case Glyph::kOptions:
        for (int i = 0; i < 3; ++i) {
          const double y = 6 + 6 * i;
          line(QPointF(3, y), QPointF(21, y), c_.ink, 1.6);
          // Knobs sit on lines at y 6, 12 and 18, each 5 tall and centred by y - 2.5; the middle
          // one (i == 1) is shifted to x 13 and the others sit at x 6.
          box(QRectF(i == 1 ? 13 : 6, y - 2.5, 4, 5), c_.blue, c_.ink);
        }
        break;
      case Glyph::kWeb:
        ring(QPointF(12, 12), 9, c_.blue);
        // Draws with the ink pen and blue brush that ring just set, so the narrow 4 by 9 meridian
        // ellipse is filled like the globe behind it.
        p_.drawEllipse(QPointF(12, 12), 4, 9);
        line(QPointF(3, 12), QPointF(21, 12), c_.ink, 1.4);
        break;
      case Glyph::kDesktop:
        box(QRectF(2, 3, 20, 14), c_.blue);
        line(QPointF(12, 17), QPointF(12, 21), c_.ink, 2);
        line(QPointF(7, 21), QPointF(17, 21), c_.ink, 2);
        break;
      case Glyph::kPictures:
        folder(c_.yellow);
        triangle(QPointF(7, 18), QPointF(17, 18), QPointF(12, 12), c_.green);
        break;
      case Glyph::kCancelTools:
        ring(QPointF(12, 12), 8, c_.paper);
        line(QPointF(6.5, 17.5), QPointF(17.5, 6.5), c_.red, 2.4);
        break;
    }
  }

 private:
  // Widths are in the 24-unit design space and scale with the painter, so a 1.5 stroke becomes 3
  // pixels on a 48-pixel icon. Round caps and joins apply to every stroke.
  QPen pen(const QColor& colour, double width = 1.5) const {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  }
  void line(QPointF a, QPointF b, const QColor& colour, double width) {
    p_.setPen(pen(colour, width));
    p_.drawLine(a, b);
  }
  void polyline(std::initializer_list<QPointF> points, const QColor& colour, double width) {
    p_.setPen(pen(colour, width));
    p_.setBrush(Qt::NoBrush);
    // An initializer_list stores its elements contiguously, so begin() with the count is a valid
    // point array.
    p_.drawPolyline(points.begin(), int(points.size()));
  }
  // The two-argument form always edges the shape in ink at the default pen width.
  void box(const QRectF& r, const QColor& fill) { box(r, fill, c_.ink); }
  void box(const QRectF& r, const QColor& fill, const QColor& edge) {
    p_.setPen(pen(edge));
    p_.setBrush(fill);
    p_.drawRoundedRect(r, 1.2, 1.2);
  }
  void dashedBox(const QRectF& r) {
    QPen dash = pen(c_.ink, 1.3);
    dash.setStyle(Qt::DashLine);
    p_.setPen(dash);
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(r);
  }
  void dashed(QPointF a, QPointF b) {
    QPen dash = pen(c_.ink, 1.3);
    dash.setStyle(Qt::DashLine);
    p_.setPen(dash);
    p_.drawLine(a, b);
  }
  // The default transparent fill leaves the ring hollow; the edge is always ink.
  void ring(QPointF centre, double radius, const QColor& fill = Qt::transparent) {
    p_.setPen(pen(c_.ink));
    p_.setBrush(fill);
    p_.drawEllipse(centre, radius, radius);
  }
  void triangle(QPointF a, QPointF b, QPointF c, const QColor& fill) {
    p_.setPen(pen(c_.ink, 1.2));
    p_.setBrush(fill);
    const QPointF points[] = {a, b, c};
    p_.drawPolygon(points, 3);
  }
  void plus(QPointF centre, double half, const QColor& colour) {
    line(centre - QPointF(half, 0), centre + QPointF(half, 0), colour, 2);
    line(centre - QPointF(0, half), centre + QPointF(0, half), colour, 2);
  }
  // The shaft is reversed so it starts at the tip. Each side is cut to the head length and turned
  // ±35 degrees about the tip, because setLength and setAngle keep p1 fixed. The head grows with
  // the stroke: width 2 gives 4.5 units, width 3 gives 5.5.
  void arrow(QPointF from, QPointF to, const QColor& colour, double width = 2) {
    line(from, to, colour, width);
    QLineF shaft(to, from);
    const double head = 2.5 + width;
    for (double turn : {35.0, -35.0}) {
      QLineF side = shaft;
      side.setLength(head);
      side.setAngle(shaft.angle() + turn);
      line(to, side.p2(), colour, width);
    }
  }
  void circularArrow(QPointF centre, double radius, double start, double span,
                     const QColor& colour) {
    const QRectF r(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p_.setPen(pen(colour, 2.4));
    p_.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.arcMoveTo(r, start);
    path.arcTo(r, start, span);
    p_.drawPath(path);
    // The head points along the arc at its end.
    const QPointF end = path.currentPosition();
    const double endAngle = start + span;
    // Moving counter-clockwise, the direction of travel is 90 degrees past the end angle, and
    // clockwise it is 90 degrees short. Example: kRotateCcw ends at 0 + 270 = 270, the bottom, so
    // the tangent is 360. fromPolar(5, 540) then points left from the end, and the ±30 degree
    // sides open back from the tip.
    const double tangent = endAngle + (span > 0 ? 90 : -90);
    QLineF back = QLineF::fromPolar(5, tangent + 180).translated(end);
    for (double turn : {30.0, -30.0}) {
      QLineF side = back;
      side.setAngle(back.angle() + turn);
      line(end, side.p2(), colour, 2.4);
    }
  }
  void turn(bool left) {
    // s mirrors the shape about x 12. For undo (s = 1) the stroke starts at x 6, runs right to 14
    // and curves down to (13, 19), and the arrow from x 10 to 5 puts a left-pointing head at x 5.
    // For redo (s = -1) every x is reflected, so the head lands at x 19 pointing right.
    const double s = left ? 1 : -1;
    QPainterPath path(QPointF(12 - 6 * s, 9));
    path.lineTo(12 + 2 * s, 9);
    path.cubicTo(QPointF(12 + 9 * s, 9), QPointF(12 + 9 * s, 19), QPointF(12 + 1 * s, 19));
    p_.setPen(pen(c_.blue, 2.4));
    p_.setBrush(Qt::NoBrush);
    p_.drawPath(path);
    arrow(QPointF(12 - 2 * s, 9), QPointF(12 - 7 * s, 9), c_.blue, 2.4);
  }
  void folder(const QColor& fill) {
    // The closed outline runs down the left side and across the bottom, then back along the top at
    // y 8. From x 11 it climbs to the tab top at (9, 5) and runs left to (3, 5) before closing to
    // the start.
    QPainterPath path(QPointF(2, 6));
    path.lineTo(2, 20);
    path.lineTo(22, 20);
    path.lineTo(22, 8);
    path.lineTo(11, 8);
    path.lineTo(9, 5);
    path.lineTo(3, 5);
    path.closeSubpath();
    p_.setPen(pen(c_.ink));
    p_.setBrush(fill);
    p_.drawPath(path);
  }
  void floppy() {
    box(QRectF(3, 3, 18, 18), c_.blue);
    box(QRectF(7, 3, 10, 6), c_.paper);
    box(QRectF(6, 13, 12, 8), c_.paper);
  }
  void page() {
    // The page's top-right corner is cut from (15, 2) to (19, 6), giving a folded-corner outline.
    QPainterPath path(QPointF(5, 2));
    path.lineTo(15, 2);
    path.lineTo(19, 6);
    path.lineTo(19, 22);
    path.lineTo(5, 22);
    path.closeSubpath();
    p_.setPen(pen(c_.ink));
    p_.setBrush(c_.paper);
    p_.drawPath(path);
  }
  void lensAt(QPointF centre, double radius) {
    ring(centre, radius, c_.paper);
    // dir is the unit diagonal toward the lower right, so the handle starts on the rim and reaches
    // 5 units past it. For lens() at (10, 10) with radius 7, it runs from about (14.9, 14.9) to
    // (18.5, 18.5).
    const QPointF dir(0.7071, 0.7071);
    line(centre + dir * radius, centre + dir * (radius + 5), c_.ink, 3);
  }
  void lens() { lensAt(QPointF(10, 10), 7); }
  void roundSign(const QString& sign, const QColor& fill) {
    p_.setPen(Qt::NoPen);
    p_.setBrush(fill);
    p_.drawEllipse(QPointF(12, 12), 10, 10);
    // The painter's font is copied and resized in design units, so the 15-unit sign scales with
    // the icon like the shapes do.
    QFont font = p_.font();
    font.setPixelSize(15);
    font.setBold(true);
    p_.setFont(font);
    p_.setPen(c_.paper);
    p_.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, sign);
  }
  void text(const QRectF& r, const QString& s, int pixels) {
    QFont font = p_.font();
    font.setPixelSize(pixels);
    font.setBold(true);
    p_.setFont(font);
    p_.setPen(c_.ink);
    p_.drawText(r, Qt::AlignCenter, s);
  }

  QPainter& p_;
  const Palette& c_;
};

class GlyphEngine : public QIconEngine {
 public:
  explicit GlyphEngine(Glyph glyph) : glyph_(glyph) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    // save and restore undo the translate, scale, render hint, pen, brush and font set below, so
    // the caller's painter comes back unchanged.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.topLeft());
    // Each axis scales separately: a 32 by 32 rect gives 32 / 24 ≈ 1.33 both ways, and a
    // non-square rect stretches the glyph.
    painter->scale(rect.width() / 24.0, rect.height() / 24.0);
    const Palette palette = paletteFor(mode);
    GlyphPainter(*painter, palette).draw(glyph_);
    painter->restore();
  }
  // Qt's own pixmap() leaves the pixmap uninitialised under the glyph.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pm(size);
    // Clearing to transparent before painting leaves every pixel outside the shapes see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(&p, QRect(QPoint(0, 0), size), mode, state);
    return pm;
  }
  // The glyph is the engine's only state, so copying it is a full clone.
  QIconEngine* clone() const override { return new GlyphEngine(glyph_); }
  // Every glyph engine reports the same key, whatever its glyph.
  QString key() const override { return QStringLiteral("OrvixGlyph"); }

 private:
  Glyph glyph_;
};

}  // namespace

QIcon commandGlyph(CommandId id) {
  const Glyph glyph = command(id).glyph;
  return glyph == Glyph::kNone ? QIcon() : QIcon(new GlyphEngine(glyph));
}

QIcon commandIcon(CommandId id) {
  const CommandEntry& e = command(id);
  // Commands without a picture skip the theme lookup as well, even if they had an icon name.
  if (e.glyph == Glyph::kNone) return QIcon();
  const QIcon glyph(new GlyphEngine(e.glyph));
  // The theme is consulted only when the name's first character is non-zero, that is when the name
  // is not empty. QIcon::fromTheme returns the drawn glyph when the current theme has no icon of
  // that name.
  return *e.theme ? QIcon::fromTheme(QLatin1String(e.theme), glyph) : glyph;
}

}  // namespace ovcommands
