#include "enter_press.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace blankwhisper {

namespace {

/// QPushButton takes Enter only as an auto-default button, and an auto-default button turns into
/// the default button while it has the focus; this filter clicks the button and leaves both off.
class EnterPress : public QObject {
public:
    explicit EnterPress(QPushButton& button) : QObject(&button), m_button(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_button || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<const QKeyEvent&>(*event).key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_button.click();
        return true;
    }

private:
    QPushButton& m_button;
};

} // namespace

void PressOnEnterWhenFocused(QPushButton& button)
{
    button.installEventFilter(new EnterPress(button));
}

} // namespace blankwhisper
