/*
 * Paints the button by hand: the face colour, the picture centred and shifted one pixel while
 * pressed, a one-pixel shaded frame sunken while down, and a dotted focus rectangle.
 */
#include "picture_button.h"

#include <QPainter>
#include <qdrawutil.h>

namespace blankwhisper {

PictureButton::PictureButton(QColor face, QPixmap picture, QWidget* parent)
    : QPushButton(parent), m_face(face), m_picture(std::move(picture))
{
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_face);

    // Device-independent size, so a high-resolution picture is centred by the size it is drawn at.
    const QSize pictureSize = m_picture.deviceIndependentSize().toSize();
    QPoint topLeft((width() - pictureSize.width()) / 2, (height() - pictureSize.height()) / 2);
    if (isDown())
        topLeft += QPoint(1, 1);
    painter.drawPixmap(topLeft, m_picture);

    qDrawShadePanel(&painter, rect(), palette(), isDown(), 1);

    if (hasFocus()) {
        // Dotted, in the colour that stands out on the face.
        QPen pen(m_face.lightness() < 128 ? Qt::white : Qt::black);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

} // namespace blankwhisper
