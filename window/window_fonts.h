#pragma once

// The window's fonts. Both ask for the Japanese Gothic face "ＭＳ ゴシック"; where it is missing,
// IPAGothic stands in.

#include <QFont>

namespace blankwhisper {

/// Boxes and buttons: 9 point, regular.
QFont ControlFont();

/// Labels: 9.75 point, bold.
QFont LabelFont();

} // namespace blankwhisper
