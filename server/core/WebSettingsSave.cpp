/*
 * Checks the web settings entered by a user, brings them to the form they are stored in and writes
 * them to the security and main settings rows. Save runs these steps in that order: Check turns
 * back unfit paths before the database is touched, Stored adjusts the two folders, and both rows
 * are written in one transaction. The global g_WebSettings takes the new values only once that has
 * succeeded, so it does not run ahead of the database.
 */
#include "WebSettingsSave.h"

#include "ClientTransaction.h"
#include "QBWebSettings.h"
#include "WebSettingRowSave.h"

namespace {

// The parts of a path between its separators ("/" and "\").
std::vector<std::string> Components(const CString& strPath) {
    // Empty parts are kept: "/a//b" gives "", "a", "" and "b", and an empty path gives one empty
    // part.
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

bool HasControlCharacter(const CString& strText) {
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
    // negative there and count as control characters.
    for (char c : strText.str())
        if (static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

}  // namespace

const std::array<CWebSettingsSave::SortChoice, 5>& CWebSettingsSave::SortChoices() {
    // The number is not the position in the list: "Sport" comes first but carries 4. Reordering
    // the entries must keep each label with its number.
    static const std::array<SortChoice, 5> choices = {
        {{"Sport", 4}, {"Day", 0}, {"League", 3}, {"Day & League", 1}, {"Division", 2}}};
    return choices;
}

bool CWebSettingsSave::IsPlainUploadDirectory(const CString& strFolder) {
    if (strFolder.IsEmpty()) return true;
    // The first test turns back every name with a leading dot, ".web" too; HasDotComponent finds
    // only parts that are exactly "." or "..", at any depth.
    return strFolder[0] != '.' && !HasDotComponent(strFolder) && !HasControlCharacter(strFolder);
}

bool CWebSettingsSave::IsPlainPageDirectory(const CString& strFolder) {
    return !HasDotComponent(strFolder) && !HasControlCharacter(strFolder);
}

bool CWebSettingsSave::IsAbsoluteProgram(const CString& strProgram) {
    if (strProgram.IsEmpty()) return true;
    return strProgram[0] == '/' && !HasControlCharacter(strProgram);
}

CWebSettingsSave::Refusal CWebSettingsSave::Check(const CWebSettings& values) {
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

CWebSettings CWebSettingsSave::Stored(const CWebSettings& values) {
    CWebSettings stored = values;
    // One leading separator is dropped, so "/web/site" is stored as "web/site".
    if (!stored.upload_directory.IsEmpty() && (stored.upload_directory[0] == '/' || stored.upload_directory[0] == '\\'))
        stored.upload_directory = stored.upload_directory.Mid(1);
    if (stored.page_directory.IsEmpty()) stored.page_directory = g_strProgramFolder + "/pages";
    return stored;
}

bool CWebSettingsSave::Save(const CWebSettings& values, Refusal& refusal) {
    refusal = Check(values);
    if (refusal.field != NoField) return false;
    const CWebSettings stored = Stored(values);
    CString error;
    const bool ok = VkRunInTransaction(error, [&](CDatabase& db) {
        // The title is set before the work it describes, so that a failure, an exception included,
        // leaves the title of the step that was running.
        refusal.title = "Errors updating Security Settings.";
        CQBWebSettingSecurities securities(&db);
        const bool securityOK = VkSaveWebSettingRow<CQBWebSettingSecurity>(
            securities, securities.GetQBWebSettingSecurity(""), [&](CQBWebSettingSecurity& security) {
                security.SetFtpOption(stored.ftp_option);
                security.SetHostName(stored.host_name);
                security.SetSSL(stored.ssl);
                security.SetLoginName(stored.login_name);
                security.SetLoginPassword(stored.login_password);
                security.SetUploadDirectory(stored.upload_directory);
                security.SetPageDirectory(stored.page_directory);
                security.SetExternalProgram(stored.external_program);
                security.SetCommandLineArgument(stored.command_line_argument);
            }, error);
        if (!securityOK) return false;

        refusal.title = "Errors updating Main Settings.";
        CQBWebSettingMains mains(&db);
        const int nMains = mains.GetQBWebSettingMain("");
        return VkSaveWebSettingRow<CQBWebSettingMain>(mains, nMains, [&](CQBWebSettingMain& main) {
            main.SetContactName(stored.contact_name);
            main.SetEmailAddress(stored.email_address);
            main.SetHomePage(stored.home_page);
            main.SetCompanyName(stored.company_name);
            main.SetSort(stored.sort);
        }, error);
    });
    if (!ok) {
        // The field is still NoField here, which tells a failed write from a value that Check
        // refused.
        refusal.text = error;
        return false;
    }
    refusal = Refusal();
    g_WebSettings = stored;
    return true;
}
