#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

namespace vexa {

// The charts' lines, text and borders; a flood fill stops at this colour.
inline constexpr QRgb kBlack = qRgb(0, 0, 0);

// An RGB pixel raster with a drawing state that lasts as long as the raster:
// pen colour, fill colour, font (designed face name, size in points, bold)
// and text colour. The charts are drawn on it step by step, and the markers
// later rely on whatever state the background drawing left behind.
//
// Everything drawn outside the raster is clipped silently.
//
// For screens that show more than one device pixel per pixel, a raster can
// also keep a sharp copy at that device pixel ratio: every operation below
// draws on both, the copy at the device resolution (lines a ratio's worth of
// device pixels wide, text in a font scaled by the ratio), so the copy shows
// the same picture in finer pixels. Positions and sizes are always in
// pixels of the raster itself, whatever the ratio.
class ChartRaster {
public:
    // A raster of the given size with every pixel white, a black pen, a white
    // fill, a regular font and black text. Negative sizes count as zero. A
    // device pixel ratio above 1 adds the sharp copy; 1 or less has none.
    ChartRaster(int width, int height, qreal devicePixelRatio = 1);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage& image() const { return image_; }

    // The ratio of the sharp copy (1 without one), and the picture to show
    // on screen: the sharp copy, or image() itself at ratio 1. The sharp
    // copy is (ratio x width) by (ratio x height) device pixels, rounded.
    qreal devicePixelRatio() const { return ratio_; }
    const QImage& deviceImage() const { return sharp_.isNull() ? image_ : sharp_; }

    // The colour of one pixel; an invalid QColor outside the raster.
    QColor pixel(int x, int y) const;

    void setPenColor(const QColor& color) { pen_ = color.rgb(); }
    QColor penColor() const { return QColor(pen_); }

    // Makes (x, y) the current point without drawing.
    void moveTo(int x, int y) { current_ = QPoint(x, y); }
    QPoint currentPoint() const { return current_; }

    // A one-pixel solid line in the pen colour from the current point up to,
    // but not including, (x, y); (x, y) becomes the current point.
    void lineTo(int x, int y);

    void setFillColor(const QColor& color) { fill_ = color.rgb(); }
    QColor fillColor() const { return QColor(fill_); }

    // Paints the region around pixel (0, 0) with the fill colour. The region
    // is bounded by black pixels only; any other colour is filled over.
    void floodFill();

    void setFontName(const QString& designedFace) { setFontState(designedFace, fontPoints_, fontBold_); }
    QString fontName() const { return fontName_; }
    void setFontSize(int points) { setFontState(fontName_, points, fontBold_); }
    int fontSize() const { return fontPoints_; }
    void setFontBold(bool bold) { setFontState(fontName_, fontPoints_, bold); }
    bool fontBold() const { return fontBold_; }
    void setFontColor(const QColor& color) { text_ = color.rgb(); }
    QColor fontColor() const { return QColor(text_); }

    // The font the current state selects, ready to draw (no antialiasing).
    QFont font() const;

    // The cell textOut() fills for this text: its advance width by the full
    // line height (ascent + descent) of the current font.
    QSize textCell(const QString& text) const;

    // Fills the text's cell, whose top-left corner is (x, y), with the fill
    // colour, then draws the glyphs over it in the text colour.
    void textOut(int x, int y, const QString& text);

private:
    void plot(qint64 x, qint64 y);
    void setFontState(const QString& designedFace, int points, bool bold);
    // The device pixel where pixel column or row v of the raster starts.
    qint64 deviceEdge(qint64 v) const;
    // Fills raster pixels [x0, x1) x [y0, y1) on the sharp copy.
    void fillSharp(qint64 x0, qint64 y0, qint64 x1, qint64 y1, QRgb colour);

    QImage image_;
    // The sharp copy; null at ratio 1.
    QImage sharp_;
    qreal ratio_ = 1;
    QRgb pen_;
    QRgb fill_;
    QRgb text_;
    QString fontName_;
    int fontPoints_;
    bool fontBold_ = false;
    // The font of the state above, made once: a font made afresh for every
    // text would be looked up in the font database again each time.
    QFont font_;
    // The same font scaled to the sharp copy's device pixels.
    QFont sharpFont_;
    QPoint current_;
};

} // namespace vexa
