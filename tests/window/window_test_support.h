#pragma once

// What the window tests share: a window shown and active, as a user finds it.

#include "window/frm_main.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <optional>
#include <source_location>

namespace blankwhisper {

/// Where a test's Encrypt keeps its scratch file: a folder of the test's own, never the
/// program's folder, which the benchmark uses.
inline std::filesystem::path ScratchFileIn(const QTemporaryDir& folder)
{
    return folder.filePath(QStringLiteral("temp.dat")).toStdString();
}

/// A shown window, waited for until it is the active one. Focus, key and click tests mean
/// nothing on a window that never becomes active, so then the current test fails at once, at the
/// caller's line: from init() Qt Test skips the test function; a test function that shows its
/// own window returns when QTest::currentTestFailed().
inline std::unique_ptr<frmMain> ShowActiveWindow(std::optional<std::filesystem::path> scratchFile = std::nullopt,
                                                 std::source_location caller = std::source_location::current())
{
    auto window = std::make_unique<frmMain>(std::move(scratchFile));
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        QTest::qFail("the window never became active, so no key or click would reach it", caller.file_name(),
                     static_cast<int>(caller.line()));
    return window;
}

} // namespace blankwhisper
