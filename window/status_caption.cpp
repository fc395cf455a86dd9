#include "status_caption.h"

#include "codec/system_texts.h"
#include "window/qt_text.h"

#include <cmath>

namespace blankwhisper {

namespace {

std::int64_t HundredthsOf(float seconds)
{
    return std::llround(static_cast<double>(seconds) * 100.0);
}

} // namespace

QString LengthCaption(qsizetype byteLength)
{
    return ToQString(texts::ProductName) + ToQString(texts::LengthPiece) + QString::number(byteLength);
}

QString ProgressCaption(const EncryptProgress& report)
{
    QString caption = ToQString(texts::ProductName);
    switch (report.phase) {
    case EncryptPhase::Encrypting:
        caption += ToQString(texts::EncryptingPiece) + QString::number(report.progress)
            + ToQString(texts::PercentPiece) + ToQString(texts::ProgressLengthPiece);
        break;
    case EncryptPhase::Outputting:
        caption += ToQString(texts::OutputtingPiece) + QString::number(report.progress)
            + ToQString(texts::OutputtingLengthPiece);
        break;
    case EncryptPhase::Finished:
        caption += ToQString(texts::FinishedPiece) + ToQString(texts::ProgressLengthPiece);
        break;
    }
    return caption + QString::number(report.byteLength) + ToQString(texts::TimePiece)
        + ElapsedSecondsText(report.elapsedSeconds) + ToQString(texts::SecondsPiece);
}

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
