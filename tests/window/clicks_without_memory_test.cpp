// The clicks when the memory for a large text cannot be had: each ends the click, never the
// program, and leaves what the user typed. The program's allocations go through this
// executable's malloc and realloc, which refuse any large block while a test asks them to: so a
// box's text can be shown but not read, and a result can be made but not placed.

#include "window/box_text.h"
#include "window/frm_main.h"
#include "window/picture_button.h"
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

// Larger than anything a click needs but a copy of a large text.
constexpr std::size_t LargeBlock = 4 * 1024 * 1024;
// Read by every thread that allocates.
std::atomic<bool> largeBlocksRefused = false;
// What counts as large; smaller where a test needs a result made quickly.
std::atomic<std::size_t> largeFrom = LargeBlock;

bool Refused(std::size_t size)
{
    return largeBlocksRefused && size >= largeFrom;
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

class ClicksWithoutMemoryTest : public QObject {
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
        largeFrom = LargeBlock;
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
        const QString output = WhitespaceWorth(3 * LargeBlock);
        WriteBoxText(*m_window->txtOutput, output);
        Clipboard().setText(QStringLiteral("held before"));

        largeBlocksRefused = true;
        QTest::mouseClick((*m_window).*button, Qt::LeftButton);
        largeBlocksRefused = false;

        QCOMPARE(Clipboard().text(), QStringLiteral("held before"));
        QCOMPARE(BoxTextLength(*m_window->txtOutput), output.size());
        QVERIFY(ReadBoxText(*m_window->txtOutput) == output);
    }

    void encryptShowsTheMemoryTextWhenItsResultFindsNoRoom()
    {
        // Four characters of whitespace text each, eight bytes in 16 bits, and one yield: the
        // result is more than a large block, the message less.
        largeFrom = 1024 * 1024;
        const QString message(150000, QChar(0x01));
        WriteBoxText(*m_window->txtSource, message);
        // From the Finished report on, the result is made and waits to be placed.
        connect(m_window.get(), &QWidget::windowTitleChanged, this, [](const QString& title) {
            if (title.startsWith(QStringLiteral("Blankwhisper - Finished...")))
                largeBlocksRefused = true;
        });

        QTest::mouseClick(m_window->cmdFastEncrypt, Qt::LeftButton);
        largeBlocksRefused = false;

        QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("Blankwhisper - Finished...")));
        QCOMPARE(ReadBoxText(*m_window->txtOutput),
                 QStringLiteral("Cannot encrypt: there is not enough memory for a message of 150000 characters."));
        QVERIFY(m_window->txtOutput->isVisible());
        QVERIFY(ReadBoxText(*m_window->txtSource) == message);
    }

    void decryptShowsTheWrongKeyTextWhenItsInputFindsNoRoom()
    {
        const QString message = WhitespaceWorth(3 * LargeBlock);
        WriteBoxText(*m_window->txtSource, message);

        largeBlocksRefused = true;
        QTest::mouseClick(m_window->cmdDecrypt, Qt::LeftButton);
        largeBlocksRefused = false;

        QCOMPARE(ReadBoxText(*m_window->txtOutput), QStringLiteral("The key is wrong! Or the message is corrupted."));
        QVERIFY(m_window->txtOutput->isVisible());
        QVERIFY(ReadBoxText(*m_window->txtSource) == message);
    }

    void pasteLeavesTheMessageAsItWas()
    {
        WriteBoxText(*m_window->txtSource, QStringLiteral("typed before"));
        Clipboard().setText(WhitespaceWorth(3 * LargeBlock));

        largeBlocksRefused = true;
        QTest::mouseClick(m_window->cmdPaste, Qt::LeftButton);
        largeBlocksRefused = false;

        QCOMPARE(ReadBoxText(*m_window->txtSource), QStringLiteral("typed before"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Blankwhisper - Length: 24"));
    }

private:
    /// Lines of whitespace, as Encrypt writes them, worth `bytes` bytes of 16-bit text.
    static QString WhitespaceWorth(std::size_t bytes)
    {
        const QString line = QStringLiteral("\t   \t \t      \t\r\n");
        return line.repeated(static_cast<qsizetype>(bytes / sizeof(QChar)) / line.size());
    }

    static QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }

    QTemporaryDir m_folder;
    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(ClicksWithoutMemoryTest)
#include "clicks_without_memory_test.moc"
