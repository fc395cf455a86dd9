#pragma once

// Every text that Blankwhisper shows or writes, kept in one place. A text with holes such as
// {path} is a template: FillTemplate (text_template.h) puts the values in.

#include <string_view>

namespace blankwhisper::texts {

inline constexpr std::u16string_view ProductName = u"Blankwhisper";

/// The one failure text of Decrypt.
inline constexpr std::u16string_view WrongKeyText = u"The key is wrong! Or the message is corrupted.";

// The window title's forms. {length} is a byte length, {progress} a percentage and {seconds} the
// elapsed seconds, each in decimal.
inline constexpr std::u16string_view LengthTitle = u"Blankwhisper - Length: {length}";
inline constexpr std::u16string_view EncryptingTitle =
    u"Blankwhisper - Encrypting... Progress:{progress}% Length:{length} Time:{seconds}s";
inline constexpr std::u16string_view OutputtingTitle =
    u"Blankwhisper - OutPuting...Progress:{progress}% Length:{length} Time:{seconds}s";
inline constexpr std::u16string_view FinishedTitle = u"Blankwhisper - Finished... Progress:100% Length:{length} Time:{seconds}s";

// Captions of the window's controls.
inline constexpr std::u16string_view KeyPhraseLabel = u"KeyPhrase";
inline constexpr std::u16string_view MessageLabel = u"Message";
inline constexpr std::u16string_view OutputLabel = u"Output";
inline constexpr std::u16string_view PasteCaption = u"Paste";
inline constexpr std::u16string_view CopyCaption = u"Copy To ClipBoard";
inline constexpr std::u16string_view EmailCaption = u"Create EMail Message";

// Why the window cannot open: one line on stderr, and the program ends with status 1. Each
// platform that Qt tried and could not start gives one reason, in Qt's order, the reasons parted
// by ReasonSeparator. {display} is an X display (:0) or a Wayland display (wayland-0, or a path),
// {socket} the descriptor in WAYLAND_SOCKET, {variable} DISPLAY or WAYLAND_DISPLAY and {platform}
// the name of a Qt platform plugin (xcb, wayland, eglfs...).
inline constexpr std::u16string_view NoDisplaySetText =
    u"blankwhisper: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set.";
inline constexpr std::u16string_view CannotOpenDisplayText = u"blankwhisper: cannot open a display: {reasons}.";
inline constexpr std::u16string_view ReasonSeparator = u"; ";
inline constexpr std::u16string_view DisplayNotSetReason = u"{variable} is not set";
inline constexpr std::u16string_view XDisplayUnreachableReason = u"the X display {display} accepts no connection";
inline constexpr std::u16string_view WaylandDisplayUnreachableReason =
    u"the Wayland display {display} accepts no connection";
inline constexpr std::u16string_view WaylandSocketUnusableReason =
    u"WAYLAND_SOCKET={socket} is no working Wayland connection";
inline constexpr std::u16string_view PlatformMissingReason = u"Qt's platform plugin \"{platform}\" is not installed";
inline constexpr std::u16string_view PlatformFailedReason = u"Qt's platform plugin \"{platform}\" did not start";
/// When Qt's messages about its platforms are turned off (QT_LOGGING_RULES), only its failure is known.
inline constexpr std::u16string_view NoPlatformStartedReason = u"no Qt platform plugin started";

/// The e-mail message around the Output text, {output}; no line break after the end marker.
inline constexpr std::u16string_view EmailMessageText = u"This message is encrypted by 'Blankwhisper'.\r\n"
                                                        u"Please download 'Blankwhisper' from this URL.\r\n"
                                                        u"{downloadPage}\r\n"
                                                        u"------------ Start of Message -------------\r\n"
                                                        u"{output}\r\n"
                                                        u"------------ End of Message ---------------";
/// Where the e-mail message sends its reader; one line.
inline constexpr std::u16string_view DownloadPageAddress = u"https://blankwhisper.example.org/download";

// Failures of Encrypt. {position} counts from 1 within the message or the key phrase; {path} is the
// scratch file and {reason} the system's reason or the one below; {length} counts
// the message's characters.
// A refused character is one that code page 932 lacks or maps onto another, or NUL, which it has
// but whose line reads back as nothing: none of them comes back as it went.
inline constexpr std::u16string_view UnencodableInMessageText =
    u"Cannot encrypt: the character {character} at position {position} of the message cannot be carried through code page 932.";
inline constexpr std::u16string_view UnencodableInKeyPhraseText =
    u"Cannot encrypt: the character {character} at position {position} of the key phrase cannot be carried through code page 932.";
/// How those texts show a character that can be shown: in quotes, then its code point (U+3042).
inline constexpr std::u16string_view QuotedCharacter = u"\"{character}\" ({codePoint})";
inline constexpr std::u16string_view ScratchFileNotCreatedText =
    u"Cannot encrypt: the scratch file {path} could not be created: {reason}.";
/// The named form of the file was created, but the folder refused to delete it again.
inline constexpr std::u16string_view ScratchFileKeptNameText =
    u"Cannot encrypt: the scratch file {path} was created but could not be deleted again: {reason}. It is left there, empty.";
inline constexpr std::u16string_view ScratchFileNotWrittenText =
    u"Cannot encrypt: the scratch file {path} could not be written: {reason}.";
inline constexpr std::u16string_view ScratchFileNotReadBackText =
    u"Cannot encrypt: the scratch file {path} could not be read back: {reason}.";
inline constexpr std::u16string_view CodePageMissingText =
    u"Cannot encrypt: code page 932 is not available on this system.";
/// No file descriptor was free to load the code page's converters; the next run tries again.
inline constexpr std::u16string_view CodePageNotLoadedText =
    u"Cannot encrypt: code page 932 could not be loaded: too many files are open.";
/// The scratch file's own reason, when another program changed it during the run.
inline constexpr std::u16string_view ChangedDuringRunReason = u"another program changed it during the run";
inline constexpr std::u16string_view NotEnoughMemoryText =
    u"Cannot encrypt: there is not enough memory for a message of {length} characters.";
inline constexpr std::u16string_view TooLongText =
    u"Cannot encrypt: the message and the key phrase together are longer than 1073741823 characters.";

} // namespace blankwhisper::texts
