// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "outlinefill.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <limits>

namespace kit {

namespace {

// Outlines reaching beyond this are left to the painter.
constexpr qreal CoordinateLimit = 32000;
// How far a flattened curve may stray from the true one, in pixels.
constexpr double FlatnessTolerance = 1.0 / 16;
// A curve is cut into at most this many lines, however large.
constexpr int MaxCurveSegments = 1024;

// A line of an outline within the rectangle being filled, going down from (x0, y0) to
// (x1, y1); sign is -1 where the outline runs up.
struct Edge {
    double x0, y0, x1, y1;
    double dxdy;
    double sign;
};

// Where the spans of a fill go: rows of 32-bit premultiplied pixels, and the colour they get.
struct Target {
    uchar *bits;
    qsizetype bytesPerLine;
    QRgb colour; // opaque
    // The colour at each coverage, worked out once for the many pixels of a fill.
    std::array<quint32, 256> tinted;
    // Over a backdrop every pixel is written, never read: at each coverage the colour blended over
    // the backdrop (the backdrop itself at 0).
    bool overBackdrop;
    std::array<quint32, 256> over;
};

// c × a / 255 on the four channels at once, rounded as the raster engine rounds it. Each
// channel gets 16 bits of a 64-bit word, room enough for its product and the rounding, so that
// one multiplication does all four.
inline quint32 byteMul(quint32 x, quint32 a)
{
    constexpr quint64 Lanes = 0x00ff00ff00ff00ff;
    quint64 t = ((quint64(x) << 24) | x) & Lanes; // channels 0 and 2 low, 1 and 3 high
    t *= a;
    t = ((t + ((t >> 8) & Lanes) + 0x0080008000800080) >> 8) & Lanes;
    return quint32(t | (t >> 24));
}

// Accumulated area (a winding number, 1 for a covered pixel) as 8-bit coverage under the
// non-zero rule, scaled and cut as the raster engine's rasterizer does.
inline unsigned coverageOf(double winding)
{
    const double v = std::fabs(winding) * 256;
    return v >= 255 ? 255u : unsigned(v);
}

// Scan conversion of outlines within one rectangle of the image, by exact area coverage.
//
// The outlines' lines, cut to the rectangle, become edges. The rows are then swept one after
// the other with the edges that cross each: the part of an edge within a row leaves in each
// pixel it passes through the height it crosses there and where (a cell); summed from left to
// right these give each such pixel its coverage, and the pixels up to the next one the winding
// left behind, all of them at once. A row is finished before the next begins and its pixels are
// written once for all the outlines, however many glyphs they are.
//
// Edges left of the rectangle still count for the winding inside it, so their parts there run
// down its left side; parts right of it, above or below it are dropped.
class Rasterizer {
public:
    // Upside down, the rows are swept from the bottom up (see sweep()).
    void reset(const QRect &rect, bool upsideDown)
    {
        m_upsideDown = upsideDown;
        m_left = rect.left();
        m_top = rect.top();
        m_right = rect.right() + 1;
        m_bottom = rect.bottom() + 1;
        m_edges.clear();
    }

    bool reaches(const QRectF &b) const
    {
        // A closed outline wholly left of the rectangle winds to nothing inside it.
        return !(b.bottom() <= m_top || b.top() >= m_bottom || b.right() <= m_left || b.left() >= m_right);
    }

    // An outline's contours, each closed, with every point p at p * scale + offset.
    void addOutline(const Outline &outline, double scale, QPointF offset)
    {
        const Outline::Point *p = outline.points().data();
        const double dx = offset.x(), dy = offset.y();
        const auto next = [&] {
            const QPointF q(p->x * scale + dx, p->y * scale + dy);
            ++p;
            return q;
        };
        QPointF start, last;
        bool open = false;
        for (const Outline::Step step : outline.steps()) {
            switch (step) {
            case Outline::Step::Move:
                if (open)
                    addLine(last, start);
                start = last = next();
                open = true;
                break;
            case Outline::Step::Line: {
                const QPointF to = next();
                addLine(last, to);
                last = to;
                break;
            }
            case Outline::Step::Cubic: {
                const QPointF c1 = next();
                const QPointF c2 = next();
                const QPointF end = next();
                addCubic(last, c1, c2, end);
                last = end;
                break;
            }
            }
        }
        if (open)
            addLine(last, start);
    }

