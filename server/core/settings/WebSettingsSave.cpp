/*
 * Checks the web settings as the pane holds them, turns them into the form they are stored in, and
 * writes the publishing row and the main row together. Save runs Check first and stops at the
 * first bad field, then works on the result of Stored, so the checks see what was typed and the
 * tables get the normalised values. The caller's loaded copy is what changes are measured against,
 * and it and the shared g_WebSettings move on only after the transaction has succeeded.
 */
#include "server/core/settings/WebSettingsSave.h"

#include "dbcore/VkColumnCopy.h"
#include "desktop/core/TransactionWork.h"
#include "data/QBWebSettingsValue.h"

namespace {

// The parts of a path between its separators ("/" and "\").
std::vector<std::string> Components(const CString& strPath) {
    // A path with n separators gives n + 1 parts, empty ones included: "/a/.." gives "", "a" and
    // "..". The dot check compares whole parts, so "a..b" passes.
    std::vector<std::string> parts;
    std::string part;
    for (char c : strPath.str()) {
        if (c == '/' || c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

bool HasDotComponent(const CString& strPath) {
    for (const std::string& part : Components(strPath))
        if (part == "." || part == "..") return true;
    return false;
}

bool HoldsControlCharacter(const CString& strText) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters would be refused as control characters.
    for (char c : strText.str())
        if (static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

// The parts the pane shows: the publishing row and the site columns of the
// main row.
constexpr unsigned kParts = CQBWebSettingsValue::Publishing | CQBWebSettingsValue::Site;

}  // namespace

const std::array<CWebSettingsSave::SortChoice, 5>& CWebSettingsSave::SortChoices() {
    // A place in the list is not the stored value: place 0, "Sport", stores 4. Translate through
    // value in both directions.
    static const std::array<SortChoice, 5> choices = {
        {{"Sport", 4}, {"Day", 0}, {"League", 3}, {"Day & League", 1}, {"Division", 2}}};
    return choices;
}

bool CWebSettingsSave::IsPlainUploadDirectory(const CString& strFolder) {
    // The empty case leaves first, so that the first character can be read below.
    if (strFolder.IsEmpty()) return true;
    return strFolder[0] != '.' && !HasDotComponent(strFolder) && !HoldsControlCharacter(strFolder);
}

bool CWebSettingsSave::IsPlainPageDirectory(const CString& strFolder) {
    return !HasDotComponent(strFolder) && !HoldsControlCharacter(strFolder);
}

bool CWebSettingsSave::IsAbsoluteProgram(const CString& strProgram) {
    if (strProgram.IsEmpty()) return true;
    return strProgram[0] == '/' && !HoldsControlCharacter(strProgram);
}

CWebSettingsSave::Refusal CWebSettingsSave::Check(const CQBWebSettingsValue& values) {
    if (!IsPlainUploadDirectory(values.upload_directory))
        return {UploadDirectory, "Upload Directory Invalid.",
                "Upload directory must be a fully qualified name. No directives like '../' can be used."};
    if (!IsAbsoluteProgram(values.external_program))
        return {ExternalProgram, "Program Path Invalid.",
                "Program path must be the full path of the program, beginning with '/'."};
    if (!IsPlainPageDirectory(values.page_directory))
        return {PageDirectory, "Pages Folder Invalid.",
                "The folder to create pages in must be a plain path. No directives like '../' can be used."};
    return {};
}

CQBWebSettingsValue CWebSettingsSave::Stored(const CQBWebSettingsValue& values) {
    CQBWebSettingsValue stored = values;
    if (!stored.upload_directory.IsEmpty() && (stored.upload_directory[0] == '/' || stored.upload_directory[0] == '\\'))
        stored.upload_directory = stored.upload_directory.Mid(1);
    if (stored.page_directory.IsEmpty()) stored.page_directory = g_strProgramFolder + "/pages";
    return stored;
}

CQBWebSettingsValue CWebSettingsSave::Read() {
    g_WebSettings.Refresh(kParts);
    return g_WebSettings;
}

bool CWebSettingsSave::Save(CQBWebSettingsValue& loaded, const CQBWebSettingsValue& values, Refusal& refusal,
                            const std::function<bool(const char*)>& asLoaded) {
    // This also clears whatever an earlier save left in refusal, its stale flag included.
    refusal = Check(values);
    if (refusal.field != NoField) return false;
    CQBWebSettingsValue stored = Stored(values);
    // A pages folder left as the pane showed it is no change (an empty one
    // shows as the default folder).
    if (stored.page_directory == Stored(loaded).page_directory) stored.page_directory = loaded.page_directory;
    if (asLoaded) {
        VkCopyColumns(stored.PublishingRow(), loaded.PublishingRow(), asLoaded);
        VkCopyColumns(stored.MainRow(), loaded.MainRow(), asLoaded);
    }
    CString error;
    // True from the start, so a transaction that fails outside the two row saves counts as a
    // database failure.
    bool fromDatabase = true;
    const auto save = [&](CDatabase& db) {
        // Set before each row is written, so that on failure the title names the row being saved.
        refusal.title = "Errors updating Security Settings.";
        if (!stored.Save(db, CQBWebSettingsValue::Publishing, loaded, error, &fromDatabase, &refusal.stale))
            return false;
        refusal.title = "Errors updating Main Settings.";
        return stored.Save(db, CQBWebSettingsValue::Site, loaded, error, &fromDatabase, &refusal.stale);
    };
    // Nothing changed writes nothing and takes no lock.
    const bool ok = !stored.Changes(CQBWebSettingsValue::Publishing | CQBWebSettingsValue::Site, loaded) ||
                    VkRunInTransaction(error, save);
    if (!ok) {
        refusal.text = error;
        refusal.fromDatabase = fromDatabase;
        return false;
    }
    // The save sets a title even when it succeeds, so refusal is emptied here.
    refusal = Refusal();
    loaded.TakeParts(stored, kParts);
    g_WebSettings.TakeParts(stored, kParts);
    return true;
}
