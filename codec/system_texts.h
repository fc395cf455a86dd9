#pragma once

// Every text that Blankwhisper shows or writes, kept in one place.

#include <string_view>

namespace blankwhisper::texts {

inline constexpr std::u16string_view ProductName = u"Blankwhisper";

/// The one failure text of Decrypt.
inline constexpr std::u16string_view WrongKeyText = u"The key is wrong! Or the message is corrupted.";

// Window title pieces.
inline constexpr std::u16string_view LengthPiece = u" - Length: ";
inline constexpr std::u16string_view EncryptingPiece = u" - Encrypting... Progress:";
inline constexpr std::u16string_view OutputtingPiece = u" - OutPuting...Progress:";
inline constexpr std::u16string_view FinishedPiece = u" - Finished... Progress:100%";
inline constexpr std::u16string_view PercentPiece = u"%";
inline constexpr std::u16string_view ProgressLengthPiece = u" Length:";
inline constexpr std::u16string_view OutputtingLengthPiece = u"% Length:";
inline constexpr std::u16string_view TimePiece = u" Time:";
inline constexpr std::u16string_view SecondsPiece = u"s";

// Captions of the window's controls.
inline constexpr std::u16string_view KeyPhraseLabel = u"KeyPhrase";
inline constexpr std::u16string_view MessageLabel = u"Message";
inline constexpr std::u16string_view OutputLabel = u"Output";
inline constexpr std::u16string_view PasteCaption = u"Paste";
inline constexpr std::u16string_view CopyCaption = u"Copy To ClipBoard";
inline constexpr std::u16string_view EmailCaption = u"Create EMail Message";

// The e-mail message around an encoded text.
inline constexpr std::u16string_view EmailIntroLine = u"This message is encrypted by 'Blankwhisper'.";
inline constexpr std::u16string_view EmailDownloadLine = u"Please download 'Blankwhisper' from this URL.";
inline constexpr std::u16string_view DownloadPageAddress = u"https://blankwhisper.example.org/download";
inline constexpr std::u16string_view StartMarker = u"------------ Start of Message -------------";
inline constexpr std::u16string_view EndMarker = u"------------ End of Message ---------------";

// Failures of Encrypt. Each begins with CannotEncrypt. A character that code page 932 cannot
// carry: CharacterPiece, the character, AtPositionPiece, its position from 1, OfMessagePiece or
// OfKeyPhrasePiece, NotInCodePagePiece. A scratch-file fault: ScratchFilePiece, the path, the
// step that failed, the system's reason, FullStop.
inline constexpr std::u16string_view CannotEncrypt = u"Cannot encrypt: ";
inline constexpr std::u16string_view CharacterPiece = u"the character ";
inline constexpr std::u16string_view AtPositionPiece = u" at position ";
inline constexpr std::u16string_view OfMessagePiece = u" of the message";
inline constexpr std::u16string_view OfKeyPhrasePiece = u" of the key phrase";
inline constexpr std::u16string_view NotInCodePagePiece = u" cannot be written in code page 932.";
inline constexpr std::u16string_view ScratchFilePiece = u"the scratch file ";
inline constexpr std::u16string_view CouldNotBeCreatedPiece = u" could not be created: ";
inline constexpr std::u16string_view CouldNotBeWrittenPiece = u" could not be written: ";
inline constexpr std::u16string_view CouldNotBeReadBackPiece = u" could not be read back: ";
inline constexpr std::u16string_view FullStop = u".";
inline constexpr std::u16string_view TooLongText =
    u"Cannot encrypt: the message and the key phrase together are longer than 1073741823 characters.";

} // namespace blankwhisper::texts
