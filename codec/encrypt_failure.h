#pragma once

// The failure texts of Encrypt: the templates of the system's texts, filled in.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace blankwhisper {

/// Names the character at `index` of `snapshot` (message followed by key phrase), its position
/// from 1 and whether it stands in the message or the key phrase.
std::u16string UnencodableCharacterText(std::u16string_view snapshot, std::size_t index, std::size_t messageLength);

/// The step of the scratch-file round trip that failed. DeleteAfterCreation: the file was created
/// with its name and the folder refused to take the name away.
enum class ScratchFileStep { Create, DeleteAfterCreation, Write, ReadBack };

/// Names the scratch file, the step that failed and the system's reason.
std::u16string ScratchFileFailureText(const std::filesystem::path& path, ScratchFileStep step, std::error_code error);

/// Says that a message of `messageLength` characters needs more memory than there is.
std::u16string NotEnoughMemoryText(std::size_t messageLength);

} // namespace blankwhisper
