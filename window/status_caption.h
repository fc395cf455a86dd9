#pragma once

// The window title as status line: the length of the Message text while the user edits it, and
// the progress of a running Encrypt.

#include "codec/encrypt_progress.h"

#include <QString>

#include <cstdint>

namespace blankwhisper {

/// The length form of the title, for the byte length of the Message text.
QString LengthCaption(qsizetype byteLength);

/// The title for one report of a running Encrypt, in the form of its phase.
QString ProgressCaption(const EncryptProgress& report);

/// Elapsed seconds in their shortest form with a point: 0, 0.5, 1.23, 12.
QString ElapsedSecondsText(float seconds);

/// What a report shows in the title; two reports with the same shown part give the same title.
struct ShownProgress {
    EncryptPhase phase = EncryptPhase::Encrypting;
    int progress = 0;
    std::int32_t byteLength = 0;
    std::int64_t hundredths = 0;

    friend bool operator==(const ShownProgress&, const ShownProgress&) = default;
};

ShownProgress ShownPartOf(const EncryptProgress& report);

} // namespace blankwhisper
