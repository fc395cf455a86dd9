#pragma once

// What the window tests share: a window shown and active, as a user finds it.

#include "window/frm_main.h"

#include <QTest>

#include <filesystem>
#include <memory>

namespace blankwhisper {

inline std::unique_ptr<frmMain> ShowActiveWindow(std::filesystem::path scratchFile = DefaultScratchFilePath())
{
    auto window = std::make_unique<frmMain>(std::move(scratchFile));
    window->show();
    // Focus and key tests need the window to be the active one.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the window did not become active");
    return window;
}

} // namespace blankwhisper
