// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls.h"

#include "accessibility.h"
#include "picture.h"
#include "window.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStringEncoder>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace kit {

QColor faceColor() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

QColor toQColor(ColorValue value)
{
    if (value == DefaultColor)
        return faceColor();
    return QColor(redOf(value), greenOf(value), blueOf(value));
}

ColorValue fromQColor(const QColor &color) { return rgb(color.red(), color.green(), color.blue()); }

namespace {

double relativeLuminance(const QColor &c)
{
    auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextColor(const QColor &wanted, const QColor &background, std::initializer_list<QColor> candidates)
{
    if (contrastRatio(wanted, background) >= MinTextContrast)
        return wanted;
    for (const QColor &c : candidates)
        if (c.isValid() && contrastRatio(c, background) >= MinTextContrast)
            return c;
    // One of the two always reaches 4.5:1.
    const QColor black(Qt::black), white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

namespace {

class ShapeBoxWidget : public QWidget {
public:
    ShapeBoxWidget(const ShapeBoxSettings &s, QWidget *parent)
        : QWidget(parent)
        , m_background(s.background)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QColor color() const { return toQColor(m_background); }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QRegion region = e->region();
        for (QObject *child : children()) {
            const auto *w = qobject_cast<const QWidget *>(child);
            if (const auto *painter = dynamic_cast<const PaintsSurface *>(w); painter && w->isVisible() && !w->isWindow())
                region -= painter->paintedSurface().translated(w->pos());
        }
        QPainter p(this);
        for (const QRect &r : region)
            p.fillRect(r, color());
    }

private:
    ColorValue m_background;
};

class PicBoxWidget : public QWidget, public AccessibleKind {
public:
    PicBoxWidget(const PicBoxSettings &s, QWidget *parent)
        : QWidget(parent)
        , m_background(s.background)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        if (!s.picture.empty()) {
            QImage decoded = decodePng(s.picture);
            if (decoded.isNull())
                throw std::runtime_error("picture cannot be decoded");
            m_picture = blendOver(decoded, toQColor(s.background));
        }
    }

    Kind accessibleKind() const override { return Kind::PicBox; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), toQColor(m_background));
        if (m_picture.isNull())
            return;
        // The picture is fitted into the box in logical pixels, then drawn from its source straight
        // at the screen's resolution: at ratio 2 the 16 x 16 box has room for every pixel of a
        // 32 x 32 picture, at other ratios the source is scaled once to the device size.
        const qreal ratio = devicePixelRatio();
        const QRect target = fitRect(m_picture.size(), size());
        const QRect device(target.topLeft() * ratio, target.size() * ratio);
        if (device.size() != m_scaled.size() || ratio != m_scaled.devicePixelRatio()) {
            // Smooth scaling needs more than 16 bits per pixel to show; below that pixels are dropped.
            const Qt::TransformationMode mode = depth() > 16 ? Qt::SmoothTransformation : Qt::FastTransformation;
            m_scaled = device.size() == m_picture.size() ? m_picture
                                                          : m_picture.scaled(device.size(), Qt::IgnoreAspectRatio, mode);
            m_scaled.setDevicePixelRatio(ratio);
        }
        p.drawImage(QPointF(device.topLeft()) / ratio, m_scaled);
    }

private:
    ColorValue m_background;
    QImage m_picture;
    QImage m_scaled;
};

