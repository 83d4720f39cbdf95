// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A widget that draws one line of text in one colour, centred, without a background of its own:
// the renderer behind the display label. Only the glyphs that reach into the exposed area are
// drawn; large glyphs are filled by the kit's own outline filler (outlinefill.h) where the
// painter allows it. Where what lies beneath is one solid colour (backdrop()), the widget paints
// that colour itself, in the same pass as large glyphs, so that their pixels are written once.

#include "linelayout.h"
#include "outlinefill.h"

#include <QPainterPath>
#include <QWidget>

#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace kit {

class LineWidget : public QWidget {
public:
    LineWidget(const QString &text, QWidget *parent);

    const QString &text() const { return m_text; }
    void setText(const QString &text);

    // What the kept glyph outlines and bounds of the text take in memory, in bytes.
    std::size_t cachedBytes() const;

    // How glyphs over SeparateFillPixelSize are filled: by the kit's outline filler, or by the
    // painter like every other glyph. Only the resize benchmark switches, to compare the two.
    enum class LargeGlyphs { OutlineFiller, Painter };
    static void setLargeGlyphs(LargeGlyphs how) { s_largeGlyphs = how; }

protected:
    // What the text is drawn in, asked at every repaint.
    virtual QColor penColor() const = 0;
    // The solid colour that lies beneath the widget and the part of it (in the widget's
    // coordinates) where the widget paints that colour itself, asked at every repaint; whatever
    // lies beneath leaves that part to the widget. None by default.
    virtual std::optional<Backdrop> backdrop() const { return std::nullopt; }

    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    // The part of the line laid out for a repaint, and where its top left lies in the widget.
    struct PlacedLine {
        textline::Line *line;
        QPointF origin;
    };

    PlacedLine placeLine(const QRect &visible);
    std::vector<int> pickGlyphs(textline::Run &run, QPointF origin, const QRectF &area);
    std::vector<PlacedOutline> placedOutlines(textline::Run &run, const std::vector<int> &picked, QPointF origin,
                                              std::deque<Outline> &own);
    void drawGlyphs(QPainter &p, const textline::Run &run, std::vector<int> picked, QPointF origin) const;

    QRectF outlineBounds(textline::Run &run, qsizetype i);
    const textline::ReferenceFont::Glyph &glyphOf(textline::ReferenceFont &reference, quint32 glyph, bool keepOutline);
    textline::ReferenceFont *referenceFor(const QRawFont &font);
    textline::Line &stretch(qsizetype from, qsizetype to);
    const textline::Pieces &measuredPieces();

    static inline LargeGlyphs s_largeGlyphs = LargeGlyphs::OutlineFiller;

    QString m_text;

    // The text as drawn, and what is known of its layout.
    QString m_display;
    textline::Line m_line;
    std::optional<std::pair<qsizetype, qsizetype>> m_lineSpan; // from, to
    textline::Pieces m_pieces;
    std::optional<std::pair<QFont, Qt::LayoutDirection>> m_piecesKey;
    // The outlines of the text's glyphs drawn so far, by face (its naming table and style
    // name); dropped with the text.
    std::map<std::pair<QByteArray, QString>, textline::ReferenceFont> m_referenceFonts;
};

} // namespace kit
