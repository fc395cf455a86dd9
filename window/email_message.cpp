#include "email_message.h"

#include "codec/system_texts.h"
#include "codec/text_template.h"
#include "window/qt_text.h"

#include <string_view>

namespace blankwhisper {

QString BuildEmailMessage(QStringView outputText)
{
    const std::u16string_view output(outputText.utf16(), static_cast<std::size_t>(outputText.size()));
    return ToQString(
        FillTemplate(texts::EmailMessageText, {{u"downloadPage", texts::DownloadPageAddress}, {u"output", output}}));
}

} // namespace blankwhisper
