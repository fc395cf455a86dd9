#pragma once

#include <QString>
#include <QStringView>

namespace blankwhisper {

/// The e-mail body around the Output text, which goes in unchanged, whatever it holds.
QString BuildEmailMessage(QStringView outputText);

} // namespace blankwhisper
