// The dialogs' look as one proxy style over Fusion: what look.h describes, painted with QPainter. A proxy
// style rather than painting classes of our own, so that the controls stay Qt's own check boxes, radio
// buttons, push buttons and frames, with their keyboard, their accessibility (roles, states, names) and
// everything the dialog code casts them to; only their drawing changes, in this one place.
#include "platform/qt/look_style.h"

#include "platform/common/look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace platform {

namespace look = common::look;

namespace {

// The dynamic property that carries a button's picture from setButtonPicture to drawButtonLabel,
// as the integer value of a look::ButtonPicture. On a button that never got one, property() gives
// an invalid QVariant, which toInt() reads as 0.
constexpr const char *pictureProperty = "varnholtPicture";

QColor qColour(look::Colour c) { return QColor(c.red, c.green, c.blue); }
// Boxes are exchanged as origin and size, not through QRect's right() and bottom(), which lie one
// less than x + width and y + height.
look::Box box(const QRect &r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect qRect(look::Box b) { return QRect(b.x, b.y, b.width, b.height); }
QPointF qPoint(look::Point p) { return QPointF(p.x, p.y); }

// Fills the boxes in the order of the list, so a later stroke covers an earlier one where they
// overlap. fillRect needs neither pen nor brush and leaves both as they were.
void paint(QPainter *painter, const std::vector<look::Stroke> &strokes)
{
    for (const look::Stroke &stroke : strokes)
        painter->fillRect(qRect(stroke.box), qColour(stroke.colour));
}

QPolygonF polygon(const std::vector<look::Point> &points)
{
    QPolygonF result;
    for (const look::Point &p : points)
        result << qPoint(p);
    return result;
}

// An open line: the last point is not joined to the first. The painter keeps this pen and an empty
// brush afterwards, so a caller that fills next has to set both again. The round caps reach half
// the width beyond the end points.
void polyline(QPainter *painter, const std::vector<look::Point> &points, const QColor &colour, double width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(polygon(points));
}

// The square a mark of the text's height takes, centred on the indicator's rectangle.
QRect markSquare(const QRect &indicator)
{
    const int side = std::min(indicator.width(), indicator.height());
    // An odd remainder is rounded down: an indicator 14 wide and 17 high gives a side of 14, one
    // row free above the square and two below.
    return QRect(indicator.x() + (indicator.width() - side) / 2, indicator.y() + (indicator.height() - side) / 2, side, side);
}

// Each override handles the elements of the look it knows and passes the rest to QProxyStyle,
// which asks Fusion. Sizes come from pixelMetric and subElementRect, so a change to what is drawn
// may need one there too.
class LookStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the Fusion style handed to it.
    LookStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: {
            // The mark's size follows the font of the control it belongs to, so it grows with the
            // label when a dialog changes its font. Without a widget the application's font stands
            // in.
            const QFont font = widget ? widget->font() : QApplication::font();
            return look::markSide(QFontMetrics(font).height());
        }
        case PM_DefaultFrameWidth:
            return 2;
        // The same pixel by which drawControl moves a pressed button's label. That code does not
        // read this metric, so the two have to be changed together.
        case PM_ButtonShiftHorizontal:
        case PM_ButtonShiftVertical:
            return 1;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        // The label and the focus rectangle share one box. It is asked for as if the button were
        // up; drawControl does the shift for a pressed one itself.
        if (element == SE_PushButtonContents || element == SE_PushButtonFocusRect) {
            const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
            const bool isDefault = button && (button->features & QStyleOptionButton::DefaultButton);
            return qRect(look::buttonContentBox(box(option->rect), isDefault, false));
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // Pairs with the restore at the end, so the cases leave by break and not by return;
        // otherwise pens, brushes and hints would leak into the next element drawn.
        painter->save();
        const bool enabled = option->state & State_Enabled;
        switch (element) {
        case PE_IndicatorCheckBox: {
            const QRect square = markSquare(option->rect);
            paint(painter, look::checkBoxStrokes(box(square)));
            if (option->state & (State_On | State_NoChange)) {
                // Switched on only after the square's strokes, for the slanted lines of the mark.
                painter->setRenderHint(QPainter::Antialiasing);
                // The third state shows the same mark as a checked box, but in the shadow colour,
                // which a disabled box uses as well.
                const QColor colour = qColour(!enabled || (option->state & State_NoChange) ? look::shadow : look::text);
                // A sixth of the side, but at least 1.5: a side of 12 gives a width of 2, and
                // below 9 the minimum applies.
                polyline(painter, look::checkMarkPath(box(square)), colour, std::max(1.5, square.width() / 6.0));
            }
            break;
        }
        case PE_IndicatorRadioButton: {
            const QRect square = markSquare(option->rect);
            // Its edges' pens inside the square, so that nothing of the diamond falls outside the control.
            const double edge = std::max(1.0, square.width() / 10.0);
            // Half of the pen lies outside the line it follows, rounded up here to whole pixels: a
            // side of 14 gives an edge of 1.4 and an inset of 1, a side of 30 an edge of 3 and an
            // inset of 2.
            const int inset = int(std::ceil(edge / 2));
            const std::vector<look::Point> corners =
                look::radioDiamond(box(square.adjusted(inset, inset, -inset, -inset)));   // top, right, bottom, left
            painter->setRenderHint(QPainter::Antialiasing);
            // The face is filled first without an outline; the two edge lines then go over its
            // border.
            painter->setPen(Qt::NoPen);
            painter->setBrush(qColour(look::fieldFace));
            painter->drawPolygon(polygon(corners));
            // Left, top, right: the two upper edges in shadow. The two lower ones follow in
            // highlight and cover the ends at the shared left and right corners, which makes the
            // diamond look sunken.
            polyline(painter, {corners[3], corners[0], corners[1]}, qColour(look::shadow), edge);
            polyline(painter, {corners[1], corners[2], corners[3]}, qColour(look::highlight), edge);
            if (option->state & State_On) {
                // Set again because polyline left its own pen and no brush.
                painter->setPen(Qt::NoPen);
                painter->setBrush(qColour(enabled ? look::text : look::shadow));
                painter->drawPolygon(polygon(look::radioDot(box(square.adjusted(inset, inset, -inset, -inset)))));
            }
            break;
        }
        case PE_FrameFocusRect: {
            // Every other pixel in the text's colour.
            QPen pen(qColour(look::text), 0);
            // Dash lengths count in pen widths. The pen's width of 0 makes it cosmetic, one device
            // pixel at any scale of the painter.
            pen.setDashPattern({1.0, 1.0});
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // One pixel inside the control: at a fractional scale its outermost pixels may fall between
            // two of the screen's and be left out.
            QRect mark = option->rect;
            if (widget)
                mark = mark.intersected(widget->rect().adjusted(1, 1, -1, -1));
            // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's
            // width and height: for a mark of 40 by 20, 39 by 19 is passed.
            painter->drawRect(mark.adjusted(0, 0, -1, -1));
            break;
        }
        case PE_PanelButtonCommand: {
            const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
            const bool isDefault = button && (button->features & QStyleOptionButton::DefaultButton);
            // A button that is switched on is drawn pressed, like one held down.
            paint(painter, look::buttonStrokes(box(option->rect), isDefault, option->state & (State_Sunken | State_On)));
            break;
        }
        case PE_PanelLineEdit:
            // The system's edit: a white field in a recessed border.
            paint(painter, look::checkBoxStrokes(box(option->rect)));
            break;
        case PE_FrameLineEdit:
            break;   // drawn with the panel
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
        painter->restore();
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // A case that has drawn its element returns. An option of another type than expected
        // breaks out instead and is left to the base style.
        switch (element) {
        case CE_ShapedFrame:
            if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
                if (frame->frameShape == QFrame::HLine || frame->frameShape == QFrame::VLine)
                    paint(painter, look::lineStrokes(box(option->rect), frame->frameShape == QFrame::VLine));
                else if (frame->frameShape != QFrame::NoFrame)
                    paint(painter, look::frameStrokes(box(option->rect)));
                // Also reached for NoFrame, where nothing is painted and the base style is not
                // asked either.
                return;
            }
            break;
        case CE_PushButton:
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
                // The face goes first, since the label is painted over it.
                drawPrimitive(PE_PanelButtonCommand, option, painter, widget);
                // A copy, because the caller's option is const and the label needs a rectangle of
                // its own.
                QStyleOptionButton label = *button;
                label.rect = subElementRect(SE_PushButtonContents, option, widget);
                if (button->state & (State_Sunken | State_On))
                    label.rect.translate(1, 1);
                drawControl(CE_PushButtonLabel, &label, painter, widget);
                return;
            }
            break;
        case CE_PushButtonLabel:
            // The rectangle is taken as the content box already; narrowing it here would do so
            // twice for labels coming from CE_PushButton.
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
                drawButtonLabel(*button, painter, widget);
                return;
            }
            break;
        default:
            break;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // Every text of the controls comes here (a static text, a check box's and a radio button's label, a
    // push button's): a disabled one in the disabled grey, embossed by the highlight one pixel down-right,
    // as the control library draws it.
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole) const override
    {
        if (enabled || text.isEmpty()) {
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
            return;
        }
        // The highlight goes first so that the grey text lies on top of it. The palette and the
        // text role passed in play no part for a disabled text.
        painter->save();
        painter->setPen(qColour(look::highlight));
        painter->drawText(rect.translated(1, 1), flags, text);
        painter->setPen(qColour(look::disabledText));
        painter->drawText(rect, flags, text);
        painter->restore();
    }

private:
    // The picture above the text where the face is tall enough for both, else on the text's left; the
    // focus mark around the text.
    void drawButtonLabel(const QStyleOptionButton &option, QPainter *painter, const QWidget *widget) const
    {
        const QRect content = option.rect;
        const QFontMetrics metrics(option.fontMetrics);
        const int textWidth = metrics.horizontalAdvance(option.text, Qt::TextShowMnemonic);
        const look::ButtonPicture picture =
            widget ? static_cast<look::ButtonPicture>(widget->property(pictureProperty).toInt()) : look::ButtonPicture::None;
        // Centred both ways, which is final for a button without a picture. With one, only the top
        // or only the left is moved below.
        QRect textBox(content.x() + (content.width() - textWidth) / 2, content.y() + (content.height() - metrics.height()) / 2,
                      textWidth, metrics.height());
        if (picture != look::ButtonPicture::None) {
            // One row is held back from the height left over. With a text height of 15, a content
            // height of 30 gives a side of 14, at least two thirds of 15, so the picture goes
            // above; a height of 22 leaves only 6, so it goes to the left.
            int side = std::min(metrics.height(), content.height() - metrics.height() - 1);
            QRect square;
            if (side >= metrics.height() * 2 / 3) {
                // Picture and text are centred as one block, the text starting directly under the
                // picture.
                const int top = content.y() + (content.height() - side - metrics.height()) / 2;
                square = QRect(content.x() + (content.width() - side) / 2, top, side, side);
                textBox.moveTop(top + side);
            } else {
                side = std::min(metrics.ascent(), content.height());
                const int gap = std::max(2, side / 4);
                // Picture, gap and text are centred as one row. A side of 12 gives a gap of 3;
                // with a text width of 40 in a content width of 75, the picture starts at 10 and
                // the text at 25.
                const int left = content.x() + (content.width() - side - gap - textWidth) / 2;
                square = QRect(left, content.y() + (content.height() - side) / 2, side, side);
                textBox.moveLeft(left + side + gap);
            }
            // Keeps the antialiasing and the picture's pen away from the text and the focus mark
            // that follow.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const QColor colour = qColour(option.state & State_Enabled ? look::pictureColour(picture) : look::shadow);
            for (const std::vector<look::Point> &path : look::picturePaths(picture, box(square)))
                polyline(painter, path, colour, look::pictureStroke(box(square)));
            painter->restore();
        }
        // Goes through the override above, so a disabled button's label is embossed like other
        // disabled texts.
        drawItemText(painter, textBox, Qt::AlignCenter | Qt::TextShowMnemonic, option.palette,
                     option.state & State_Enabled, option.text, QPalette::ButtonText);
        if (option.state & State_HasFocus) {
            // Around the text and its picture, inside the face.
            QStyleOptionFocusRect focus;
            // Takes over only the part common to all style options, such as the state and the
            // palette; the rectangle is replaced next.
            focus.QStyleOption::operator=(option);
            focus.rect = content.adjusted(1, 1, -1, -1);
            drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }
};

} // namespace

