#pragma once

#include "codec/encrypt.h"
#include "codec/encrypt_progress.h"
#include "window/status_caption.h"

#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <optional>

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
    /// Encrypt passes its text through scratchFile.
    explicit frmMain(std::filesystem::path scratchFile = DefaultScratchFilePath(), QWidget* parent = nullptr);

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
    void YieldToWindow();
    static void SelectAllOnCtrlA(QPlainTextEdit& box, int keyCode, int shift);

    std::filesystem::path m_scratchFile;
    QPixmap m_background;
    std::optional<ShownProgress> m_shownProgress;
    bool m_encrypting = false;
    bool m_closedDuringRun = false;
};

} // namespace blankwhisper
