/*
 * Passes boxes and balloons from the free functions to the sink held in one atomic pointer, with a
 * static console sink standing in while that pointer is null. AfxMessageBox adds the shared
 * program title, which has a mutex of its own, while MessageBox takes its caption from the caller.
 * Both the console and the recording sink use DefaultNoticeAnswer to choose a button when no
 * person does. The recording sink guards its notices and queued answers with a single mutex.
 */
#include "platform/Notice.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

CConsoleNoticeSink g_consoleSink;
std::atomic<CNoticeSink*> g_sink{nullptr};

std::mutex g_titleMutex;
CString g_appTitle;

const char* IconWord(UINT icon) {
    switch (icon & MB_ICONMASK) {
    case MB_ICONHAND: return "Error";
    case MB_ICONQUESTION: return "Question";
    case MB_ICONEXCLAMATION: return "Warning";
    case MB_ICONASTERISK: return "Information";
    // No icon, or an unknown one, gives null, and the caller then leaves the prefix out.
    default: return nullptr;
    }
}

const char* AnswerWord(int answer) {
    switch (answer) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "?";
    }
}

void WriteLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    // Flushed at once, so that the line is out even if the program ends abruptly afterwards.
    std::fflush(stderr);
}

}  // namespace

int DefaultNoticeAnswer(UINT type) {
    std::vector<int> buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: buttons = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: buttons = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: buttons = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: buttons = {IDRETRY, IDCANCEL}; break;
    default: buttons = {IDOK}; break;
    }
    // The default-button bits start at bit 8, so MB_DEFBUTTON2 (0x100) gives index 1: with
    // MB_YESNO that is IDNO. MB_DEFBUTTON3 on the same box gives index 2, which it does not have,
    // and the first button, IDYES, is taken.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int CConsoleNoticeSink::MessageBox(const CString& text, const CString& caption, UINT type) {
    const int answer = DefaultNoticeAnswer(type);
    std::string line;
    // A caption takes the place of the icon word; the word appears only when the caption is empty.
    if (!caption.IsEmpty()) line += caption.str() + ": ";
    else if (const char* word = IconWord(type)) line += std::string(word) + ": ";
    line += text.str();
    // A box with only an OK button leaves no choice to report. A captionless MB_YESNO warning with
    // the text "Go on?" is written as "Warning: Go on? [Yes]".
    if ((type & MB_TYPEMASK) != MB_OK) line += std::string(" [") + AnswerWord(answer) + "]";
    WriteLine(line);
    return answer;
}

void CConsoleNoticeSink::Balloon(const CString& title, const CString& text, UINT /*icon*/, int /*ms*/) {
    WriteLine(title.IsEmpty() ? text.str() : title.str() + ": " + text.str());
}

int CRecordingNoticeSink::MessageBox(const CString& text, const CString& caption, UINT type) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Notice n;
    n.text = text;
    n.caption = caption;
    n.type = type;
    // Queued answers are used in the order they were added, one per box, and are not compared with
    // the buttons the box offers.
    if (!m_answers.empty()) {
        n.answer = m_answers.front();
        m_answers.pop_front();
    } else {
        n.answer = DefaultNoticeAnswer(type);
    }
    m_notices.push_back(n);
    return n.answer;
}

void CRecordingNoticeSink::Balloon(const CString& title, const CString& text, UINT icon, int ms) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Notice n;
    // A balloon takes no answer from the queue, so its answer field stays 0.
    n.balloon = true;
    n.text = text;
    n.caption = title;
    n.type = icon;
    n.ms = ms;
    m_notices.push_back(n);
}

void CRecordingNoticeSink::QueueAnswer(int answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.push_back(answer);
}

std::vector<CRecordingNoticeSink::Notice> CRecordingNoticeSink::Notices() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy made under the lock, so the caller can walk through it while other threads
    // add notices.
    return m_notices;
}

size_t CRecordingNoticeSink::Count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_notices.size();
}

CString CRecordingNoticeSink::LastText() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Balloons share the list with boxes, so the last text may come from either.
    return m_notices.empty() ? CString() : m_notices.back().text;
}

void CRecordingNoticeSink::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notices.clear();
    // Unused answers go too, so that they cannot answer boxes shown later.
    m_answers.clear();
}

// The reference is used after the load without any lock, so a sink must outlive the calls that may
// still be running on it, even once it has been replaced.
CNoticeSink& GetNoticeSink() {
    CNoticeSink* sink = g_sink.load();
    return sink ? *sink : g_consoleSink;
}

// The exchange swaps and returns the old pointer in one step, so two threads setting sinks cannot
// both get the same previous one.
CNoticeSink* SetNoticeSink(CNoticeSink* sink) { return g_sink.exchange(sink); }

void SetNoticeAppTitle(const CString& title) {
    std::lock_guard<std::mutex> lock(g_titleMutex);
    g_appTitle = title;
}

CString GetNoticeAppTitle() {
    std::lock_guard<std::mutex> lock(g_titleMutex);
    return g_appTitle;
}

int AfxMessageBox(const CString& text, UINT type, UINT /*helpId*/) {
    // The title comes back as a copy and its mutex is already released when the sink runs, so a
    // box that stays open does not block SetNoticeAppTitle.
    return GetNoticeSink().MessageBox(text, GetNoticeAppTitle(), type);
}

int MessageBox(const void* /*owner*/, const CString& text, const CString& caption, UINT type) {
    return GetNoticeSink().MessageBox(text, caption, type);
}

void ShowBalloon(const CString& title, const CString& text, UINT icon, int ms) {
    GetNoticeSink().Balloon(title, text, icon, ms);
}
