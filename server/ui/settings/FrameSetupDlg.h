// The pane of the explorer node "Frame Setup": the two logos of the banner
// with their links, the colours of the banner and contents frames and the
// introductory message of the home page. OK checks and saves those the
// user changed (g_WebSettings changes once the database took them), Cancel
// reads the stored ones again, Preview writes the frame set's preview pages into
// previews/ of the program folder and emits previewWritten. What is
// checked, written and copied is CFrameSetup's.
#pragma once

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

#include "desktop/ui/ShownAtLoad.h"
#include "server/core/shell/ServerState.h"

namespace Ui {
class CFrameSetupDlg;
}
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CFrameSetupDlg : public QWidget {
    Q_OBJECT
public:
    explicit CFrameSetupDlg(QWidget* parent = nullptr);
    ~CFrameSetupDlg() override;

    // The colour fields in the order of their "..." buttons: banner
    // background and font, content background, font and hyperlink.
    static constexpr int kColourCount = 5;

    // The frame columns as stored now (g_WebSettings takes them) into the
    // fields (also at construction and on Cancel); they are what a save
    // compares with.
    void OnInitDialog();
    // g_WebSettings with the values the fields hold.
    CQBWebSettingsValue FieldValues() const;

    // Asks for the logo file to use (a file dialog); an empty text when the
    // user cancels. Tests put a stand-in here.
    std::function<QString()> m_pickLogoFile;

    QLineEdit* FirstLogoEdit() const;
    QLineEdit* SecondLogoEdit() const;
    QLineEdit* HyperlinkOneEdit() const;
    QLineEdit* HyperlinkTwoEdit() const;
    QLineEdit* ColourEdit(int nField) const;
    QPlainTextEdit* MessageEdit() const;
    QPushButton* FirstLogoButton() const;
    QPushButton* SecondLogoButton() const;
    QPushButton* PreviewButton() const;
    QPushButton* OKButton() const;
    QPushButton* CancelButton() const;

public slots:
    void OnOK();
    void OnCancel();
    void OnPreview();
    // The "..." button of a colour field.
    void OnChooseColour(int nField);
    // The "..." button of the first (0) or second (1) logo.
    void OnChooseLogo(int nLogo);

signals:
    // The preview pages were written (or failed to be: what is left of
    // older ones is shown).
    void previewWritten();

private:
    void ShowValues(const CQBWebSettingsValue& values);
    // Remembers what each field shows now, by the column it writes.
    void RememberShown();
    // Whether a column is written as loaded: its field shows what it showed
    // at load, and, for a colour, it is stored as a colour value (the table
    // takes no other, so one stored with blanks is written as shown).
    bool AsLoaded(const char* pszColumn) const;

    std::unique_ptr<Ui::CFrameSetupDlg> m_ui;
    // The settings as the pane read or last saved them.
    CQBWebSettingsValue m_loaded;
    // What the fields showed when m_loaded was read or last saved.
    CShownAtLoad m_shown;
    QLineEdit* m_colours[kColourCount] = {};
};

// The logo choice of the frame setup: asks for a file with pick (nothing
// happens when it gives an empty text), then puts it in place through
// CFrameSetup::ChooseLogo. The new logo's name, or strCurrent when the
// user cancelled or the file could not be put in place (the reason shown).
CString ChooseWebLogo(const CString& strCurrent, const CString& strOther, const std::function<QString()>& pick);
