// Message boxes, balloons and questions from code below the windows go to
// the current notice sink. The desktop programs install one that shows
// real boxes; without one, notices go to standard error and questions take
// their default answer; tests install a CRecordingNoticeSink.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "platform/CString.h"

// Buttons
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_TYPEMASK = 0xF;
// Icons
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0xF0;
// Default button
inline constexpr UINT MB_DEFBUTTON1 = 0x000;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFMASK = 0xF00;
// Answers
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The answer of a box whose user presses the default button.
int DefaultNoticeAnswer(UINT type);

class CNoticeSink {
public:
    virtual ~CNoticeSink() = default;
    // A message box; type combines MB_ buttons, icon and default button.
    // Returns the ID of the button chosen.
    virtual int MessageBox(const CString& text, const CString& caption, UINT type) = 0;
    // A balloon tip that closes by itself after ms milliseconds; icon is an
    // MB_ICON value (0 for none).
    virtual void Balloon(const CString& title, const CString& text, UINT icon, int ms) = 0;
};

// Writes every notice to standard error; questions take their default answer.
class CConsoleNoticeSink : public CNoticeSink {
public:
    int MessageBox(const CString& text, const CString& caption, UINT type) override;
    void Balloon(const CString& title, const CString& text, UINT icon, int ms) override;
};

// Keeps every notice. Boxes are answered from a queue of answers; with the
// queue empty, by the default answer.
class CRecordingNoticeSink : public CNoticeSink {
public:
    struct Notice {
        bool balloon = false;
        CString text;
        CString caption;  // the title of a balloon
        UINT type = 0;    // box type, or the balloon's icon
        int ms = 0;       // balloon time
        int answer = 0;   // what the box returned
    };

    int MessageBox(const CString& text, const CString& caption, UINT type) override;
    void Balloon(const CString& title, const CString& text, UINT icon, int ms) override;

    void QueueAnswer(int answer);
    std::vector<Notice> Notices() const;
    size_t Count() const;
    // The text of the last notice, or "" when there is none.
    CString LastText() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Notice> m_notices;
    std::deque<int> m_answers;
};

// The sink in use (the console sink unless another was set). SetNoticeSink
// does not take ownership; it returns the sink that was set before, and
// nullptr goes back to the console sink.
CNoticeSink& GetNoticeSink();
CNoticeSink* SetNoticeSink(CNoticeSink* sink);

// Installs a sink for the lifetime of the object (tests).
class CScopedNoticeSink {
public:
    explicit CScopedNoticeSink(CNoticeSink& sink) : m_previous(SetNoticeSink(&sink)) {}
    ~CScopedNoticeSink() { SetNoticeSink(m_previous); }
    CScopedNoticeSink(const CScopedNoticeSink&) = delete;
    CScopedNoticeSink& operator=(const CScopedNoticeSink&) = delete;

private:
    CNoticeSink* m_previous;
};

// The caption of AfxMessageBox boxes (the program's name); empty by default.
void SetNoticeAppTitle(const CString& title);
CString GetNoticeAppTitle();

// A message box with the program's caption, through the current sink.
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);
// A message box with a caption of its own; owner is ignored.
int MessageBox(const void* owner, const CString& text, const CString& caption, UINT type = MB_OK);
// A balloon through the current sink.
void ShowBalloon(const CString& title, const CString& text, UINT icon = 0, int ms = 3000);