// A plain etched frame with the caption set into its top edge at the left, on the face colour.
// The style's own group box shades its inside, which would set the panel off from the surface.
//
// It takes no presses. Qt hands a press that a plain group box ignores on to its parent; where a
// sibling lies beneath the box (the grip of a small window), the press, and the moves and
// release that follow it, go to that sibling instead, and so does the pointer's shape.
class GroupBoxWidget : public QGroupBox {
public:
    // A caption colour that would not stand out from the background (a dark theme's face) gives
    // way to the theme's link colour, or else its text colour.
    GroupBoxWidget(const QString &caption, QColor captionColor, QColor background, QWidget *parent)
        : QGroupBox(caption, parent)
        , m_captionColor(readableTextColor(captionColor, background,
                                           {QApplication::palette().color(QPalette::Active, QPalette::Link),
                                            QApplication::palette().color(QPalette::Active, QPalette::WindowText)}))
        , m_background(background)
    {
        setMouseTracking(true);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        m_pressed = beneath(e->position().toPoint());
        if (!forward(m_pressed, e))
            QGroupBox::mousePressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override { mousePressEvent(e); }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (e->buttons() == Qt::NoButton) {
            QWidget *under = beneath(e->position().toPoint());
            if (under)
                setCursor(under->cursor());
            else
                unsetCursor();
        }
        if (!forward(m_pressed, e))
            QGroupBox::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        QPointer<QWidget> target = e->buttons() == Qt::NoButton ? std::exchange(m_pressed, nullptr) : m_pressed;
        if (!forward(target, e))
            QGroupBox::mouseReleaseEvent(e);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_background);
        const QFontMetrics fm(font());
        const int top = fm.height() / 2;
        const QRect frame = rect().adjusted(0, top, -2, -2);
        const QPalette &pal = QApplication::palette();
        p.setPen(pal.color(QPalette::Dark));
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        p.setPen(pal.color(QPalette::Light));
        p.drawRect(frame.adjusted(1, 1, 0, 0));
        if (title().isEmpty())
            return;
        const QRect caption(8, 0, fm.horizontalAdvance(title()) + 4, fm.height());
        p.fillRect(caption, m_background);
        p.setPen(isEnabled() ? m_captionColor : pal.color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(caption.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
    }

private:
    // The topmost visible sibling beneath the box at this point.
    QWidget *beneath(QPoint pos) const
    {
        const QPoint inParent = mapToParent(pos);
        QWidget *found = nullptr;
        for (QObject *o : parentWidget()->children()) { // back to front
            if (o == this)
                break;
            auto *w = qobject_cast<QWidget *>(o);
            if (w && !w->isHidden() && w->geometry().contains(inParent))
                found = w;
        }
        return found;
    }

    // Sends the event on to the widget, as if it had gone there; false where there is none.
    static bool forward(QWidget *target, QMouseEvent *e)
    {
        if (!target)
            return false;
        const QPointF global = e->globalPosition();
        QMouseEvent copy(e->type(), target->mapFromGlobal(global), global, e->button(), e->buttons(), e->modifiers(),
                         e->pointingDevice());
        // Qt pairs the presses of a double-click by the time of the last press it has seen.
        copy.setTimestamp(e->timestamp());
        QApplication::sendEvent(target, &copy);
        return true;
    }

    QColor m_captionColor;
    QColor m_background;
    QPointer<QWidget> m_pressed;
};

// A single-line entry that keeps at most EditBox::MaxLength UTF-16 units, as the common entry of
// a desktop does, and only whole characters: what does not fit of an insertion is dropped at the
// last boundary between grapheme clusters, so no surrogate pair or combining sequence is split.
// Qt's own limit cuts an insertion at any unit, so it is set a little above ours, far enough for
// the text to show what follows the last unit that fits.
class EditBoxWidget : public QLineEdit {
public:
    EditBoxWidget(const QString &text, QWidget *parent)
        : QLineEdit(parent)
    {
        setMaxLength(EditBox::MaxLength + Lookahead);
        setWholeText(text);
        connect(this, &QLineEdit::textChanged, this, &EditBoxWidget::keepWithinLimit);
    }

    void setWholeText(const QString &text) { setText(text.left(wholeCharactersWithin(text, 0, EditBox::MaxLength))); }

private:
    static constexpr int Lookahead = 8;

    // The longest length up to limit at which the text can be cut without splitting a
    // character, and not below from.
    static qsizetype wholeCharactersWithin(const QString &text, qsizetype from, qsizetype limit)
    {
        if (text.size() <= limit)
            return text.size();
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
        clusters.setPosition(limit);
        if (!clusters.isAtBoundary())
            clusters.toPreviousBoundary();
        return std::max(from, clusters.position());
    }

    void keepWithinLimit(const QString &now)
    {
        if (now.size() <= EditBox::MaxLength || m_trimming)
            return;
        m_trimming = true;
        // The edit is taken back and done again with only what fits, so that it stays one step
        // of the undo history, with the cursor after what was kept.
        undo();
        const QString was = text();
        const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
        const qsizetype tail = was.size() - start - selectedText().size();
        if (was.size() <= EditBox::MaxLength && tail >= 0 && now.size() - tail > start) {
            const qsizetype keep = wholeCharactersWithin(now, start, EditBox::MaxLength - tail);
            insert(now.mid(start, keep - start));
        }
        m_trimming = false;
    }

