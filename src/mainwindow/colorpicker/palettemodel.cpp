// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "palettemodel.h"

namespace colorpicker {

const std::array<NamedColor, CellCount> &namedColors()
{
    using kit::rgb;
    // Cells are listed in reading order, seven to a row, so an entry's index is its cell index.
    static constexpr std::array<NamedColor, CellCount> colors = {{
        {"黑色", rgb(0, 0, 0)},       {"藏青", rgb(0, 0, 128)},     {"墨绿", rgb(0, 128, 0)},
        {"深青", rgb(0, 128, 128)},   {"红褐", rgb(128, 0, 0)},     {"紫红", rgb(128, 0, 128)},
        {"褐绿", rgb(128, 128, 0)},   {"浅灰", rgb(192, 192, 192)}, {"灰色", rgb(128, 128, 128)},
        {"蓝色", rgb(0, 0, 255)},     {"绿色", rgb(0, 255, 0)},     {"艳青", rgb(0, 255, 255)},
        {"红色", rgb(255, 0, 0)},     {"品红", rgb(255, 0, 255)},   {"黄色", rgb(255, 255, 0)},
        {"白色", rgb(255, 255, 255)}, {"蓝灰", rgb(128, 128, 255)}, {"藏蓝", rgb(88, 48, 224)},
        {"嫩绿", rgb(128, 224, 0)},   {"青绿", rgb(0, 224, 128)},   {"黄褐", rgb(192, 96, 0)},
        {"粉红", rgb(255, 168, 255)}, {"嫩黄", rgb(216, 216, 0)},   {"银白", rgb(236, 236, 236)},
        {"紫色", rgb(144, 0, 255)},   {"天蓝", rgb(0, 136, 255)},   {"灰绿", rgb(128, 160, 128)},
        {"青蓝", rgb(0, 96, 192)},    {"橙黄", rgb(255, 128, 0)},   {"桃红", rgb(255, 80, 128)},
        {"芙红", rgb(255, 128, 192)}, {"深灰", rgb(96, 96, 96)},
    }};
    return colors;
}

QString itemText(int item)
{
    if (item >= 0 && item < CellCount)
        return QString::fromUtf8(namedColors()[std::size_t(item)].name);
    // Indices outside 0..CellCount, NoItem among them, give an empty string.
    return item == CustomItem ? QStringLiteral("其它颜色...") : QString();
}

QString colorName(kit::ColorValue color)
{
    const int item = PaletteModel::itemFor(color);
    if (item != CustomItem)
        return itemText(item);
    // A colour outside the palette is written in upper-case hex, for example red 18, green 52,
    // blue 86 gives "#123456".
    return QStringLiteral("#%1%2%3")
        .arg(kit::redOf(color), 2, 16, QLatin1Char('0'))
        .arg(kit::greenOf(color), 2, 16, QLatin1Char('0'))
        .arg(kit::blueOf(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

namespace {

// 2 + 4 = 6: the grid's top-left corner is at (6, 6).
constexpr int inset = PaletteModel::Edge + PaletteModel::Margin;

constexpr int lastCellIn(int column)
{
    const int lastRowStart = (Rows - 1) * Columns;
    // Cells 28..31 fill only columns 0..3 of the last row, so column 5 falls back to the row
    // above: 21 + 5 = 26, while column 2 gives 30.
    return lastRowStart + column < CellCount ? lastRowStart + column : lastRowStart - Columns + column;
}

} // namespace

// A height of zero or less falls back to 22; the opening colour decides the selected item, and
// m_column stays 0 when that is the custom entry.
PaletteModel::PaletteModel(kit::ColorValue opening, int customHeight)
    : m_opening(opening)
    , m_pending(opening)
    , m_customHeight(customHeight > 0 ? customHeight : DefaultCustomHeight)
    , m_selected(itemFor(opening))
{
    if (m_selected != CustomItem)
        m_column = m_selected % Columns;
}

int PaletteModel::itemFor(kit::ColorValue color)
{
    const auto &colors = namedColors();
    // The first equal cell wins, so a colour found nowhere becomes CustomItem.
    for (int i = 0; i < CellCount; ++i) {
        if (colors[i].value == color)
            return i;
    }
    return CustomItem;
}

QRect PaletteModel::gridRect() const
{
    return QRect(inset, inset, Columns * CellSize, Rows * CellSize);
}

QRect PaletteModel::cellRect(int index) const
{
    if (index < 0 || index >= CellCount)
        return QRect();
    // Index 9 is column 2, row 1: (6 + 36, 6 + 18) = (42, 24), 18 pixels square.
    return QRect(inset + (index % Columns) * CellSize, inset + (index / Columns) * CellSize, CellSize, CellSize);
}

QRect PaletteModel::separatorRect() const
{
    const QRect grid = gridRect();
    // The grid's bottom is 6 + 90 - 1 = 95, so the separator starts at 99 and is 2 high.
    return QRect(grid.left(), grid.bottom() + 1 + SeparatorGap, grid.width(), SeparatorLine);
}

QRect PaletteModel::customRect() const
{
    const QRect grid = gridRect();
    // The separator ends at 100, so the custom entry starts at 104.
    return QRect(grid.left(), separatorRect().bottom() + 1 + SeparatorGap, grid.width(), m_customHeight);
}

QRect PaletteModel::itemRect(int item) const
{
    return item == CustomItem ? customRect() : cellRect(item);
}

QSize PaletteModel::size() const
{
    const QRect custom = customRect();
    // With the default height: 131 + 1 + 6 = 138 wide and 125 + 1 + 6 = 132 high.
    return QSize(custom.right() + 1 + inset, custom.bottom() + 1 + inset);
}

int PaletteModel::itemAt(QPoint pos) const
{
    if (gridRect().contains(pos)) {
        const int index = (pos.y() - inset) / CellSize * Columns + (pos.x() - inset) / CellSize;
        // Points over the empty end of the last row give indices 32..34, which are not cells.
        return index < CellCount ? index : NoItem;
    }
    return customRect().contains(pos) ? CustomItem : NoItem;
}

bool PaletteModel::setHot(int item)
{
    // Nothing changes once the palette has ended, for NoItem, or for the item already hot.
    if (m_state != State::Open || item < 0 || item > CustomItem || item == m_hot)
        return false;
    m_hot = item;
    // The custom entry becomes hot but keeps the pending colour and the remembered column.
    if (item != CustomItem) {
        m_pending = namedColors()[item].value;
        m_column = item % Columns;
    }
    return true;
}

bool PaletteModel::move(Arrow arrow)
{
    if (m_state != State::Open)
        return false;
    // The first arrow only lights the selected item; it moves nothing.
    if (m_hot == NoItem)
        return setHot(m_selected);

    // Left and Right walk all items in reading order, the custom entry last, round the ring;
    // Up and Down walk a column and pass through the custom entry at its ends.
    int next = m_hot;
    switch (arrow) {
    case Arrow::Left:
        // Right from cell 31 reaches 32, which is CustomItem, so no wrap is needed there.
        next = m_hot == 0 ? CustomItem : m_hot - 1;
        break;
    case Arrow::Right:
        next = m_hot == CustomItem ? 0 : m_hot + 1;
        break;
    case Arrow::Up:
        if (m_hot == CustomItem)
            next = lastCellIn(m_column);
        else
            next = m_hot >= Columns ? m_hot - Columns : CustomItem;
        break;
    case Arrow::Down:
        if (m_hot == CustomItem)
            next = m_column;
        else
            next = m_hot + Columns < CellCount ? m_hot + Columns : CustomItem;
        break;
    }
    return setHot(next);
}

PaletteModel::State PaletteModel::accept()
{
    // With no hot item, this accepts the pending colour, which is still the opening one.
    if (m_state == State::Open)
        m_state = m_hot == CustomItem ? State::AskingColor : State::Accepted;
    return m_state;
}

void PaletteModel::cancel()
{
    // After Accepted or Cancelled, the ending stands.
    if (m_state != State::Open && m_state != State::AskingColor)
        return;
    m_pending = m_opening;
    m_state = State::Cancelled;
}

void PaletteModel::colorChosen(kit::ColorValue color)
{
    // A chosen colour counts only while the dialog is awaited.
    if (m_state != State::AskingColor)
        return;
    m_pending = color;
    m_state = State::Accepted;
}

QPoint placePalette(QPoint topLeft, QSize size, const QRect &screen)
{
    QPoint pos = topLeft;
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    if (pos.x() + size.width() > screenRight)
        pos.rx() -= pos.x() + size.width() - screenRight;
    if (pos.x() < screen.x())
        pos.setX(screen.x());
    if (pos.y() + size.height() > screenBottom)
        pos.ry() -= pos.y() + size.height() - screenBottom;
    return pos;
}

std::optional<kit::ColorValue> PaletteModel::dialogInitial() const
{
    // For a black opening colour, the dialog gets no starting colour.
    if (m_opening == kit::rgb(0, 0, 0))
        return std::nullopt;
    return m_opening;
}

} // namespace colorpicker