    // The rows one at a time, so that several fills can take turns on each row while it is in
    // the processor's caches: prepare() once, then sweep(r) for r from 0 to rows() - 1.
    //
    // A fill that blends over what lies beneath sweeps the rows from the bottom up: that was
    // painted just before, from the top down, so its last rows are the ones still in the
    // processor's caches, and the addresses of their memory pages in its translation buffer. The
    // edges are then kept upside down, so that the sweep itself still goes from row to row
    // downwards, and the pixels the edges will reach a few rows on are fetched ahead. Over a
    // backdrop nothing was painted before: the rows are swept from the top down, as memory is laid
    // out, every row of the rectangle is written, whether edges cross it or not, and nothing is
    // read that was not written just before.
    int rows() const { return m_bottom - m_top; }

    void prepare()
    {
        // The edges by the row they start in (a counting sort).
        const int rows = this->rows();
        const auto firstRow = [this](const Edge &e) { return std::size_t(int(e.y0) - m_top); };
        m_rowStart.assign(std::size_t(rows) + 1, 0);
        for (const Edge &e : m_edges)
            ++m_rowStart[firstRow(e) + 1];
        for (int r = 0; r < rows; ++r)
            m_rowStart[std::size_t(r) + 1] += m_rowStart[std::size_t(r)];
        m_byRow.resize(m_edges.size());
        m_next.assign(m_rowStart.begin(), m_rowStart.end() - 1);
        for (const Edge &e : m_edges)
            m_byRow[m_next[firstRow(e)]++] = &e;
        m_active.clear();
    }

    void sweep(int r, const Target &target)
    {
        // Row r of the edges upside down is row bottom - 1 - r of the image.
        const auto imageRow = [&](int r) {
            return target.bits + qsizetype(m_upsideDown ? m_bottom - 1 - r : m_top + r) * target.bytesPerLine;
        };
        const std::size_t from = m_rowStart[std::size_t(r)], to = m_rowStart[std::size_t(r) + 1];
        if (m_active.empty() && from == to) {
            if (target.overBackdrop)
                fillPixels(reinterpret_cast<quint32 *>(imageRow(r)) + m_left, m_right - m_left, target.over[0]);
            return;
        }
        for (std::size_t k = from; k < to; ++k)
            m_active.push_back(Active{m_byRow[k], m_byRow[k]->x0});
        // The edges left to right, as they were at the end of the row before: they seldom
        // cross, so the order holds from row to row, and their cells come out sorted.
        insertionSort(m_active, [](const Active &a) { return a.x; });
        const bool fetch = m_upsideDown && r + Ahead < rows();
        const std::size_t cells = rowCells(m_top + r, fetch ? imageRow(r + Ahead) : nullptr);
        sweepRow(target, reinterpret_cast<quint32 *>(imageRow(r)), m_cells.data(), m_cells.data() + cells);
    }

private:
    // An edge that crosses the row being swept, and where it leaves the row before.
    struct Active {
        const Edge *edge;
        double x;
    };

    // What edges leave in one pixel: the height they cross there (signed by direction) and that
    // height times the sum of their two distances from the pixel's left edge. From these two the
    // sweep gets the pixel's own coverage and the winding carried to the pixels on its right.
    struct Cell {
        int x;
        double cover, area;
    };

    // Every row of the image lies in other memory pages than the row before, so the processor
    // cannot guess which pixels the next rows will need, and without a hint each pixel an edge
    // passes through waits for its memory. The edges tell where they will be a few rows down.
    static constexpr int Ahead = 3;

    // A line, cut to the rectangle's rows and folded into its columns.
    void addLine(QPointF a, QPointF b)
    {
        double x0 = a.x(), y0 = a.y(), x1 = b.x(), y1 = b.y();
        if (y0 == y1)
            return; // a level line crosses no height
        double sign = 1;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            sign = -1;
        }
        if (y1 <= m_top || y0 >= m_bottom)
            return;
        const double dxdy = (x1 - x0) / (y1 - y0);
        if (y0 < m_top) {
            x0 += (m_top - y0) * dxdy;
            y0 = m_top;
        }
        if (y1 > m_bottom) {
            x1 = x0 + (m_bottom - y0) * dxdy;
            y1 = m_bottom;
        }
        if (x0 >= m_right && x1 >= m_right)
            return;
        const double l = m_left, r = m_right;
        if (x0 >= l && x1 >= l && x0 <= r && x1 <= r) {
            addEdge(x0, y0, x1, y1, sign);
            return;
        }
        // Cut where the line crosses the left and right sides; what lies left runs down the left
        // side, what lies right is dropped.
        double ys[4] = {y0, 0, 0, y1};
        int cuts = 1;
        const auto cutAt = [&](double x) {
            if ((x0 < x && x < x1) || (x1 < x && x < x0))
                ys[cuts++] = y0 + (x - x0) / dxdy;
        };
        cutAt(l);
        cutAt(r);
        if (cuts == 3 && ys[1] > ys[2])
            std::swap(ys[1], ys[2]);
        ys[cuts] = y1;
        double ya = y0, xa = x0;
        for (int k = 1; k <= cuts; ++k) {
            const double yb = ys[k];
            const double xb = k == cuts ? x1 : x0 + (yb - y0) * dxdy;
            if ((xa + xb) / 2 < r)
                addEdge(std::clamp(xa, l, r), ya, std::clamp(xb, l, r), yb, sign);
            ya = yb;
            xa = xb;
        }
    }

