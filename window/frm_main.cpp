#include "frm_main.h"

#include "codec/decrypt.h"
#include "codec/encrypt_failure.h"
#include "codec/key_phrase.h"
#include "codec/system_texts.h"
#include "window/box_text.h"
#include "window/email_message.h"
#include "window/enter_press.h"
#include "window/key_phrase_box.h"
#include "window/multi_line_box.h"
#include "window/picture_button.h"
#include "window/qt_text.h"
#include "window/shift_state.h"
#include "window/window_fonts.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace blankwhisper {

namespace {

constexpr QColor BackgroundColour(0xE0, 0xE0, 0xE0);
constexpr QColor BoxColour(0xC0, 0xC0, 0xFF);
constexpr QSize ClientSize(571, 445);

QLabel* MakeLabel(std::u16string_view caption, const char* name, QRect geometry, QWidget* parent)
{
    auto* label = new QLabel(ToQString(caption), parent);
    label->setObjectName(name);
    label->setFont(LabelFont());
    // Sized to fit the caption: a stand-in face may need more height than "ＭＳ ゴシック" does.
    geometry.setHeight(std::max(geometry.height(), label->fontMetrics().height()));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

void PaintBox(QWidget& box)
{
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, BoxColour);
    box.setPalette(palette);
}

QPlainTextEdit* MakeMultiLineBox(const char* name, QRect geometry, QWidget* parent)
{
    auto* box = new MultiLineBox(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setTabChangesFocus(true);
    PaintBox(*box);
    return box;
}

void SetUpButton(QPushButton& button, const char* name, QRect geometry)
{
    button.setObjectName(name);
    button.setGeometry(geometry);
    button.setAutoDefault(false);
    button.setDefault(false);
    PressOnEnterWhenFocused(button);
}

QPushButton* MakeButton(std::u16string_view caption, const char* name, QRect geometry, QWidget* parent)
{
    auto* button = new QPushButton(ToQString(caption), parent);
    SetUpButton(*button, name, geometry);
    return button;
}

PictureButton* MakePictureButton(QColor face, const QString& picture, const char* name, QRect geometry,
                                 QWidget* parent)
{
    auto* button = new PictureButton(face, QPixmap(picture), parent);
    SetUpButton(*button, name, geometry);
    return button;
}

QIcon ProgramIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/pictures/icon-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/pictures/icon-32.png"), QSize(32, 32));
    return icon;
}

} // namespace

frmMain::frmMain(std::optional<std::filesystem::path> scratchFile, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_scratchFile(std::move(scratchFile)),
      m_background(QStringLiteral(":/pictures/background.png"))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ToQString(texts::ProductName));
    setWindowIcon(ProgramIcon());
    setFont(ControlFont());
    resize(ClientSize);

    Label1 = MakeLabel(texts::KeyPhraseLabel, "Label1", {16, 8, 72, 13}, this);
    txtKey = new KeyPhraseBox(this);
    txtKey->setObjectName(QStringLiteral("txtKey"));
    txtKey->setGeometry(96, 8, 113, 25);
    txtKey->setEchoMode(QLineEdit::Password);
    txtKey->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    txtKey->setMaxLength(std::numeric_limits<int>::max());
    PaintBox(*txtKey);
    cmdPaste = MakeButton(texts::PasteCaption, "cmdPaste", {496, 8, 57, 25}, this);
    Label2 = MakeLabel(texts::MessageLabel, "Label2", {32, 40, 56, 13}, this);
    txtSource = MakeMultiLineBox("txtSource", {96, 40, 465, 153}, this);
    cmdFastEncrypt = MakePictureButton(Qt::white, QStringLiteral(":/pictures/encrypt.png"), "cmdFastEncrypt",
                                       {112, 200, 177, 41}, this);
    cmdDecrypt = MakePictureButton(Qt::black, QStringLiteral(":/pictures/decrypt.png"), "cmdDecrypt",
                                   {328, 200, 201, 41}, this);
    Label3 = MakeLabel(texts::OutputLabel, "Label3", {40, 248, 48, 13}, this);
    txtOutput = MakeMultiLineBox("txtOutput", {96, 248, 465, 153}, this);
    cmdCopy = MakeButton(texts::CopyCaption, "cmdCopy", {272, 408, 137, 25}, this);
    cmdEMail = MakeButton(texts::EmailCaption, "cmdEMail", {416, 408, 137, 25}, this);

    setTabOrder(txtKey, cmdPaste);
    setTabOrder(cmdPaste, txtSource);
    setTabOrder(txtSource, cmdDecrypt);
    setTabOrder(cmdDecrypt, txtOutput);
    setTabOrder(txtOutput, cmdCopy);
    setTabOrder(cmdCopy, cmdFastEncrypt);
    setTabOrder(cmdFastEncrypt, cmdEMail);
    txtKey->setFocus();

    connect(cmdFastEncrypt, &QPushButton::clicked, this, &frmMain::cmdFastEncrypt_Click);
    connect(cmdDecrypt, &QPushButton::clicked, this, &frmMain::cmdDecrypt_Click);
    connect(cmdPaste, &QPushButton::clicked, this, &frmMain::cmdPaste_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmMain::cmdCopy_Click);
    connect(cmdEMail, &QPushButton::clicked, this, &frmMain::cmdEMail_Click);
    connect(txtSource, &QPlainTextEdit::textChanged, this, &frmMain::txtSource_Change);
    txtSource->installEventFilter(this);
    txtOutput->installEventFilter(this);
}

