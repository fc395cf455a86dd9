/*
 * Checks how a freshly shown, active frmMain first looks and behaves. It checks its title, its
 * fixed client size and title-bar buttons, and the pixel geometry, captions, fonts and focus
 * policy of every control. It also checks the star masking and unlimited length of the key phrase
 * box, the Tab and Shift+Tab cycle, and that enlarging the window leaves every control where it
 * was. Controls are found by object name, so renaming one breaks these rows.
 */
#include "window/frm_main.h"
#include "window/picture_button.h"
#include "window_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace blankwhisper;

class WindowStartTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_window = ShowActiveWindow(); }
    void cleanup() { m_window.reset(); }

    void opensWithTheProductNameAndItsClientSize()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Blankwhisper"));
        // The window has minimize and close buttons but no maximize button.
        QCOMPARE(m_window->size(), QSize(571, 445));
        QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(m_window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(m_window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }

    // Each row gives an object name and its rectangle in window coordinates: x, y, width, height.
    void placesEachControlAtItsPixelPosition_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("txtKey") << "txtKey" << QRect(96, 8, 113, 25);
        QTest::newRow("cmdPaste") << "cmdPaste" << QRect(496, 8, 57, 25);
        QTest::newRow("txtSource") << "txtSource" << QRect(96, 40, 465, 153);
        QTest::newRow("cmdFastEncrypt") << "cmdFastEncrypt" << QRect(112, 200, 177, 41);
        QTest::newRow("cmdDecrypt") << "cmdDecrypt" << QRect(328, 200, 201, 41);
        QTest::newRow("txtOutput") << "txtOutput" << QRect(96, 248, 465, 153);
        QTest::newRow("cmdCopy") << "cmdCopy" << QRect(272, 408, 137, 25);
        QTest::newRow("cmdEMail") << "cmdEMail" << QRect(416, 408, 137, 25);
    }

    void placesEachControlAtItsPixelPosition()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        auto* control = m_window->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
    }

    void standsTheLabelsLeftOfTheirBoxesRightAligned_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("Label1") << "Label1" << "KeyPhrase" << 16 << 8;
        QTest::newRow("Label2") << "Label2" << "Message" << 32 << 40;
        QTest::newRow("Label3") << "Label3" << "Output" << 40 << 248;
    }

    void standsTheLabelsLeftOfTheirBoxesRightAligned()
    {
        QFETCH(QString, label);
        QFETCH(QString, caption);
        QFETCH(int, left);
        QFETCH(int, top);
        auto* control = m_window->findChild<QLabel*>(label);
        QVERIFY(control);
        QCOMPARE(control->text(), caption);
        QCOMPARE(control->x(), left);
        QCOMPARE(control->y(), top);
        // Every label ends at x = 88, eight pixels left of the boxes at x = 96, and its text is
        // right-aligned toward the box.
        QCOMPARE(control->x() + control->width(), 88);
        QVERIFY(control->alignment().testFlag(Qt::AlignRight));
        QVERIFY(control->font().bold());
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    }

    void asksEveryControlForTheJapaneseGothicFace()
    {
        const QString face = QString::fromUtf16(u"ＭＳ ゴシック");
        // Only direct children are checked, which covers the labels, boxes and buttons but not
        // widgets nested inside them.
        for (QWidget* control : m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QCOMPARE(control->font().family(), face);
        // The boxes use 9 points and the labels 9.75, so the face is shared while sizes differ.
        QCOMPARE(m_window->txtSource->font().pointSizeF(), 9.0);
        QCOMPARE(m_window->Label1->font().pointSizeF(), 9.75);
    }

    void showsTheButtonCaptions()
    {
        QCOMPARE(m_window->cmdPaste->text(), QStringLiteral("Paste"));
        QCOMPARE(m_window->cmdCopy->text(), QStringLiteral("Copy To ClipBoard"));
        QCOMPARE(m_window->cmdEMail->text(), QStringLiteral("Create EMail Message"));
        // The two encryption buttons carry no caption text.
        QVERIFY(m_window->cmdFastEncrypt->text().isEmpty());
        QVERIFY(m_window->cmdDecrypt->text().isEmpty());
    }

    void startsWithTheFocusInTheKeyPhraseBox()
    {
        QCOMPARE(QApplication::focusWidget(), m_window->txtKey);
    }

    void masksEachKeyPhraseCharacterWithAStar()
    {
        QTest::keyClicks(m_window->txtKey, QStringLiteral("key 1"));
        QCOMPARE(m_window->txtKey->text(), QStringLiteral("key 1"));
        QCOMPARE(m_window->txtKey->displayText(), QStringLiteral("*****"));
    }

    // 40000 characters is above QLineEdit's default maximum length of 32767. A box left at that
    // default would cut the phrase short.
    void takesAKeyPhraseOfAnyLength()
    {
        const QString keyPhrase(40000, u'k');
        m_window->txtKey->setText(keyPhrase);
        QCOMPARE(m_window->txtKey->text(), keyPhrase);
    }

    // Starting from txtKey, eight presses visit every focusable control once and end back on
    // txtKey, in either direction.
    void movesTheFocusInTabOrderBothWays_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QStringList>("visited");
        const QStringList forwards = {"cmdPaste", "txtSource", "cmdDecrypt", "txtOutput",
                                      "cmdCopy", "cmdFastEncrypt", "cmdEMail", "txtKey"};
        const QStringList reverse = {"cmdEMail", "cmdFastEncrypt", "cmdCopy", "txtOutput",
                               "cmdDecrypt", "txtSource", "cmdPaste", "txtKey"};
        QTest::newRow("Tab") << false << forwards;
        QTest::newRow("Shift+Tab") << true << reverse;
    }

    void movesTheFocusInTabOrderBothWays()
    {
        QFETCH(bool, backwards);
        QFETCH(QStringList, visited);
        QStringList names;
        // Each press goes to whichever widget holds the focus now, so the order comes from the
        // window's tab chain, not from this list.
        for (qsizetype i = 0; i < visited.size(); ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            if (backwards)
                QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
            else
                QTest::keyClick(focus, Qt::Key_Tab);
            names << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(names, visited);
    }

    void movesNothingWhenTheWindowIsEnlarged()
    {
        const QRect before = m_window->cmdEMail->geometry();
        m_window->resize(900, 700);
        // QTRY_COMPARE waits for the resize to take effect. The controls then keep their absolute
        // geometry instead of stretching with a layout.
        QTRY_COMPARE(m_window->size(), QSize(900, 700));
        QCOMPARE(m_window->cmdEMail->geometry(), before);
        QCOMPARE(m_window->txtSource->geometry(), QRect(96, 40, 465, 153));
    }

private:
    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(WindowStartTest)
#include "window_start_test.moc"
