/*
 * Turns Qt's modifier flags into the sum of ShiftFlag, CtrlFlag and AltFlag, so Shift with Alt
 * gives 5.
 */
#include "shift_state.h"

namespace blankwhisper {

int ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        shift |= ShiftFlag;
    if (modifiers.testFlag(Qt::ControlModifier))
        shift |= CtrlFlag;
    if (modifiers.testFlag(Qt::AltModifier))
        shift |= AltFlag;
    return shift;
}

} // namespace blankwhisper