    // Edges kept upside down (see sweep()) have the line's lower end as their upper one. A
    // pixel's coverage is the same either way up, and the winding only changes its sign.
    void addEdge(double xa, double ya, double xb, double yb, double sign)
    {
        if (ya >= yb)
            return;
        if (!m_upsideDown) {
            m_edges.push_back(Edge{xa, ya, xb, yb, (xb - xa) / (yb - ya), sign});
            return;
        }
        const double flip = m_top + m_bottom;
        m_edges.push_back(Edge{xb, flip - yb, xa, flip - ya, (xa - xb) / (yb - ya), sign});
    }

    // A cubic Bézier as lines, as many as keep the flattened curve within the tolerance: with
    // n equal steps in t a cubic strays at most |second derivative| / (8 n²) from its chords.
    // A curve wholly above, below, left or right of the rectangle leaves there the same cells as
    // the line between its ends (none, or the same height down the left side), so it stands as
    // that line and is never cut up.
    void addCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3)
    {
        const double top = std::min({p0.y(), p1.y(), p2.y(), p3.y()});
        const double bottom = std::max({p0.y(), p1.y(), p2.y(), p3.y()});
        const double left = std::min({p0.x(), p1.x(), p2.x(), p3.x()});
        const double right = std::max({p0.x(), p1.x(), p2.x(), p3.x()});
        if (bottom <= m_top || top >= m_bottom || right <= m_left || left >= m_right) {
            addLine(p0, p3);
            return;
        }
        const QPointF d1 = p0 - 2 * p1 + p2;
        const QPointF d2 = p1 - 2 * p2 + p3;
        const double dd = std::sqrt(std::max(QPointF::dotProduct(d1, d1), QPointF::dotProduct(d2, d2)));
        const int n = std::clamp(int(std::ceil(std::sqrt(0.75 * dd / FlatnessTolerance))), 1, MaxCurveSegments);
        QPointF from = p0;
        for (int i = 1; i < n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            const QPointF to = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
            addLine(from, to);
            from = to;
        }
        addLine(from, p3);
    }

