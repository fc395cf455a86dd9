/*
 * Checks what Return, keypad Enter, Esc and Space do on each control of the main window that takes
 * the focus. The data lists five buttons and three text boxes, so there are 32 rows. For each row
 * the test spies on the clicked signal of every push button, focuses one control and sends one
 * key. It then checks which button fired and what a box that first had "a" typed into it now
 * holds. init and cleanup build and destroy a window for every row, so no row sees another's text
 * or focus.
 */
#include "window/box_text.h"
#include "window/frm_main.h"
#include "window/picture_button.h"
#include "window_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

using namespace blankwhisper;

class KeysTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The temporary folder is made once with the test object and shared by all rows, so it
        // must be valid before any window uses it.
        QVERIFY(m_folder.isValid());
        // Each row gets a new, active window whose file lies inside the shared folder.
        m_window = ShowActiveWindow(ScratchFileIn(m_folder));
    }
    // Destroys the window before the next row's init makes a new one.
    void cleanup() { m_window.reset(); }

    // Return, keypad Enter, Esc and Space on each control that takes the focus: which button,
    // if any, is pressed, and what a box that held "a" holds afterwards.
    void pressesOnlyTheFocusedButton_data()
    {
        // A null boxText means nothing is typed first, and the row checks only the buttons.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("boxText");

        struct Key {
            const char* name;
            int key;
            int modifiers;
        };
        // Qt reports the keypad Enter key as Key_Enter with KeypadModifier, so that row carries
        // the modifier.
        const Key keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                            {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
                            {"Esc", Qt::Key_Escape, Qt::NoModifier},
                            {"Space", Qt::Key_Space, Qt::NoModifier}};
        // Five buttons times four keys give 20 rows, each expecting only the focused button to
        // fire.
        for (const char* button : {"cmdPaste", "cmdDecrypt", "cmdCopy", "cmdFastEncrypt", "cmdEMail"}) {
            for (const Key& key : keys) {
                // Esc presses no button, so its expected name is empty and matches no spy.
                const bool presses = key.key != Qt::Key_Escape;
                QTest::addRow("%s, %s", button, key.name)
                    << button << key.key << key.modifiers << (presses ? button : "") << QString();
            }
        }
        // In the rows below, Return and keypad Enter are expected to leave the typed "a" followed
        // by a CRLF line break in a large box.
        const QString enterInLargeBox = QStringLiteral("a\r\n");
        const struct {
            const char* key;
            QString keyPhrase;
            QString largeBox;
        } boxes[] = {{"Return", "a", enterInLargeBox},
                     {"keypad Enter", "a", enterInLargeBox},
                     {"Esc", "a", "a"},
                     {"Space", "a ", "a "}};
        // The index walks keys and boxes together, so both tables must keep the same order and
        // length of four.
        for (int i = 0; i < 4; ++i) {
            const Key& key = keys[i];
            // In the single-line key box only Space changes the text, giving "a ".
            QTest::addRow("txtKey, %s", key.name) << "txtKey" << key.key << key.modifiers << "" << boxes[i].keyPhrase;
            for (const char* box : {"txtSource", "txtOutput"})
                QTest::addRow("%s, %s", box, key.name) << box << key.key << key.modifiers << "" << boxes[i].largeBox;
        }
    }

    void pressesOnlyTheFocusedButton()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, pressed);
        QFETCH(QString, boxText);

        // The spies are keyed by object name, so the failure message can name the button.
        std::map<QString, std::unique_ptr<QSignalSpy>> spies;
        for (QPushButton* button : m_window->findChildren<QPushButton*>())
            spies[button->objectName()] = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);
        // Exactly five buttons are expected, the same five as in the data.
        QCOMPARE(spies.size(), std::size_t{5});

        auto* target = m_window->findChild<QWidget*>(control);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        // Confirms that the focus really moved before the key is sent.
        QCOMPARE(QApplication::focusWidget(), target);
        // Only box rows carry a non-null expected text, so only they get the "a" first.
        if (!boxText.isNull())
            QTest::keyClicks(target, QStringLiteral("a"));
        QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));

        // Comparing pairs puts the button's name into any mismatch message.
        for (const auto& [name, spy] : spies)
            QCOMPARE(std::pair(name, spy->count()), std::pair(name, qsizetype{name == pressed ? 1 : 0}));
        if (auto* lineBox = qobject_cast<QLineEdit*>(target))
            QCOMPARE(ReadBoxText(*lineBox), boxText);
        else if (auto* largeBox = qobject_cast<QPlainTextEdit*>(target))
            QCOMPARE(ReadBoxText(*largeBox), boxText);
        // Whatever key a row pressed, no button may be a default or auto-default button.
        for (QPushButton* button : m_window->findChildren<QPushButton*>())
            QVERIFY(!button->isDefault() && !button->autoDefault());
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
