#pragma once

// Characters of Windows code page 932 and their codes, written out literally so that the tests
// hold the codec against a table of their own and never against the codec's functions. The
// values were drafted with Python's cp932 codec, whose choice among the codes of a character that
// stands twice differs from Windows', and set to Windows' choice by the rule below. A code is
// lead byte * 256 + trail byte, or the single byte.

#include <cstdint>

namespace blankwhisper::cp932 {

struct Entry {
    char16_t character;
    std::uint16_t code;
};

/// Characters that go to their code and come back from it.
inline constexpr Entry BothWays[] = {
    // C0 controls but NUL (see Refused), and DEL
    {u'\u0001', 0x01}, {u'\u0002', 0x02}, {u'\u0003', 0x03}, {u'\u0004', 0x04}, {u'\u0005', 0x05},
    {u'\u0006', 0x06}, {u'\u0007', 0x07}, {u'\u0008', 0x08}, {u'\u0009', 0x09}, {u'\u000A', 0x0A}, {u'\u000B', 0x0B},
    {u'\u000C', 0x0C}, {u'\u000D', 0x0D}, {u'\u000E', 0x0E}, {u'\u000F', 0x0F}, {u'\u0010', 0x10}, {u'\u0011', 0x11},
    {u'\u0012', 0x12}, {u'\u0013', 0x13}, {u'\u0014', 0x14}, {u'\u0015', 0x15}, {u'\u0016', 0x16}, {u'\u0017', 0x17},
    {u'\u0018', 0x18}, {u'\u0019', 0x19}, {u'\u001A', 0x1A}, {u'\u001B', 0x1B}, {u'\u001C', 0x1C}, {u'\u001D', 0x1D},
    {u'\u001E', 0x1E}, {u'\u001F', 0x1F}, {u'\u007F', 0x7F},
    // Printable ASCII; 0x5C and 0x7E are the backslash and the tilde, as in ASCII
    {u'\u0020', 0x20}, {u'!', 0x21}, {u'"', 0x22}, {u'\'', 0x27}, {u'0', 0x30}, {u'9', 0x39},
    {u'@', 0x40}, {u'A', 0x41}, {u'Z', 0x5A}, {u'\\', 0x5C}, {u'_', 0x5F}, {u'`', 0x60},
    {u'a', 0x61}, {u'z', 0x7A}, {u'~', 0x7E},
    // Half-width katakana
    {u'｡', 0xA1}, {u'･', 0xA5}, {u'ｩ', 0xA9}, {u'ｭ', 0xAD}, {u'ｱ', 0xB1}, {u'ｵ', 0xB5},
    {u'ｹ', 0xB9}, {u'ｽ', 0xBD}, {u'ﾁ', 0xC1}, {u'ﾅ', 0xC5}, {u'ﾉ', 0xC9}, {u'ﾍ', 0xCD},
    {u'ﾑ', 0xD1}, {u'ﾕ', 0xD5}, {u'ﾙ', 0xD9}, {u'ﾝ', 0xDD}, {u'ﾟ', 0xDF},
    // JIS X 0208: the first, a middle and the last character of every row
    {u'\u3000', 0x8140}, {u'｛', 0x816F}, {u'◇', 0x819E},  // row 1
    {u'◆', 0x819F}, {u'⇔', 0x81CC}, {u'◯', 0x81FC},  // row 2
    {u'０', 0x824F}, {u'Ｖ', 0x8275}, {u'ｚ', 0x829A},  // row 3
    {u'ぁ', 0x829F}, {u'な', 0x82C8}, {u'ん', 0x82F1},  // row 4
    {u'ァ', 0x8340}, {u'ヌ', 0x836B}, {u'ヶ', 0x8396},  // row 5
    {u'Α', 0x839F}, {u'α', 0x83BF}, {u'ω', 0x83D6},  // row 6
    {u'А', 0x8440}, {u'а', 0x8470}, {u'я', 0x8491},  // row 7
    {u'─', 0x849F}, {u'┗', 0x84AF}, {u'╂', 0x84BE},  // row 8
    {u'亜', 0x889F}, {u'夷', 0x88CE}, {u'蔭', 0x88FC},  // row 16
    {u'院', 0x8940}, {u'頴', 0x896F}, {u'応', 0x899E},  // row 17
    {u'押', 0x899F}, {u'火', 0x89CE}, {u'改', 0x89FC},  // row 18
    {u'魁', 0x8A40}, {u'覚', 0x8A6F}, {u'萱', 0x8A9E},  // row 19
    {u'粥', 0x8A9F}, {u'莞', 0x8ACE}, {u'棄', 0x8AFC},  // row 20
    {u'機', 0x8B40}, {u'黍', 0x8B6F}, {u'京', 0x8B9E},  // row 21
    {u'供', 0x8B9F}, {u'勤', 0x8BCE}, {u'屈', 0x8BFC},  // row 22
    {u'掘', 0x8C40}, {u'経', 0x8C6F}, {u'捲', 0x8C9E},  // row 23
    {u'検', 0x8C9F}, {u'湖', 0x8CCE}, {u'向', 0x8CFC},  // row 24
    {u'后', 0x8D40}, {u'腔', 0x8D6F}, {u'込', 0x8D9E},  // row 25
    {u'此', 0x8D9F}, {u'歳', 0x8DCE}, {u'刷', 0x8DFC},  // row 26
    {u'察', 0x8E40}, {u'姉', 0x8E6F}, {u'時', 0x8E9E},  // row 27
    {u'次', 0x8E9F}, {u'斜', 0x8ECE}, {u'周', 0x8EFC},  // row 28
    {u'宗', 0x8F40}, {u'出', 0x8F6F}, {u'償', 0x8F9E},  // row 29
    {u'勝', 0x8F9F}, {u'笑', 0x8FCE}, {u'飾', 0x8FFC},  // row 30
    {u'拭', 0x9040}, {u'塵', 0x906F}, {u'裾', 0x909E},  // row 31
    {u'澄', 0x909F}, {u'石', 0x90CE}, {u'線', 0x90FC},  // row 32
    {u'繊', 0x9140}, {u'双', 0x916F}, {u'憎', 0x919E},  // row 33
    {u'臓', 0x919F}, {u'対', 0x91CE}, {u'只', 0x91FC},  // row 34
    {u'叩', 0x9240}, {u'弛', 0x926F}, {u'寵', 0x929E},  // row 35
    {u'帖', 0x929F}, {u'槻', 0x92CE}, {u'逓', 0x92FC},  // row 36
    {u'邸', 0x9340}, {u'登', 0x936F}, {u'到', 0x939E},  // row 37
    {u'董', 0x939F}, {u'鳶', 0x93CE}, {u'入', 0x93FC},  // row 38
    {u'如', 0x9440}, {u'俳', 0x946F}, {u'麦', 0x949E},  // row 39
    {u'函', 0x949F}, {u'釆', 0x94CE}, {u'美', 0x94FC},  // row 40
    {u'鼻', 0x9540}, {u'賓', 0x956F}, {u'服', 0x959E},  // row 41
    {u'福', 0x959F}, {u'偏', 0x95CE}, {u'朋', 0x95FC},  // row 42
    {u'法', 0x9640}, {u'撲', 0x966F}, {u'満', 0x969E},  // row 43
    {u'漫', 0x969F}, {u'茂', 0x96CE}, {u'癒', 0x96FC},  // row 44
    {u'諭', 0x9740}, {u'熔', 0x976F}, {u'璃', 0x979E},  // row 45
    {u'痢', 0x979F}, {u'緑', 0x97CE}, {u'聯', 0x97FC},  // row 46
    {u'蓮', 0x9840}, {u'郎', 0x9859}, {u'腕', 0x9872},  // row 47
    {u'弌', 0x989F}, {u'佩', 0x98CE}, {u'傲', 0x98FC},  // row 48
    {u'僉', 0x9940}, {u'冩', 0x996F}, {u'辨', 0x999E},  // row 49
    {u'辧', 0x999F}, {u'厥', 0x99CE}, {u'咨', 0x99FC},  // row 50
    {u'咫', 0x9A40}, {u'嗤', 0x9A6F}, {u'圉', 0x9A9E},  // row 51
    {u'圈', 0x9A9F}, {u'墅', 0x9ACE}, {u'奩', 0x9AFC},  // row 52
    {u'奸', 0x9B40}, {u'孃', 0x9B6F}, {u'屓', 0x9B9E},  // row 53
    {u'屐', 0x9B9F}, {u'嶄', 0x9BCE}, {u'廏', 0x9BFC},  // row 54
    {u'廖', 0x9C40}, {u'徙', 0x9C6F}, {u'悚', 0x9C9E},  // row 55
    {u'悄', 0x9C9F}, {u'慚', 0x9CCE}, {u'戛', 0x9CFC},  // row 56
    {u'戞', 0x9D40}, {u'捐', 0x9D6F}, {u'撼', 0x9D9E},  // row 57
    {u'據', 0x9D9F}, {u'斟', 0x9DCE}, {u'暼', 0x9DFC},  // row 58
    {u'曄', 0x9E40}, {u'柞', 0x9E6F}, {u'棍', 0x9E9E},  // row 59
    {u'棔', 0x9E9F}, {u'榻', 0x9ECE}, {u'檣', 0x9EFC},  // row 60
    {u'檗', 0x9F40}, {u'殪', 0x9F6F}, {u'沾', 0x9F9E},  // row 61
    {u'沺', 0x9F9F}, {u'湮', 0x9FCE}, {u'滌', 0x9FFC},  // row 62
    {u'漾', 0xE040}, {u'瀰', 0xE06F}, {u'燼', 0xE09E},  // row 63
    {u'燹', 0xE09F}, {u'猥', 0xE0CE}, {u'珱', 0xE0FC},  // row 64
    {u'瓠', 0xE140}, {u'痂', 0xE16F}, {u'癰', 0xE19E},  // row 65
    {u'癲', 0xE19F}, {u'睾', 0xE1CE}, {u'磬', 0xE1FC},  // row 66
    {u'磧', 0xE240}, {u'穉', 0xE26F}, {u'筐', 0xE29E},  // row 67
    {u'筺', 0xE29F}, {u'簧', 0xE2CE}, {u'紆', 0xE2FC},  // row 68
    {u'紂', 0xE340}, {u'縊', 0xE36F}, {u'缺', 0xE39E},  // row 69
    {u'罅', 0xE39F}, {u'耒', 0xE3CE}, {u'腋', 0xE3FC},  // row 70
    {u'隋', 0xE440}, {u'與', 0xE46F}, {u'苙', 0xE49E},  // row 71
    {u'茵', 0xE49F}, {u'萸', 0xE4CE}, {u'蕈', 0xE4FC},  // row 72
    {u'蕁', 0xE540}, {u'蚩', 0xE56F}, {u'蝙', 0xE59E},  // row 73
    {u'蝓', 0xE59F}, {u'衾', 0xE5CE}, {u'襞', 0xE5FC},  // row 74
    {u'襦', 0xE640}, {u'誂', 0xE66F}, {u'譫', 0xE69E},  // row 75
    {u'譟', 0xE69F}, {u'賽', 0xE6CE}, {u'蹊', 0xE6FC},  // row 76
    {u'蹇', 0xE740}, {u'輟', 0xE76F}, {u'迸', 0xE79E},  // row 77
    {u'遏', 0xE79F}, {u'醫', 0xE7CE}, {u'錮', 0xE7FC},  // row 78
    {u'錙', 0xE840}, {u'鑰', 0xE86F}, {u'陞', 0xE89E},  // row 79
    {u'陝', 0xE89F}, {u'靜', 0xE8CE}, {u'顰', 0xE8FC},  // row 80
    {u'顱', 0xE940}, {u'駮', 0xE96F}, {u'髷', 0xE99E},  // row 81
    {u'髻', 0xE99F}, {u'鯰', 0xE9CE}, {u'鵈', 0xE9FC},  // row 82
    {u'鵝', 0xEA40}, {u'麸', 0xEA6F}, {u'龠', 0xEA9E},  // row 83
    {u'堯', 0xEA9F}, {u'瑤', 0xEAA2}, {u'熙', 0xEAA4},  // row 84
    // Row 1 where Windows' table departs from plain Shift-JIS; the first two kanji
    {u'～', 0x8160}, {u'＼', 0x815F}, {u'∥', 0x8161}, {u'－', 0x817C}, {u'￠', 0x8191}, {u'￡', 0x8192},
    {u'￢', 0x81CA}, {u'唖', 0x88A0},
    // The kana and kanji of the mixed test message
    {u'あ', 0x82A0}, {u'い', 0x82A2}, {u'う', 0x82A4}, {u'え', 0x82A6}, {u'お', 0x82A8}, {u'か', 0x82A9}, {u'き', 0x82AB}, {u'く', 0x82AD},
    {u'け', 0x82AF}, {u'こ', 0x82B1}, {u'さ', 0x82B3}, {u'し', 0x82B5}, {u'す', 0x82B7}, {u'せ', 0x82B9}, {u'そ', 0x82BB}, {u'た', 0x82BD},
    {u'ち', 0x82BF}, {u'つ', 0x82C2}, {u'て', 0x82C4}, {u'と', 0x82C6}, {u'に', 0x82C9}, {u'ぬ', 0x82CA}, {u'ね', 0x82CB}, {u'の', 0x82CC},
    {u'は', 0x82CD}, {u'ひ', 0x82D0}, {u'ふ', 0x82D3}, {u'へ', 0x82D6}, {u'ほ', 0x82D9}, {u'ア', 0x8341}, {u'イ', 0x8343}, {u'ウ', 0x8345},
    {u'エ', 0x8347}, {u'オ', 0x8349}, {u'カ', 0x834A}, {u'キ', 0x834C}, {u'ク', 0x834E}, {u'ケ', 0x8350}, {u'コ', 0x8352}, {u'日', 0x93FA},
    {u'本', 0x967B}, {u'語', 0x8CEA}, {u'文', 0x95B6}, {u'字', 0x8E9A}, {u'漢', 0x8ABF}, {u'東', 0x938C}, {u'大', 0x91E5}, {u'阪', 0x8DE3},
    // NEC row 13
    {u'①', 0x8740}, {u'⑳', 0x8753}, {u'Ⅰ', 0x8754}, {u'Ⅹ', 0x875D}, {u'㍉', 0x875F}, {u'㎡', 0x8775},
    {u'㍻', 0x877E}, {u'〝', 0x8780}, {u'№', 0x8782}, {u'℡', 0x8784}, {u'㈱', 0x878A}, {u'㍼', 0x878F},
    {u'∮', 0x8793}, {u'∑', 0x8794}, {u'∟', 0x8798}, {u'⊿', 0x8799},
    // IBM extensions, the ones Windows writes for the characters that stand twice among them
    {u'ⅰ', 0xFA40}, {u'ⅹ', 0xFA49}, {u'￤', 0xFA55}, {u'＇', 0xFA56}, {u'＂', 0xFA57}, {u'纊', 0xFA5C},
    {u'兤', 0xFA80}, {u'浯', 0xFAFC}, {u'涖', 0xFB40}, {u'蕓', 0xFB9A}, {u'髙', 0xFBFC}, {u'髜', 0xFC40},
    {u'黑', 0xFC4B},
    // The user-defined area, in order from U+E000 at 0xF040 to U+E757 at 0xF9FC
    {u'\uE000', 0xF040}, {u'\uE03E', 0xF07E}, {u'\uE03F', 0xF080}, {u'\uE0BB', 0xF0FC}, {u'\uE0BC', 0xF140},
    {u'\uE3AC', 0xF540}, {u'\uE757', 0xF9FC},
    // Single bytes that Windows maps and glibc's CP932 leaves out
    {u'\u0080', 0x80}, {u'\uF8F0', 0xA0}, {u'\uF8F1', 0xFD}, {u'\uF8F2', 0xFE}, {u'\uF8F3', 0xFF},
};

struct SecondCode {
    std::uint16_t code;
    char16_t character;
    std::uint16_t firstCode; ///< the code Windows writes for the character
};

/// Characters that stand twice in the code page: each code gives the character, and Windows
/// writes the first of its codes in this order: JIS X 0208, NEC row 13 (0x87xx), the IBM
/// extensions (0xFA40 to 0xFC4B), never the NEC-selected IBM extensions (0xED40 to 0xEEFC).
inline constexpr SecondCode SecondCodes[] = {
    // NEC row 13 that JIS X 0208 holds already
    {0x8790, u'≒', 0x81E0},
    {0x8791, u'≡', 0x81DF},
    {0x8792, u'∫', 0x81E7},
    {0x8795, u'√', 0x81E3},
    {0x8796, u'⊥', 0x81DB},
    {0x8797, u'∠', 0x81DA},
    {0x879A, u'∵', 0x81E6},
    {0x879B, u'∩', 0x81BF},
    {0x879C, u'∪', 0x81BE},
    // IBM extensions that JIS X 0208 or NEC row 13 hold already
    {0xFA4A, u'Ⅰ', 0x8754},
    {0xFA53, u'Ⅹ', 0x875D},
    {0xFA54, u'￢', 0x81CA},
    {0xFA58, u'㈱', 0x878A},
    {0xFA59, u'№', 0x8782},
    {0xFA5A, u'℡', 0x8784},
    {0xFA5B, u'∵', 0x81E6},
    // NEC-selected IBM extensions
    {0xED40, u'纊', 0xFA5C},
    {0xED41, u'褜', 0xFA5D},
    {0xEDFC, u'犱', 0xFB5B},
    {0xEE40, u'犾', 0xFB5C},
    {0xEEEC, u'黑', 0xFC4B},
    {0xEEEF, u'ⅰ', 0xFA40},
    {0xEEF8, u'ⅹ', 0xFA49},
    {0xEEF9, u'￢', 0x81CA},
    {0xEEFA, u'￤', 0xFA55},
    {0xEEFB, u'＇', 0xFA56},
    {0xEEFC, u'＂', 0xFA57},
};

/// Characters that the code page cannot carry there and back: NUL, whose code 0 makes a line
/// that reads as nothing, the yen sign and the wave dash, whose codes 0x5C and 0x8160 come back as
/// the backslash and the fullwidth tilde, a letter of another code page, the two halves of an
/// emoji and a lone surrogate.
inline constexpr char16_t Refused[] = {u'\u0000', u'\u00A5', u'\u301C', u'\u00E9',
                                       char16_t{0xD83D}, char16_t{0xDE00}, char16_t{0xD800}};

} // namespace blankwhisper::cp932