    bool m_trimming = false;
};

} // namespace

ShapeBox::ShapeBox(const ControlDef &def, Window &window, QWidget *parent)
    : Control(def, window)
{
    setWidget(new ShapeBoxWidget(std::get<ShapeBoxSettings>(def.settings), parent));
}

std::optional<QColor> surfaceColor(const QWidget *widget)
{
    if (const auto *box = dynamic_cast<const ShapeBoxWidget *>(widget))
        return box->color();
    return std::nullopt;
}

PicBox::PicBox(const ControlDef &def, Window &window, QWidget *parent)
    : Control(def, window)
{
    setWidget(new PicBoxWidget(std::get<PicBoxSettings>(def.settings), parent));
}

EditBox::EditBox(const ControlDef &def, Window &window, QWidget *parent)
    : Control(def, window)
{
    const auto &s = std::get<EditBoxSettings>(def.settings);
    auto *edit = new EditBoxWidget(QString::fromStdString(s.text), parent);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, toQColor(s.background));
    p.setColor(QPalette::Text, toQColor(s.textColor));
    // The selection is not shown while the box has no focus: Qt drops it when the focus moves
    // inside the window, and an inactive window draws it as plain text.
    p.setColor(QPalette::Inactive, QPalette::Highlight, toQColor(s.background));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, toQColor(s.textColor));
    edit->setPalette(p);
    edit->setCursorPosition(0);
    setWidget(edit);
}

std::string EditBox::text() const
{
    auto *edit = static_cast<QLineEdit *>(widget());
    return edit ? edit->text().toStdString() : std::string();
}

std::size_t EditBox::textBytes() const
{
    auto *edit = static_cast<QLineEdit *>(widget());
    if (!edit)
        return 0;
    // Encoded a stretch at a time into a small buffer, since this is asked when memory is short.
    // A stretch never ends between the two halves of a pair; a lone surrogate counts as the one
    // byte the copy gets for it, as QString::toUtf8 writes it.
    const QString text = edit->text(); // shares the data, copies nothing
    constexpr qsizetype Stretch = 256;
    char buffer[3 * Stretch];
    QStringEncoder utf8(QStringEncoder::Utf8,
                        QStringEncoder::Flag::Stateless | QStringEncoder::Flag::ConvertInvalidToNull);
    std::size_t bytes = 0;
    for (qsizetype i = 0, n = 0; i < text.size(); i += n) {
        n = std::min(Stretch, text.size() - i);
        if (i + n < text.size() && text.at(i + n - 1).isHighSurrogate())
            --n;
        bytes += std::size_t(utf8.appendToBuffer(buffer, QStringView(text).sliced(i, n)) - buffer);
    }
    return bytes;
}

void EditBox::setText(const std::string &text)
{
    if (auto *edit = static_cast<EditBoxWidget *>(widget()))
        edit->setWholeText(QString::fromStdString(text));
}

GroupBox::GroupBox(const ControlDef &def, Window &window, QWidget *parent)
    : Control(def, window)
{
    const auto &s = std::get<GroupBoxSettings>(def.settings);
    setWidget(new GroupBoxWidget(QString::fromStdString(s.caption), toQColor(s.captionColor), toQColor(s.background),
                                 parent));
}

Label::Label(const ControlDef &def, Window &window, QWidget *parent)
    : Control(def, window)
{
    const auto &s = std::get<LabelSettings>(def.settings);
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromStdString(s.text));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, toQColor(s.background));
    // A text colour that would not stand out from the background gives way to the theme's.
    pal.setColor(QPalette::WindowText,
                 readableTextColor(toQColor(s.textColor), toQColor(s.background),
                                   {QApplication::palette().color(QPalette::Active, QPalette::WindowText)}));
    label->setPalette(pal);
    setWidget(label);
}

Button::Button(const ControlDef &def, Window &window, QWidget *parent)
    : Control(def, window)
{
    const auto &s = std::get<ButtonSettings>(def.settings);
    // An ordinary push button outside a dialog: Enter never presses it.
    auto *button = new QPushButton(QString::fromStdString(s.caption), parent);
    QObject::connect(button, &QPushButton::clicked, button, [this] { fire(Event::Clicked); });
    setWidget(button);
}

} // namespace kit
