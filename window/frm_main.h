#pragma once

#include "codec/encrypt.h"
#include "codec/encrypt_progress.h"
#include "window/status_caption.h"

#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace blankwhisper {

class PictureButton;

/// The program's one window: a key phrase, a message, Encrypt and Decrypt, and the result, with
/// the window title as status line.
class frmMain : public QWidget {
    Q_OBJECT

public:
    /// Encrypt passes its text through scratchFile when one is given, else through a scratch file
    /// whose place is chosen anew for each run.
    explicit frmMain(std::optional<std::filesystem::path> scratchFile = std::nullopt, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* txtKey;
    QPushButton* cmdPaste;
    QLabel* Label2;
    QPlainTextEdit* txtSource;
    PictureButton* cmdFastEncrypt;
    PictureButton* cmdDecrypt;
    QLabel* Label3;
    QPlainTextEdit* txtOutput;
    QPushButton* cmdCopy;
    QPushButton* cmdEMail;

public slots:
    void cmdFastEncrypt_Click();
    void cmdDecrypt_Click();
    void cmdPaste_Click();
    void cmdCopy_Click();
    void cmdEMail_Click();
    void txtSource_Change();
    void txtSource_KeyDown(int keyCode, int shift);
    void txtOutput_KeyDown(int keyCode, int shift);
    void ShowEncryptProgress(const blankwhisper::EncryptProgress& report);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LengthenKeyPhrase();
    void ShowOutput(std::optional<std::u16string> result, const std::function<std::u16string()>& memoryFailureText);
    void YieldToWindow();
    static void SelectAllOnCtrlA(QPlainTextEdit& box, int keyCode, int shift);

    std::optional<std::filesystem::path> m_scratchFile;
    QPixmap m_background;
    std::optional<ShownProgress> m_shownProgress;
    bool m_encrypting = false;
    bool m_closedDuringRun = false;
};

} // namespace blankwhisper
