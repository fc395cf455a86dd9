#pragma once

#include <QString>
#include <QStringView>

namespace blankwhisper {

/// The e-mail body around the Output text: the two introductory lines, the download address,
/// the start marker, the text itself and the end marker, joined by CR LF, with no line break
/// after the end marker.
QString BuildEmailMessage(QStringView outputText);

} // namespace blankwhisper
