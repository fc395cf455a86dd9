/*
 * Sets QT_NO_GLIB, which Qt reads as its application object starts.
 */
#include "event_dispatcher.h"

#include <QByteArray>
#include <QtGlobal>

namespace blankwhisper {

void ChooseEventDispatcher()
{
    qputenv("QT_NO_GLIB", QByteArrayLiteral("1"));
}

} // namespace blankwhisper
