#include "window/box_text.h"

#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace blankwhisper;

class BoxTextTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_box = std::make_unique<QPlainTextEdit>();
        m_other = std::make_unique<QPlainTextEdit>();
    }
    void cleanup()
    {
        m_box.reset();
        m_other.reset();
    }

    void readsEveryLineBreakAsCrLf_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one line") << "abc" << "abc";
        QTest::newRow("CR LF") << "a\r\nb" << "a\r\nb";
        QTest::newRow("lone LF") << "a\nb" << "a\r\nb";
        QTest::newRow("lone CR") << "a\rb" << "a\r\nb";
        QTest::newRow("line separator") << QStringLiteral("a\u2028b") << "a\r\nb";
        QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << "a\r\nb";
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << "a\r\n\r\nb";
        QTest::newRow("CR before CR LF") << "a\r\r\nb" << "a\r\n\r\nb";
        QTest::newRow("leading and trailing breaks") << "\r\nab\r\n" << "\r\nab\r\n";
        QTest::newRow("breaks alone") << "\r\n\n\r" << "\r\n\r\n\r\n";
        QTest::newRow("whitespace kept") << "\r\n\t  \t\r\n\t \t" << "\r\n\t  \t\r\n\t \t";
        QTest::newRow("no-break space kept") << QStringLiteral("a\u00A0b") << QStringLiteral("a\u00A0b");
        QTest::newRow("Japanese") << QStringLiteral("日本\nｶﾅ") << QStringLiteral("日本\r\nｶﾅ");
        // The box cannot hold these two; they must not turn into line breaks.
        QTest::newRow("frame markers") << QStringLiteral("a\uFDD0b\uFDD1c") << QStringLiteral("a\uFFFDb\uFFFDc");
    }

    void readsEveryLineBreakAsCrLf()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        WriteBoxText(*m_box, written);
        QCOMPARE(ReadBoxText(*m_box), read);
        WriteBoxText(*m_other, ReadBoxText(*m_box));
        QCOMPARE(ReadBoxText(*m_other), read);
    }

    void readsShiftEnterAsCrLf()
    {
        m_box->show();
        QTest::keyClicks(m_box.get(), QStringLiteral("a"));
        QTest::keyClick(m_box.get(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(m_box.get(), QStringLiteral("b"));
        QTest::keyClick(m_box.get(), Qt::Key_Return);
        QTest::keyClicks(m_box.get(), QStringLiteral("c"));
        QCOMPARE(ReadBoxText(*m_box), QStringLiteral("a\r\nb\r\nc"));
    }

    void carriesALongEncodedTextUnchanged()
    {
        QString text;
        for (int i = 0; i < 20000; ++i)
            text += QStringLiteral("\r\n\t    \t ");
        WriteBoxText(*m_box, text);
        QCOMPARE(m_box->blockCount(), 20001);
        QCOMPARE(ReadBoxText(*m_box), text);
    }

private:
    std::unique_ptr<QPlainTextEdit> m_box;
    std::unique_ptr<QPlainTextEdit> m_other;
};

QTEST_MAIN(BoxTextTest)
#include "box_text_test.moc"
