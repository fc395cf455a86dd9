/*
 * Builds the window title texts by filling the codec's templates with decimal figures: the length
 * form from a byte count, and the progress form from a report whose phase picks the template.
 * Elapsed seconds are rounded to hundredths in one place, which ShownPartOf also uses, so equal
 * shown parts give equal titles.
 */
#include "status_caption.h"

#include "codec/system_texts.h"
#include "codec/text_template.h"
#include "window/qt_text.h"

#include <cmath>

namespace blankwhisper {

namespace {

// Rounds to the nearest hundredth, halves away from zero: 1.234 seconds give 123.
std::int64_t HundredthsOf(float seconds)
{
    return std::llround(static_cast<double>(seconds) * 100.0);
}

std::u16string Decimal(qint64 value)
{
    return ToU16String(QString::number(value));
}

// Finished, and any value outside the three named phases, falls through to the finished title.
std::u16string_view TitleOf(EncryptPhase phase)
{
    switch (phase) {
    case EncryptPhase::Encrypting:
        return texts::EncryptingTitle;
    case EncryptPhase::Outputting:
        return texts::OutputtingTitle;
    case EncryptPhase::Finished:
        break;
    }
    return texts::FinishedTitle;
}

} // namespace

QString LengthCaption(qsizetype byteLength)
{
    const std::u16string length = Decimal(byteLength);
    return ToQString(FillTemplate(texts::LengthTitle, {{u"length", length}}));
}

QString ProgressCaption(const EncryptProgress& report)
{
    const std::u16string progress = Decimal(report.progress);
    const std::u16string length = Decimal(report.byteLength);
    const std::u16string seconds = ToU16String(ElapsedSecondsText(report.elapsedSeconds));
    return ToQString(
        FillTemplate(TitleOf(report.phase), {{u"progress", progress}, {u"length", length}, {u"seconds", seconds}}));
}

// Trailing zeros of the fraction are dropped: 123 hundredths give 1.23, 150 give 1.5 and 1200 give
// 12, while 105 keep the zero-padded two digits and give 1.05.
QString ElapsedSecondsText(float seconds)
{
    const std::int64_t hundredths = HundredthsOf(seconds);
    const QString whole = QString::number(hundredths / 100);
    const std::int64_t fraction = hundredths % 100;
    if (fraction == 0)
        return whole;
    if (fraction % 10 == 0)
        return whole + u'.' + QString::number(fraction / 10);
    return whole + u'.' + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
}

ShownProgress ShownPartOf(const EncryptProgress& report)
{
    // The Finished form always shows 100, whatever the report's figure.
    const int progress = report.phase == EncryptPhase::Finished ? 100 : report.progress;
    return {report.phase, progress, report.byteLength, HundredthsOf(report.elapsedSeconds)};
}

} // namespace blankwhisper
