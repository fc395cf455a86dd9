/*
 * Fills the e-mail template: its downloadPage hole takes the download page address, its output
 * hole the Output text.
 */
#include "email_message.h"

#include "codec/system_texts.h"
#include "codec/text_template.h"
#include "window/qt_text.h"

namespace blankwhisper {

QString BuildEmailMessage(QStringView outputText)
{
    return ToQString(FillTemplate(texts::EmailMessageText,
                                  {{u"downloadPage", texts::DownloadPageAddress}, {u"output", ToU16View(outputText)}}));
}

} // namespace blankwhisper
