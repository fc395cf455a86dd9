#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

namespace blankwhisper {

/// A button that shows a picture instead of a caption: its face takes its own colour and the
/// picture sits centred on it, unscaled, clipped where it is larger than the button.
class PictureButton : public QPushButton {
    Q_OBJECT

public:
    PictureButton(QColor face, QPixmap picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_face;
    QPixmap m_picture;
};

} // namespace blankwhisper