void frmMain::cmdFastEncrypt_Click()
{
    // One run at a time: a click during a run is refused.
    if (m_encrypting)
        return;
    m_encrypting = true;

    LengthenKeyPhrase();
    WriteBoxText(*txtOutput, {});
    txtOutput->hide();
    // Counted without reading the text, so that a failure to read it can still name its length.
    const auto messageLength = static_cast<std::size_t>(BoxTextLength(*txtSource));
    std::optional<std::u16string> result;
    try {
        // Held here for the whole run: the boxes may change during its yields.
        const QString message = ReadBoxText(*txtSource);
        const QString keyPhrase = ReadBoxText(*txtKey);
        const ScratchPlace place = m_scratchFile ? ScratchPlace(*m_scratchFile) : DefaultScratchPlace();
        result = Encrypt(
                     ToU16View(message), ToU16View(keyPhrase),
                     [this](const EncryptProgress& report) { ShowEncryptProgress(report); },
                     [this] { YieldToWindow(); }, place)
                     .text;
    } catch (const std::bad_alloc&) {
    }
    m_encrypting = false;
    // A window closed during the run is gone: its result has nowhere to go.
    if (std::exchange(m_closedDuringRun, false))
        return;
    ShowOutput(std::move(result), [messageLength] { return NotEnoughMemoryText(messageLength); });
}

void frmMain::cmdDecrypt_Click()
{
    LengthenKeyPhrase();
    WriteBoxText(*txtOutput, {});
    txtOutput->hide();
    std::optional<std::u16string> result;
    try {
        result = Decrypt(ToU16View(ReadBoxText(*txtSource)), ToU16View(ReadBoxText(*txtKey))).text;
    } catch (const std::bad_alloc&) {
    }
    ShowOutput(std::move(result), [] { return std::u16string(texts::WrongKeyText); });
}

void frmMain::cmdPaste_Click()
{
    // Too little memory for the clipboard's text ends the click: the Message box keeps its text.
    try {
        WriteBoxText(*txtSource, QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    } catch (const std::bad_alloc&) {
    }
}

void frmMain::cmdCopy_Click()
{
    // Too little memory for a copy of the Output box's text ends the click: the clipboard keeps
    // what it held and the box stays as it is.
    try {
        const QString output = ReadBoxText(*txtOutput);
        if (output.isEmpty())
            return;
        QGuiApplication::clipboard()->setText(output, QClipboard::Clipboard);
    } catch (const std::bad_alloc&) {
        return;
    }
}

void frmMain::cmdEMail_Click()
{
    // As for Copy: too little memory leaves the clipboard as it was.
    try {
        QGuiApplication::clipboard()->setText(BuildEmailMessage(ReadBoxText(*txtOutput)), QClipboard::Clipboard);
    } catch (const std::bad_alloc&) {
        return;
    }
}

void frmMain::txtSource_Change()
{
    // The next progress report replaces this title even when it shows what the last one did.
    m_shownProgress.reset();
    setWindowTitle(LengthCaption(2 * BoxTextLength(*txtSource)));
}

void frmMain::txtSource_KeyDown(int keyCode, int shift)
{
    SelectAllOnCtrlA(*txtSource, keyCode, shift);
}

void frmMain::txtOutput_KeyDown(int keyCode, int shift)
{
    SelectAllOnCtrlA(*txtOutput, keyCode, shift);
}

void frmMain::ShowEncryptProgress(const EncryptProgress& report)
{
    // Called once per character encoded: most reports look like the one before.
    const ShownProgress shown = ShownPartOf(report);
    if (m_shownProgress == shown)
        return;
    m_shownProgress = shown;
    setWindowTitle(ProgressCaption(report));
}

void frmMain::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), BackgroundColour);
    painter.drawPixmap(QPoint(0, 0), m_background);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // A run cannot be cut short: the window closes at once and the run goes on to its end
    // unseen; the program ends when the run returns.
    if (m_encrypting)
        m_closedDuringRun = true;
    QWidget::closeEvent(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (watched == txtSource)
            txtSource_KeyDown(key.key(), ShiftStateOf(key.modifiers()));
        else if (watched == txtOutput)
            txtOutput_KeyDown(key.key(), ShiftStateOf(key.modifiers()));
    }
    // The key goes on to the box either way.
    return QWidget::eventFilter(watched, event);
}

void frmMain::LengthenKeyPhrase()
{
    const QString keyPhrase = ReadBoxText(*txtKey);
    if (keyPhrase.size() < static_cast<qsizetype>(KeyPhraseMinimumLength))
        WriteBoxText(*txtKey, ToQString(PadKeyPhrase(ToU16String(keyPhrase))));
}

void frmMain::ShowOutput(std::optional<std::u16string> result, const std::function<std::u16string()>& memoryFailureText)
{
    // Without a result, or without the memory to place it, the click ends with the failure text
    // in the Output box: the window stays, and so does everything the user typed.
    try {
        if (result) {
            const QString text = ToQString(*result);
            // The box makes a copy of its own; the codec's is no longer needed.
            result.reset();
            WriteBoxText(*txtOutput, text);
            txtOutput->show();
            return;
        }
    } catch (const std::bad_alloc&) {
    }
    try {
        WriteBoxText(*txtOutput, ToQString(memoryFailureText()));
    } catch (const std::bad_alloc&) {
        // Not even the short text found room: the box stays empty.
    }
    txtOutput->show();
}

void frmMain::YieldToWindow()
{
    // Once the window is closed nothing is left to serve: the run goes on to its end alone.
    if (!m_closedDuringRun)
        QCoreApplication::processEvents();
}

void frmMain::SelectAllOnCtrlA(QPlainTextEdit& box, int keyCode, int shift)
{
    if (keyCode != Qt::Key_A || shift != CtrlFlag)
        return;
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(0);
    // Counted as the box counts its characters: one per line break.
    cursor.setPosition(box.document()->characterCount() - 1, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
}

} // namespace blankwhisper
