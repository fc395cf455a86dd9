/*
 * Builds both window fonts on one face, with IPAGothic registered as its substitute before the
 * first font asks for it.
 */
#include "window_fonts.h"

namespace blankwhisper {

namespace {

QString JapaneseGothicFace()
{
    // The function-local static runs the lambda once, so the substitution is inserted only on the
    // first call.
    static const QString face = [] {
        const QString name = QString::fromUtf16(u"ＭＳ ゴシック");
        QFont::insertSubstitution(name, QStringLiteral("IPAGothic"));
        return name;
    }();
    return face;
}

} // namespace

QFont ControlFont()
{
    QFont font(JapaneseGothicFace());
    font.setPointSizeF(9);
    return font;
}

QFont LabelFont()
{
    QFont font(JapaneseGothicFace());
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

} // namespace blankwhisper