    // The cells the active edges leave in row y, one for each pixel, sorted along the row, and
    // where the edges will be a few rows further on fetched into the cache (ahead is that row
    // of the image, null past the last); drops the edges that end in the row.
    std::size_t rowCells(int y, const uchar *ahead)
    {
        const double top = y, bottom = top + 1;
        std::size_t n = 0;
        bool sorted = true;
        // Room for a cell of each edge; an edge that leaves more makes room for them.
        const auto makeRoom = [&](std::size_t more) {
            if (n + more > m_cells.size())
                m_cells.resize(2 * (n + more));
        };
        const auto add = [&](int x, double cover, double area) {
            if (n > 0) {
                Cell &last = m_cells[n - 1];
                if (last.x == x) {
                    last.cover += cover;
                    last.area += area;
                    return;
                }
                sorted = sorted && last.x < x;
            }
            m_cells[n++] = Cell{x, cover, area};
        };
        makeRoom(m_active.size());
        std::size_t kept = 0;
        for (const Active &a : m_active) {
            const Edge &e = *a.edge;
            // Where the edge enters the row is where it left the row before, or its upper end.
            const double ya = std::max(e.y0, top), xa = a.x;
            const double yb = std::min(e.y1, bottom);
            const double xb = yb == e.y1 ? e.x1 : e.x0 + (yb - e.y0) * e.dxdy;
            if (e.y1 > bottom) {
                m_active[kept++] = Active{&e, xb};
                if (ahead) {
                    const double later = std::clamp(xb + (Ahead - 0.5) * e.dxdy, std::min(e.x0, e.x1), std::max(e.x0, e.x1));
                    __builtin_prefetch(ahead + qsizetype(later) * 4);
                }
            }
            // The part of the edge within the row, pixel by pixel from its left end to its right
            // end. Coordinates lie within the rectangle, never negative, so that truncation
            // rounds them down.
            const double dy = yb - ya;
            const bool rightwards = xa < xb;
            const double left = rightwards ? xa : xb, right = rightwards ? xb : xa;
            const int first = int(left);
            if (first >= m_right)
                continue; // a vertical run down the right side
            // Most edges of large glyphs are steep: within a row they stay in one pixel.
            if (right <= first + 1) {
                const double cover = e.sign * dy;
                add(first, cover, cover * (xa + xb - 2.0 * first));
                continue;
            }
            makeRoom(std::size_t(right - left) + 2 + m_active.size());
            // y as the walk along x meets it, from the left end; a step that crosses no height
            // leaves nothing.
            const double yLeft = rightwards ? ya : yb, yRight = rightwards ? yb : ya;
            const double dydx = (yRight - yLeft) / (right - left);
            double x = left, y = yLeft;
            for (int cx = first; cx < m_right; ++cx) {
                const double nx = std::min(right, double(cx + 1));
                const double ny = nx == right ? yRight : yLeft + (nx - left) * dydx;
                if (ny != y) {
                    const double cover = e.sign * std::fabs(ny - y);
                    add(cx, cover, cover * (x + nx - 2.0 * cx));
                }
                if (nx == right)
                    break;
                x = nx;
                y = ny;
            }
        }
        m_active.resize(kept);
        if (sorted)
            return n;
        // Edges that cross or share pixels: their cells in order, one for each pixel.
        std::sort(m_cells.begin(), m_cells.begin() + std::ptrdiff_t(n), [](const Cell &a, const Cell &b) { return a.x < b.x; });
        std::size_t unique = 0;
        for (std::size_t i = 1; i < n; ++i) {
            if (m_cells[i].x == m_cells[unique].x) {
                m_cells[unique].cover += m_cells[i].cover;
                m_cells[unique].area += m_cells[i].area;
            } else {
                m_cells[++unique] = m_cells[i];
            }
        }
        return unique + 1;
    }

    // Turns the cells of a row, one for each pixel and sorted along it, into pixels: each cell's
    // pixel gets its coverage, the pixels between cells the winding left behind (none before
    // the first cell, and none after the last of closed outlines).
    void sweepRow(const Target &target, quint32 *row, const Cell *c, const Cell *end) const
    {
        double winding = 0;
        int x = m_left; // the first pixel not written yet
        for (; c != end; ++c) {
            blendSpan(target, row + x, c->x - x, coverageOf(winding));
            winding += c->cover;
            blendPixel(target, row[c->x], coverageOf(winding - c->area / 2));
            x = c->x + 1;
        }
        blendSpan(target, row + x, m_right - x, coverageOf(winding));
    }

    static void blendPixel(const Target &target, quint32 &p, unsigned coverage)
    {
        if (target.overBackdrop)
            p = target.over[coverage];
        else if (coverage == 255)
            p = target.colour;
        else if (coverage != 0)
            p = target.tinted[coverage] + byteMul(p, 255 - coverage);
    }

    static void blendSpan(const Target &target, quint32 *p, int count, unsigned coverage)
    {
        if (count <= 0)
            return;
        if (target.overBackdrop) {
            fillPixels(p, count, target.over[coverage]);
            return;
        }
        if (coverage == 0)
            return;
        if (coverage == 255) {
            fillPixels(p, count, target.colour);
            return;
        }
        const quint32 c = target.tinted[coverage];
        const quint32 inverse = 255 - coverage;
        for (quint32 *q = p; q < p + count; ++q)
            *q = c + byteMul(*q, inverse);
    }

    static void fillPixels(quint32 *p, int count, quint32 value)
    {
        // Where wide characters are 32 bits, the C library's wide-character fill is its fastest
        // 32-bit fill; where they are 16 (Windows), a plain fill does.
        if constexpr (sizeof(wchar_t) == sizeof(quint32))
            std::wmemset(reinterpret_cast<wchar_t *>(p), wchar_t(value), std::size_t(count));
        else
            std::fill_n(p, count, value);
    }

