#include "email_message.h"

#include "codec/system_texts.h"

#include <array>
#include <string_view>

namespace blankwhisper {

QString BuildEmailMessage(QStringView outputText)
{
    constexpr QStringView lineBreak = u"\r\n";
    const std::array<std::u16string_view, 4> linesAhead = {
        texts::EmailIntroLine, texts::EmailDownloadLine, texts::DownloadPageAddress, texts::StartMarker};

    QString message;
    message.reserve(outputText.size() + 6 * 64);
    for (std::u16string_view line : linesAhead) {
        message += QStringView(line.data(), static_cast<qsizetype>(line.size()));
        message += lineBreak;
    }
    message += outputText;
    message += lineBreak;
    message += QStringView(texts::EndMarker.data(), static_cast<qsizetype>(texts::EndMarker.size()));
    return message;
}

} // namespace blankwhisper
