// Copy and E-Mail when the memory for a copy of the Output box's text cannot be had. The
// program's allocations go through this executable's malloc and realloc, which refuse any large
// block while a test asks them to: so the box's text can be shown but not read.

#include "window/box_text.h"
#include "window/frm_main.h"
#include "window_test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

// Larger than anything a click needs but the copy of the box's text.
constexpr std::size_t LargeBlock = 4 * 1024 * 1024;
// Read by every thread that allocates.
std::atomic<bool> largeBlocksRefused = false;

bool Refused(std::size_t size)
{
    return largeBlocksRefused && size >= LargeBlock;
}

} // namespace

extern "C" void* malloc(std::size_t size)
{
    return Refused(size) ? nullptr : __libc_malloc(size);
}

extern "C" void* realloc(void* block, std::size_t size)
{
    return Refused(size) ? nullptr : __libc_realloc(block, size);
}

using namespace blankwhisper;

class CopyWithoutMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_window = ShowActiveWindow(ScratchFileIn(m_folder));
    }
    void cleanup()
    {
        largeBlocksRefused = false;
        m_window.reset();
    }

    void leavesTheClipboardAndTheBoxAsTheyWere_data()
    {
        QTest::addColumn<QPushButton * frmMain::*>("button");
        QTest::newRow("Copy") << &frmMain::cmdCopy;
        QTest::newRow("E-Mail") << &frmMain::cmdEMail;
    }

    void leavesTheClipboardAndTheBoxAsTheyWere()
    {
        QFETCH(QPushButton * frmMain::*, button);
        // Lines of whitespace, as Encrypt writes them, worth three large blocks in all.
        const QString line = QStringLiteral("\t   \t \t      \t\r\n");
        const QString output = line.repeated(3 * LargeBlock / sizeof(QChar) / line.size());
        WriteBoxText(*m_window->txtOutput, output);
        Clipboard().setText(QStringLiteral("held before"));

        largeBlocksRefused = true;
        QTest::mouseClick((*m_window).*button, Qt::LeftButton);
        largeBlocksRefused = false;

        QCOMPARE(Clipboard().text(), QStringLiteral("held before"));
        QCOMPARE(BoxTextLength(*m_window->txtOutput), output.size());
        QVERIFY(ReadBoxText(*m_window->txtOutput) == output);
    }

private:
    static QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }

    QTemporaryDir m_folder;
    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(CopyWithoutMemoryTest)
#include "copy_without_memory_test.moc"