    // Sorts almost sorted values in place, by key: a value moves only as far as it is out of order.
    template <class T, class Key> static void insertionSort(std::vector<T> &v, Key key)
    {
        for (std::size_t i = 1; i < v.size(); ++i) {
            if (!(key(v[i]) < key(v[i - 1])))
                continue;
            const T moving = v[i];
            std::size_t j = i;
            for (; j > 0 && key(moving) < key(v[j - 1]); --j)
                v[j] = v[j - 1];
            v[j] = moving;
        }
    }

    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    bool m_upsideDown = true;
    std::vector<Edge> m_edges;
    // The edges by the row they start in: those of row r at m_rowStart[r] up to m_rowStart[r + 1].
    std::vector<const Edge *> m_byRow;
    std::vector<std::size_t> m_rowStart, m_next;
    // The edges that cross the row being swept, and room for its cells.
    std::vector<Active> m_active;
    std::vector<Cell> m_cells;
};

// The painter's image, where the fill can write to it directly.
struct Canvas {
    QImage *image;
    QPaintEngine *engine;
    QPoint shift; // from painter to image coordinates

    static std::optional<Canvas> of(QPainter &painter, QColor colour)
    {
        QPaintEngine *engine = painter.paintEngine();
        if (!engine || engine->type() != QPaintEngine::Raster)
            return std::nullopt;
        QPaintDevice *device = engine->paintDevice();
        if (!device || device->devType() != QInternal::Image)
            return std::nullopt;
        auto *image = static_cast<QImage *>(device);
        if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
            return std::nullopt;
        if (image->devicePixelRatio() != 1 || colour.alpha() != 255 || painter.opacity() != 1
            || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
            return std::nullopt;
        // Only a whole-pixel shift from painter to image keeps the outlines exactly where the
        // painter would put them.
        const QTransform t = painter.deviceTransform();
        if (t.type() > QTransform::TxTranslate || t.dx() != std::trunc(t.dx()) || t.dy() != std::trunc(t.dy()))
            return std::nullopt;
        return Canvas{image, engine, QPoint(int(t.dx()), int(t.dy()))};
    }

    // Whether an outline within these bounds (in image coordinates) can be filled here.
    static bool admits(const QRectF &bounds)
    {
        const QRectF limits(-CoordinateLimit, -CoordinateLimit, 2 * CoordinateLimit, 2 * CoordinateLimit);
        return limits.contains(bounds);
    }

    // Where the fill may draw, in image coordinates.
    QRegion area(const QPainter &painter, const QRegion &clip) const
    {
        QRegion area = clip.translated(shift) & QRect(QPoint(0, 0), image->size());
        if (painter.hasClipping())
            area &= painter.clipRegion().translated(shift);
        const QRegion system = engine->systemClip();
        if (!system.isEmpty())
            area &= system;
        return area;
    }

    // The painter draws into this very buffer; a shared one would be copied by bits() and the
    // fill would go elsewhere, so that is left to the painter.
    bool writable() const { return image->isDetached(); }

    Target target(QColor colour, std::optional<QColor> backdrop) const
    {
        Target t{image->bits(), image->bytesPerLine(), colour.rgba(), {}, false, {}};
        for (quint32 a = 0; a < 256; ++a)
            t.tinted[a] = byteMul(t.colour, a);
        if (backdrop) {
            // As the painter blends the colour over a pixel of the backdrop's colour.
            const quint32 under = backdrop->rgba();
            for (quint32 a = 0; a < 256; ++a)
                t.over[a] = a == 255 ? t.colour : t.tinted[a] + byteMul(under, 255 - a);
        }
        return t;
    }
};

QRectF placedBounds(const PlacedOutline &o)
{
    const QRectF &b = o.outline->bounds();
    return QRectF(b.topLeft() * o.scale + o.offset, b.size() * o.scale);
}

} // namespace