QStyle *dialogStyle()
{
    // Made by the first call and handed out by each later one. The initialiser does not run again,
    // so the pointer is good only while the application it was made under exists.
    static QStyle *style = [] {
        auto *made = new LookStyle;
        made->setParent(qApp);   // goes with the application
        return made;
    }();
    return style;
}

QPalette dialogPalette()
{
    static const QPalette made = [] {
        // Starts from the base style's palette, so the roles not set below, such as the
        // selection's colours, keep its values.
        QPalette palette = dialogStyle()->standardPalette();
        const QColor faceColour = qColour(look::face);
        // Set group by group because the texts differ: the disabled group takes the disabled grey,
        // while the other roles are the same in all three.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const bool disabled = group == QPalette::Disabled;
            const QColor textColour = qColour(disabled ? look::disabledText : look::text);
            palette.setColor(group, QPalette::Window, faceColour);
            palette.setColor(group, QPalette::Button, faceColour);
            palette.setColor(group, QPalette::WindowText, textColour);
            palette.setColor(group, QPalette::ButtonText, textColour);
            palette.setColor(group, QPalette::Text, textColour);
            palette.setColor(group, QPalette::Base, qColour(look::fieldFace));
            palette.setColor(group, QPalette::Light, qColour(look::highlight));
            palette.setColor(group, QPalette::Midlight, faceColour);
            palette.setColor(group, QPalette::Mid, qColour(look::shadow));
            palette.setColor(group, QPalette::Dark, qColour(look::shadow));
            palette.setColor(group, QPalette::Shadow, qColour(look::outline));
        }
        return palette;
    }();
    return made;   // made once: every dialog is drawn in it
}

// Stored as an int because drawButtonLabel reads it with toInt() and casts it back. No repaint is
// requested here, so a button already on screen shows the picture when it is next painted.
void setButtonPicture(QWidget *button, int id)
{
    button->setProperty(pictureProperty, static_cast<int>(look::standardPicture(id)));
}

} // namespace platform
