// The clicks when the memory for a large text cannot be had: each ends the click, never the
// program, and leaves what the user typed. The program's allocations go through this
// executable's malloc and realloc, which refuse any large block while a test asks them to: so a
// box's text can be shown but not read, and a result can be made but not placed.

#include "window/box_text.h"
#include "window/frm_main.h"
#include "window/picture_button.h"
#include "window/status_caption.h"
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
// How many large blocks are still granted once refusing has begun: with one or two, the text's
// copies are made and the refusal lands inside Qt's document.
std::atomic<int> largeBlocksGranted = 0;

bool Refused(std::size_t size)
{
    if (!largeBlocksRefused || size < largeFrom)
        return false;
    int granted = largeBlocksGranted;
    while (granted > 0) {
        if (largeBlocksGranted.compare_exchange_weak(granted, granted - 1))
            return false;
    }
    return true;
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
        largeBlocksGranted = 0;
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

    // Refused from the first large block on, the result is never copied; after one or two, the
    // failure comes from inside the Output box's document.
    void encryptShowsTheMemoryTextWhenItsResultFindsNoRoom_data()
    {
        QTest::addColumn<int>("granted");
        for (int granted = 0; granted <= 2; ++granted)
            QTest::addRow("%d granted", granted) << granted;
    }

    void encryptShowsTheMemoryTextWhenItsResultFindsNoRoom()
    {
        QFETCH(int, granted);
        // Four characters of whitespace text each, eight bytes in 16 bits, and one yield: the
        // result is more than a large block, the message less.
        largeFrom = 1024 * 1024;
        const QString message(150000, QChar(0x01));
        WriteBoxText(*m_window->txtSource, message);
        // From the Finished report on, the result is made and waits to be placed.
        connect(m_window.get(), &QWidget::windowTitleChanged, this, [granted](const QString& title) {
            if (title.startsWith(QStringLiteral("Blankwhisper - Finished..."))) {
                largeBlocksGranted = granted;
                largeBlocksRefused = true;
            }
        });

        QTest::mouseClick(m_window->cmdFastEncrypt, Qt::LeftButton);
        largeBlocksRefused = false;

        QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("Blankwhisper - Finished...")));
        const QString memoryText =
            QStringLiteral("Cannot encrypt: there is not enough memory for a message of 150000 characters.");
        QCOMPARE(ReadBoxText(*m_window->txtOutput), memoryText);
        QVERIFY(m_window->txtOutput->isVisible());
        QVERIFY(ReadBoxText(*m_window->txtSource) == message);
        VerifyBoxIsWhole(*m_window->txtOutput, memoryText);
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

    // With the copy of the clipboard's text granted, the document's own buffer is refused after
    // the document was emptied: the old text cannot come back, so the box is left empty, and
    // whole. The large block after that is the document's table of lines, whose growth Qt does
    // not check: no caller survives a refusal there, which the room check keeps from happening
    // under a real limit (memory_limit_test).
    void pasteFailingInsideTheBoxLeavesItEmptyAndWhole()
    {
        WriteBoxText(*m_window->txtSource, QStringLiteral("typed before"));
        Clipboard().setText(WhitespaceWorth(3 * LargeBlock));

        largeBlocksGranted = 1;
        largeBlocksRefused = true;
        QTest::mouseClick(m_window->cmdPaste, Qt::LeftButton);
        largeBlocksRefused = false;

        VerifyBoxIsWhole(*m_window->txtSource, QString());
    }

private:
    /// A box as the user must find it after a failure: it holds `text`, its length and the
    /// title agree with it, it paints it, and it takes keys.
    void VerifyBoxIsWhole(QPlainTextEdit& box, const QString& text)
    {
        QCOMPARE(BoxTextLength(box), text.size());
        if (&box == m_window->txtSource)
            QCOMPARE(m_window->windowTitle(), LengthCaption(2 * text.size()));
        if (!text.isEmpty())
            QVERIFY2(PaintsText(box), "the box paints nothing");
        box.setFocus();
        box.moveCursor(QTextCursor::End);
        QTest::keyClicks(&box, QStringLiteral("ok"));
        QCOMPARE(ReadBoxText(box), text + QStringLiteral("ok"));
        QVERIFY(PaintsText(box));
        if (&box == m_window->txtSource)
            QCOMPARE(m_window->windowTitle(), LengthCaption(2 * (text.size() + 2)));
    }

    /// Whether the box shows dark pixels, as its black text does on its light background.
    static bool PaintsText(QPlainTextEdit& box)
    {
        const QImage shown = box.viewport()->grab().toImage();
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (qGray(shown.pixel(x, y)) < 64)
                    return true;
            }
        }
        return false;
    }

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
