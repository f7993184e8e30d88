/*
 * Shows notices as Qt message boxes and balloons. MessageBox splits the Windows-style type word
 * into icon, buttons and default button, then turns the button pressed back into the Windows id
 * that callers compare with. Balloon points at the active window and shows nothing when there is
 * none.
 */
#include "desktop/ui/QtNoticeSink.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include "uikit/BalloonTip.h"
#include "desktop/ui/VkUQtText.h"

int CQtNoticeSink::MessageBox(const CString& text, const CString& caption, UINT type) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(ToQ(caption));
    box.setText(ToQ(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Button {
        QMessageBox::StandardButton button;
        int id;
    };
    // The order matters: the default button is picked by its position in this list.
    std::vector<Button> buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNOCANCEL: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    // MB_OK lands here, as does a button type not listed above.
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const Button& b : buttons) set |= b.button;
    box.setStandardButtons(set);
    // MB_DEFBUTTON2 is 0x100, which shifts to 1: with MB_YESNO that makes No the default. An index
    // past the list, such as 2 with two buttons, falls back to the first.
    const size_t def = (type & MB_DEFMASK) >> 8;
    box.setDefaultButton(buttons[def < buttons.size() ? def : 0].button);
    const int chosen = box.exec();
    for (const Button& b : buttons)
        if (b.button == chosen) return b.id;
    // Reached when exec returns something other than an offered button.
    return DefaultNoticeAnswer(type);
}

void CQtNoticeSink::Balloon(const CString& title, const CString& text, UINT icon, int ms) {
    QWidget* anchor = QApplication::activeWindow();
    if (anchor) CBalloonTip::Launch(ToQ(title), ToQ(text), anchor, CBalloonTip::IconOfNoticeType(icon), ms);
}
