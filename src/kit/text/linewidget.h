// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A widget that draws one line of text in one colour, centred, without a background: the
// renderer behind the display label. Only the glyphs that reach into the exposed area are drawn;
// large glyphs are filled by the kit's own outline filler (outlinefill.h) where the painter
// allows it.

#include "linelayout.h"

#include <QPainterPath>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

namespace kit {

class LineWidget : public QWidget {
public:
    LineWidget(const QString &text, QWidget *parent);

    const QString &text() const { return m_text; }
    void setText(const QString &text);

    // How glyphs over SeparateFillPixelSize are filled: by the kit's outline filler, or by the
    // painter like every other glyph. Only the resize benchmark switches, to compare the two.
    enum class LargeGlyphs { OutlineFiller, Painter };
    static void setLargeGlyphs(LargeGlyphs how) { s_largeGlyphs = how; }

protected:
    // What the text is drawn in, asked at every repaint.
    virtual QColor penColor() const = 0;

    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    // The part of the line laid out for a repaint, and where its top left lies in the widget.
    struct PlacedLine {
        textline::Line *line;
        QPointF origin;
    };
    // Glyphs of one run that are filled in one go.
    struct GlyphGroup {
        const textline::Run *run;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        bool large;
    };

    PlacedLine placeLine(const QRect &visible);
    void groupGlyphs(textline::Run &run, QPointF origin, const QRectF &area, std::vector<GlyphGroup> &groups);
    void drawGroups(QPainter &p, QPointF origin, const std::vector<GlyphGroup> &groups, const QRegion &exposed) const;

    QRectF outlineBounds(textline::Run &run, qsizetype i);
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
    // Outline bounds of the glyphs drawn so far, at the reference size, by font.
    std::map<QByteArray, textline::ReferenceFont> m_referenceFonts;
};

} // namespace kit