std::optional<Outline> Outline::fromPath(const QPainterPath &path)
{
    Outline o;
    const int n = path.elementCount();
    o.m_steps.reserve(std::size_t(n));
    o.m_points.reserve(std::size_t(n));
    float left = std::numeric_limits<float>::infinity(), top = left, right = -left, bottom = -left;
    const auto add = [&](const QPainterPath::Element &e) {
        const Point p{float(e.x), float(e.y)};
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        o.m_points.push_back(p);
        return std::isfinite(p.x) && std::isfinite(p.y);
    };
    bool open = false;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            o.m_steps.push_back(Step::Move);
            open = true;
            if (!add(e))
                return std::nullopt;
            break;
        case QPainterPath::LineToElement:
            if (!open)
                return std::nullopt;
            o.m_steps.push_back(Step::Line);
            if (!add(e))
                return std::nullopt;
            break;
        case QPainterPath::CurveToElement:
            if (!open || i + 2 >= n || path.elementAt(i + 1).type != QPainterPath::CurveToDataElement
                || path.elementAt(i + 2).type != QPainterPath::CurveToDataElement)
                return std::nullopt;
            o.m_steps.push_back(Step::Cubic);
            if (!add(e) || !add(path.elementAt(i + 1)) || !add(path.elementAt(i + 2)))
                return std::nullopt;
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            return std::nullopt;
        }
    }
    if (!o.m_points.empty())
        o.m_bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
    o.m_steps.shrink_to_fit();
    o.m_points.shrink_to_fit();
    return o;
}

std::size_t Outline::bytes() const
{
    return sizeof(Outline) + m_steps.capacity() * sizeof(Step) + m_points.capacity() * sizeof(Point);
}

bool fillOutlines(QPainter &painter, const std::vector<std::vector<PlacedOutline>> &groups, QColor colour,
                  const QRegion &clip, const std::optional<Backdrop> &backdrop)
{
    const std::optional<Canvas> canvas = Canvas::of(painter, colour);
    if (!canvas || (backdrop && backdrop->colour.alpha() != 255))
        return false;
    for (const auto &group : groups)
        for (const PlacedOutline &o : group)
            if (!Canvas::admits(placedBounds(o).translated(canvas->shift)))
                return false;
    const QRegion area = canvas->area(painter, clip);
    const QRegion overBackdrop = backdrop ? canvas->area(painter, clip & backdrop->region) : QRegion();
    if (area.isEmpty() || (groups.empty() && overBackdrop.isEmpty()))
        return true;
    if (!canvas->writable())
        return false;
    Target target = canvas->target(colour, backdrop ? std::optional(backdrop->colour) : std::nullopt);
    // A rasterizer for each group (the backdrop alone takes one), kept with their buffers from
    // fill to fill. The groups take turns on each row, the first over the backdrop where there is
    // one, so that a row is written while it is in the processor's caches, however many groups
    // there are.
    thread_local std::vector<Rasterizer> rasterizers;
    const std::size_t count = std::max<std::size_t>(groups.size(), 1);
    if (rasterizers.size() < count)
        rasterizers.resize(count);
    const auto fill = [&](const QRegion &region, bool withBackdrop) {
        for (const QRect &r : region) {
            for (std::size_t g = 0; g < count; ++g) {
                Rasterizer &rasterizer = rasterizers[g];
                rasterizer.reset(r, !withBackdrop);
                if (g < groups.size())
                    for (const PlacedOutline &o : groups[g])
                        if (rasterizer.reaches(placedBounds(o).translated(canvas->shift)))
                            rasterizer.addOutline(*o.outline, o.scale, o.offset + canvas->shift);
                rasterizer.prepare();
            }
            for (int row = 0; row < r.height(); ++row) {
                for (std::size_t g = 0; g < count; ++g) {
                    target.overBackdrop = withBackdrop && g == 0;
                    rasterizers[g].sweep(row, target);
                }
            }
        }
    };
    fill(overBackdrop, true);
    fill(area - overBackdrop, false);
    return true;
}

bool fillOutlines(QPainter &painter, const std::vector<QPainterPath> &outlines, QColor colour, const QRegion &clip,
                  const std::optional<Backdrop> &backdrop)
{
    // The paths are checked as they stand, before they are read as outlines: one with a point
    // beyond the limits (not a number, say) is refused whole. (The shift is the painter's to the
    // image wherever the fill is possible at all.)
    const QPointF shift(painter.deviceTransform().dx(), painter.deviceTransform().dy());
    for (const QPainterPath &o : outlines)
        if (o.fillRule() != Qt::WindingFill || !Canvas::admits(o.controlPointRect().translated(shift)))
            return false;
    // A malformed outline is left out, as the painter leaves it out.
    std::vector<Outline> kept;
    kept.reserve(outlines.size());
    for (const QPainterPath &path : outlines)
        if (std::optional<Outline> outline = Outline::fromPath(path))
            kept.push_back(std::move(*outline));
    std::vector<std::vector<PlacedOutline>> groups;
    for (const Outline &o : kept)
        groups.push_back({PlacedOutline{&o, 1, QPointF(0, 0)}});
    return fillOutlines(painter, groups, colour, clip, backdrop);
}

} // namespace kit
