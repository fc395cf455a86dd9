/*
 * Tests Decrypt from two sides: a table of encoded texts and key phrases, and a child process with
 * too little memory for the decoded text. Each table row gives either the message Decrypt must
 * return or nothing, in which case Decrypt must fail with the wrong-key text. Most inputs come
 * from EncodedTextOf. Line writes one encoded line by hand from its digit fields, Replaced breaks
 * the CR LF line ends, and EmailMessage wraps a text in the e-mail template. The memory case
 * reaches Decrypt only through EXPECT_EXIT, which reads the child's exit code and stderr.
 */
#include "codec/decrypt.h"
#include "codec/key_phrase.h"
#include "codec/system_texts.h"
#include "codec/text_template.h"
#include "tests/codec/address_space_limit.h"
#include "tests/codec/reference_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace blankwhisper {
namespace {

// Ten characters: the cases show that from ten characters on a trailing space is part of the key
// phrase, so this key is used exactly as written.
const std::u16string Key = u"secret    ";

/// CR LF, then fields of spaces of the given lengths joined by TABs.
std::u16string Line(std::initializer_list<std::size_t> fieldLengths)
{
    // Every line starts with CR LF because, as the cases show, only that pair breaks a line. Each
    // field's length is one hex digit, so Line({4, 1}) is CR LF, four spaces, a TAB and a space,
    // which reads as 0x41, the letter A.
    std::u16string line = u"\r\n";
    // A TAB goes only between fields. So Line({}) is CR LF alone, and Line({0, 16}) is CR LF, a
    // TAB and sixteen spaces.
    bool first = true;
    for (const std::size_t length : fieldLengths) {
        if (!first)
            line += u'\t';
        line.append(length, u' ');
        first = false;
    }
    return line;
}

std::u16string Replaced(std::u16string text, std::u16string_view from, std::u16string_view to)
{
    // The next search starts after the inserted text, so a replacement that contains `from` is
    // never matched again. For example, "\r\n\r\n" with "\r\n" replaced by "\n" becomes "\n\n" in
    // two steps.
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::u16string EmailMessage(std::u16string_view outputText)
{
    // The lines the template puts around the output are decoded too; the cases show that they add
    // characters to the message.
    return FillTemplate(texts::EmailMessageText, {{u"downloadPage", texts::DownloadPageAddress}, {u"output", outputText}});
}

struct ReadingCase {
    const char* name;
    std::u16string encodedText;
    std::u16string keyPhrase;
    // Nothing here means Decrypt must fail and give the wrong-key text.
    std::optional<std::u16string> message; ///< nothing when Decrypt must fail
};

std::vector<ReadingCase> ReadingCases()
{
    // "Hi" followed by the key, so decrypting with Key gives back "Hi".
    const std::u16string hi = EncodedTextOf(u"Hi" + Key);
    return {
        {"message and key phrase", hi, Key, u"Hi"},
        {"key phrase alone gives an empty message", EncodedTextOf(Key), Key, u""},
        {"empty text has no line", u"", Key, std::nullopt},
        {"lost leading CR LF", hi.substr(2), Key, u"Hi"},
        {"space before the first CR LF adds code 1", u" " + hi, Key, u"\x01Hi"},
        {"text line of 44 characters adds a comma", u"This message is encrypted by 'Blankwhisper'." + hi, Key, u",Hi"},
        {"letters count like spaces", EncodedTextOf(u"x") + u"\r\n\tabcd\te" + EncodedTextOf(u"y" + Key), Key, u"xAy"},
        {"letter before the first TAB gives digit string 11", u"\r\nz\t " + EncodedTextOf(Key), Key, u"\x11"},
        {"TAB and one space give digit string 01", u"\r\n\t " + EncodedTextOf(Key), Key, u"\x01"},
        {"16 spaces give digit string 010", Line({0, 16}) + EncodedTextOf(Key), Key, u"\x10"},
        // A line of one TAB is that of code 0, which Encrypt never writes: texts made elsewhere
        // that hold it still decrypt.
        {"empty lines and lines of TABs add nothing",
         EncodedTextOf(u"a") + u"\r\n" + u"\r\n\t" + u"\r\n\t\t\t" + EncodedTextOf(u"b" + Key) + u"\r\n", Key,
         u"ab"},
        {"line of a million TABs adds nothing", u"\r\n" + std::u16string(1'000'000, u'\t') + hi, Key, u"Hi"},
        {"lone CR and LF count as field characters", u"\r\n\t\r\r\r\r\t\n" + EncodedTextOf(Key), Key, u"A"},
        {"CR ahead of CR LF belongs to its line", Line({0, 4}) + u"\t\r" + EncodedTextOf(Key), Key, u"A"},
        {"LF alone breaks no line", Replaced(hi, u"\r\n", u"\n"), Key, std::nullopt},
        {"CR alone breaks no line", Replaced(hi, u"\r\n", u"\r"), Key, std::nullopt},
        {"e-mail message: the end marker adds a plus sign", EmailMessage(hi), Key, std::nullopt},
        // The lines ahead of the encoded text add ",-)+", the end marker one more "+".
        {"e-mail message read with a key phrase of plus signs", EmailMessage(EncodedTextOf(u"++++++++++")), u"++++++++++",
         u",-)++"},
        {"decoded text shorter than the key phrase", EncodedTextOf(Key.substr(2)), Key, std::nullopt},
        {"key phrase differs in case", EncodedTextOf(u"Hi" + PadKeyPhrase(u"Secret")), Key, std::nullopt},
        {"short key phrases padded alike", EncodedTextOf(u"Hi" + PadKeyPhrase(u"secret")), PadKeyPhrase(u"secret  "), u"Hi"},
        {"from 10 characters on a trailing space counts", EncodedTextOf(u"Hi0123456789"), u"0123456789 ", std::nullopt},
        {"from 10 characters on a missing trailing space counts", EncodedTextOf(u"Hi0123456789 "), u"0123456789",
         std::nullopt},
        {"key phrase that ends the one used for encryption", EncodedTextOf(u"Hi my long key phrase"), u"long key phrase",
         u"Hi my "},
        {"double-byte code", Line({0, 8, 2, 10, 0}) + EncodedTextOf(Key), Key, u"\u3042"},
        {"double-byte code without leading zero", Line({8, 2, 10, 0}) + EncodedTextOf(Key), Key, u"\u3042"},
        {"leading zero digits are harmless", Line({0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1}) + EncodedTextOf(Key), Key, u"A"},
        // Wrapped to 32 or 64 bits, each of these would read as 0x41, the letter A.
        {"nine significant digits overflow", Line({1, 0, 0, 0, 0, 0, 0, 4, 1}) + EncodedTextOf(Key), Key, std::nullopt},
        {"overflow through a field of two digits", Line({1, 0, 0, 0, 0, 0, 0, 0x41}) + EncodedTextOf(Key), Key,
         std::nullopt},
        {"overflow of 64 bits", Line({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1}) + EncodedTextOf(Key), Key,
         std::nullopt},
        {"largest 32-bit value has no character", Line({7, 15, 15, 15, 15, 15, 15, 15}) + EncodedTextOf(Key), Key,
         std::nullopt},
        {"0x80000000 does not fit", Line({8, 0, 0, 0, 0, 0, 0, 0}) + EncodedTextOf(Key), Key, std::nullopt},
        {"byte 0x80 that only Windows maps", Line({0, 8, 0}) + EncodedTextOf(Key), Key, u"\u0080"},
        {"byte 0xFF that only Windows maps", Line({0, 15, 15}) + EncodedTextOf(Key), Key, u"\uF8F3"},
        {"lone lead byte 0x81", Line({8, 1}) + EncodedTextOf(Key), Key, std::nullopt},
        {"invalid trail byte 0x817F", Line({8, 1, 7, 15}) + EncodedTextOf(Key), Key, std::nullopt},
        {"value above 0xFFFF", Line({1, 0, 0, 0, 0}) + EncodedTextOf(Key), Key, std::nullopt},
        {"failure after many good lines", EncodedTextOf(std::u16string(10'000, u'a')) + Line({8, 1}) + EncodedTextOf(Key), Key,
         std::nullopt},
    };
}

TEST(DecryptTest, ReadsAnyTextLineByLineAndChecksTheKeyPhrase)
{
    // SCOPED_TRACE puts the row's name on any failure, because the rows share one test and have no
    // names of their own.
    for (const ReadingCase& row : ReadingCases()) {
        SCOPED_TRACE(row.name);
        const CodecOutcome outcome = Decrypt(row.encodedText, row.keyPhrase);
        EXPECT_EQ(outcome.failed, !row.message.has_value());
        // When the row expects failure, value_or makes the expected text the wrong-key text
        // itself, so the failure must also say so.
        EXPECT_EQ(outcome.text, row.message.value_or(std::u16string(texts::WrongKeyText)));
    }
}

/// Runs Decrypt in a process that may map only a little more memory than it holds, too little for
/// the decoded text; writes the result to stderr and exits with 0 when it failed.
[[noreturn]] void DecryptWithTooLittleMemory(std::u16string_view encodedText)
{
    // 1 MiB of headroom is less than the roughly 2 MB the million decoded UTF-16 characters need,
    // so the allocation for them fails.
    LimitAddressSpaceToCurrentPlus(std::size_t{1} << 20);
    const auto outcome = Decrypt(encodedText, Key);
    // Each char16_t is narrowed to a char. The wrong-key text matched by the death test is plain
    // ASCII, so it survives the narrowing.
    std::cerr << std::string(outcome.text.begin(), outcome.text.end()) << std::endl;
    // _Exit ends the child at once, without destructors or atexit handlers; the exit code alone
    // reports whether Decrypt failed.
    std::_Exit(outcome.failed ? 0 : 1);
}

TEST(DecryptMemoryTest, TooLittleMemoryForTheDecodedTextGivesTheWrongKeyText)
{
    // Under AddressSanitizer the reserved address space already lies far above any such limit.
    if (!AddressSpaceCanBeLimited)
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    // A fresh process: no memory freed by earlier tests stays mapped to spare it the limit.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A million characters decoded: 2 MB, where the process may take 1 MB more.
    const std::u16string encodedText = EncodedTextOf(std::u16string(1000000, u'A') + Key);
    // The regex requires stderr to be exactly the wrong-key text and one newline, so a crash or
    // any other text fails the test.
    EXPECT_EXIT(DecryptWithTooLittleMemory(encodedText), ::testing::ExitedWithCode(0),
                "^The key is wrong! Or the message is corrupted\\.\n$");
}

} // namespace
} // namespace blankwhisper
