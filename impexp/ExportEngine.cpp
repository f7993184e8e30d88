#include "impexp/ExportEngine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "util/DateText.h"
#include "dbcore/DynamicRecordset.h"
#include "platform/FileReplacement.h"
#include "impexp/ExportLayout.h"
#include "part/data/MemberDatabase.h"
#include "util/VkUFunctions.h"

namespace {

// Date patterns of the export formats.
const char* DatePattern(const CString& format) {
    static const std::pair<const char*, const char*> kPatterns[] = {
        {"mm/dd/yyyy", "%m/%d/%Y"}, {"mm/dd/yy", "%m/%d/%y"},   {"m/d/yyyy", "%#m/%#d/%Y"}, {"m/d/yy", "%#m/%#d/%y"},
        {"mmddyyyy", "%m%d%Y"},     {"mmddyy", "%m%d%y"},       {"yyyymmdd", "%Y%m%d"},     {"yymmdd", "%y%m%d"},
        {"mm-dd-yyyy", "%m-%d-%Y"}, {"mm-dd-yy", "%m-%d-%y"},   {"m-d-yy", "%#m-%#d-%y"},   {"m-d-yyyy", "%#m-%#d-%Y"},
    };
    for (const auto& [name, pattern] : kPatterns)
        if (format == name) return pattern;
    return nullptr;
}

// The two texts of a "Yes/No" style format: before and after its first "/".
void SplitChoice(const CString& format, CString& first, CString& second) {
    const int slash = format.Find('/');
    first = slash < 0 ? format : format.Left(slash);
    second = slash < 0 ? CString() : format.Mid(slash + 1);
}

// Only one SELECT may be given on the command line: the export reads.
bool IsSingleSelect(CString query) {
    query.TrimLeft();
    return query.Left(6).CompareNoCase("select") == 0 && query.GetLength() > 6 &&
           std::isspace(static_cast<unsigned char>(query[6])) && query.Find(';') < 0;
}

// The length of a file's text up to the end of its last whole record of
// recordBytes bytes, each ending in "\r\n": the whole text when it ends so;
// else the last multiple of the record's bytes that ends a record, or else
// the end of its last line (the file holds lines of other lengths too).
size_t WholeRecordsLength(const std::string& text, size_t recordBytes) {
    const auto endsRecord = [&](size_t end) { return end >= 2 && text.compare(end - 2, 2, "\r\n") == 0; };
    if (text.empty() || endsRecord(text.size())) return text.size();
    const size_t whole = text.size() - text.size() % recordBytes;
    if (endsRecord(whole)) return whole;
    const size_t line = text.rfind("\r\n");
    return line == std::string::npos ? 0 : line + 2;
}

// The export file, locked against other exports for the run, and its
// replacement: its text as the run found it, and the text written in its
// place as a whole.
class CExportFile {
public:
    CExportFile() = default;
    CExportFile(const CExportFile&) = delete;
    CExportFile& operator=(const CExportFile&) = delete;
    ~CExportFile() {
        if (m_fd >= 0) close(m_fd);
    }

    // False when the file cannot be written, read or locked, or no
    // replacement can be made in its folder.
    bool Open(const CString& strPath) {
        bool found = false;
        for (int attempt = 0; attempt < 10 && !found; ++attempt) {
            m_fd = open(strPath.GetString(), O_RDWR | O_CLOEXEC);
            if (m_fd < 0) {
                if (errno != ENOENT) return false;
                found = true;
                break;
            }
            // The lock is on the file found: a run that renamed its copy over
            // the name meanwhile left another file there, which is locked in
            // its turn.
            struct stat locked {}, named {};
            if (flock(m_fd, LOCK_EX | LOCK_NB) != 0 || fstat(m_fd, &locked) != 0 || !S_ISREG(locked.st_mode))
                return false;
            if (stat(strPath.GetString(), &named) == 0 && named.st_dev == locked.st_dev && named.st_ino == locked.st_ino) {
                m_bExisted = found = true;
                break;
            }
            close(m_fd);
            m_fd = -1;
        }
        if (!found || (m_bExisted && !ReadAll())) return false;
        // The copies that stopped runs left beside it go.
        const std::string path = strPath.str();
        const size_t slash = path.rfind('/');
        RemoveLeftoverReplacements(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
        return m_replacement.Create(path, CFileReplacement::kKeepTheFile);
    }
    bool Existed() const { return m_bExisted; }
    const std::string& Text() const { return m_text; }
    // False, with errno set, when the text could not be written or renamed
    // over the file (which is then as it was).
    bool Replace(const std::string& text) {
        if (!m_replacement.Write(text)) return false;
        return m_bExisted ? m_replacement.Rename() : m_replacement.RenameToNewFile();
    }

private:
    bool ReadAll() {
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            m_text.append(buffer, static_cast<size_t>(n));
        }
    }

    int m_fd = -1;
    bool m_bExisted = false;
    std::string m_text;
    CFileReplacement m_replacement;
};

// How many of the records that lost characters the closing message names.
constexpr long kLossyRecordsNamed = 5;

class CMemberExport {
public:
    explicit CMemberExport(std::ostream& out) : m_out(out) {}
    bool Run(const CString& strTemplateName, const CString& strFileName, const CString& strModifiedDate,
             const CString& strExpirationDate, const CString& strQuery);

private:
    bool Fail(const CString& message) {
        m_out.write(message.GetString(), message.GetLength());
        m_out.flush();
        return false;
    }
    // The result of opening a read of the member database; false with the
    // message written when the database refused it.
    bool Opened(bool bOpened, CDynamicRecordset& rs) {
        if (bOpened) return true;
        return Fail(CString::Sprintf("The member database refused the query.\r\n\tError: %s\r\n", rs.GetLastOpenError()));
    }
    CString FieldValue(const CMemberTemplateField& field, CDynamicRecordset& members);
    CString BlockCode(const CString& category, const CString& subCategory);
    bool Truth(CDynamicRecordset& rs, const CString& column) const;

    std::ostream& m_out;
    CDatabase m_database;
    CMemberDatabaseQueries m_queries{0};
    std::map<std::pair<CString, CString>, CString> m_blockCodes;
};

bool CMemberExport::Truth(CDynamicRecordset& rs, const CString& column) const {
    const int index = rs.GetFieldIndex(column);
    return index >= 0 && rs.GetField(index)->AsBool();
}

CString CMemberExport::BlockCode(const CString& category, const CString& subCategory) {
    const auto key = std::make_pair(category, subCategory);
    auto it = m_blockCodes.find(key);
    if (it != m_blockCodes.end()) return it->second;
    CString code = category;
    CDynamicRecordset rs(&m_database);
    if (m_queries.OpenCategory(rs, category, subCategory)) {
        if (!rs.IsEOF()) code = rs.GetValueAsString("Code");
        rs.Close();
    }
    m_blockCodes.emplace(key, code);
    return code;
}

CString CMemberExport::FieldValue(const CMemberTemplateField& field, CDynamicRecordset& members) {
    const CString& name = field.m_strFieldName;
    const CString& format = field.m_strFormat;
    auto is = [&](const char* n) { return name.CompareNoCase(n) == 0; };
    if (is("DOB") || is("Start_Date") || is("End_Date")) {
        const int index = members.GetFieldIndex(name);
        if (index < 0) return CString();
        const COleDateTime date = members.GetField(index)->AsDate();
        if (date.GetStatus() != COleDateTime::valid || date.Format("%m/%d/%Y") == "12/30/1899") return CString();
        const char* pattern = DatePattern(format);
        return pattern ? date.Format(pattern) : CString();
    }
    if (is("Deduction") || is("Quorbell") || is("Lindqor")) {
        CString yes, no;
        SplitChoice(format, yes, no);
        return Truth(members, name) ? yes : no;
    }
    if (is("Gender")) {
        CString male, female;
        SplitChoice(format, male, female);
        return Truth(members, name) ? female : male;
    }
    if (is("Last_Name")) {
        const CString last = members.GetValueAsString("Last_Name");
        if (format == "Last, First M." || format == "Last, First M")
            return CString::Sprintf(format == "Last, First M." ? "%s, %s %s." : "%s, %s %s", last,
                                    members.GetValueAsString("First_Name"), members.GetValueAsString("MI"));
        return last;
    }
    if (is("Category")) {
        const CString category = members.GetValueAsString("Category");
        return format == "Block Code" ? BlockCode(category, members.GetValueAsString("Sub_Category")) : category;
    }
    if (is("City")) {
        // Separate fields: the city alone.
        if (format == "Seperate Fields") return members.GetValueAsString("City");
        return CString::Sprintf("%s, %s %s", members.GetValueAsString("City"), members.GetValueAsString("State"),
                                members.GetValueAsString("Zip"));
    }
    return members.GetValueAsString(name);
}

bool CMemberExport::Run(const CString& strTemplateName, const CString& strFileName, const CString& strModifiedDate,
                        const CString& strExpirationDate, const CString& strQuery) {
    // The records are appended to a copy of the file, in its folder, which
    // is renamed over it once written whole: a run that fails or is stopped
    // at any moment leaves the file as it found it (or no file, when there
    // was none). Nobody else may write the file meanwhile.
    CExportFile file;
    if (!file.Open(strFileName)) return Fail(CString::Sprintf("Could not open export file '%s'", strFileName));

    if (!strQuery.IsEmpty() && !IsSingleSelect(strQuery))
        return Fail("The query of the -q option must be a single SELECT statement.\r\n");

    m_queries = CMemberDatabaseQueries(CVkUFunctions::GetMemberDatabaseType());
    try {
        m_database.Open(CVkUFunctions::GetMemberDatabaseDSN(), FALSE, TRUE);
    } catch (CDBException* e) {
        e->Delete();
        return Fail("Failed to open VkMain Database.  Please check ODBC Admin configuration.\r\n");
    }

    long nRecordLength = 0;
    std::vector<CMemberTemplateField> fields;
    {
        CDynamicRecordset rs(&m_database);
        if (!Opened(m_queries.OpenTemplate(rs, strTemplateName), rs)) return false;
        if (rs.IsEOF()) return Fail("Template not found.\r\n");
        if (!Truth(rs, "Export")) return Fail("Template must be an Export template when using the -e option.\r\n");
        const CString type = rs.GetValueAsString("Type");
        if (type != "Member")
            return Fail(CString::Sprintf("Template type '%s' has no member layout: only Member templates are exported.\r\n", type));
        rs.Close();
    }
    {
        CDynamicRecordset rs(&m_database);
        if (!Opened(m_queries.OpenMemberTemplate(rs, strTemplateName), rs)) return false;
        if (rs.IsEOF()) return Fail("Template Error. Please contact Vellkamp Technical Support for assistance.\r\n");
        const int lengthIndex = rs.GetFieldIndex("Record_Length");
        nRecordLength = lengthIndex < 0 ? 0 : rs.GetField(lengthIndex)->AsLong();
        // The layout's columns from the third on are the fields, whatever
        // their order in the row; the first two are its name and length.
        for (int i = 0; i < rs.GetODBCFieldCount(); ++i) {
            const CString name = rs.GetFieldName(i);
            if (name.CompareNoCase("Template_Name") == 0 || name.CompareNoCase("Record_Length") == 0) continue;
            if (name.CompareNoCase("id") == 0) continue;
            fields.push_back(ParseMemberTemplateField(name, rs.GetField(i)->AsString()));
        }
        rs.Close();
    }
    const CString layoutError = CheckExportLayout(nRecordLength, fields);
    if (!layoutError.IsEmpty()) return Fail(layoutError);

    // The dates of the command line (mmddyyyy), checked before the run.
    const COleDateTime expiresOn = MakeDateFromText(strExpirationDate, FALSE);
    const COleDateTime modifiedSince = MakeDateFromText(strModifiedDate, FALSE);

    std::string lines;
    // Characters that windows-1252 cannot hold are written as '?': the run
    // counts them and names the first records that lost any.
    long nLost = 0, nLossyRecords = 0, nRecord = 0;
    CString lossyRecords;
    try {
        CDynamicRecordset members(&m_database);
        const bool opened = strQuery.IsEmpty()
                                ? m_queries.OpenMembers(members, strExpirationDate.IsEmpty() ? nullptr : &expiresOn,
                                                        strModifiedDate.IsEmpty() ? nullptr : &modifiedSince)
                                : m_queries.OpenStatement(members, strQuery);
        if (!Opened(opened, members)) return false;
        while (!members.IsEOF()) {
            CFixedWidthRecord record(static_cast<int>(nRecordLength));
            for (const CMemberTemplateField& field : fields) {
                if (field.m_nStart <= 0) continue;
                CString value = FieldValue(field, members);
                if (value.IsEmpty() && !field.m_strDefault.IsEmpty()) value = field.m_strDefault;
                record.Place(field.m_nStart, field.m_nLength, value);
            }
            const long lostBefore = nLost;
            lines += record.Windows1252Line(&nLost);
            ++nRecord;
            if (nLost > lostBefore && ++nLossyRecords <= kLossyRecordsNamed) {
                if (!lossyRecords.IsEmpty()) lossyRecords += ", ";
                lossyRecords += CString::Sprintf("%ld", nRecord);
                const int idIndex = members.GetFieldIndex("ID_Number");
                if (idIndex >= 0) lossyRecords += CString::Sprintf(" (ID %s)", members.GetField(idIndex)->AsString());
            }
            members.MoveNext();
        }
        members.Close();
    } catch (CDBException* e) {
        const CString text = e->m_strError;
        e->Delete();
        return Fail(CString::Sprintf("Error reading the members.\r\n\tError: %s\r\n", text));
    }

    // The records are appended together once all were read, behind the
    // whole records the file holds.
    const size_t kept = WholeRecordsLength(file.Text(), static_cast<size_t>(nRecordLength) + 2);
    if (!file.Replace(file.Text().substr(0, kept) + lines)) {
        const CString reason = std::strerror(errno);
        return Fail(CString::Sprintf(file.Existed() ? "Could not write export file '%s': %s. Nothing was exported: the "
                                                      "file was left as it was before this run.\r\n"
                                                    : "Could not write export file '%s': %s. Nothing was exported: "
                                                      "this run made no file.\r\n",
                                     strFileName, reason));
    }
    if (kept < file.Text().size()) {
        const CString cut = CString::Sprintf("Export file '%s' ended in %ld byte(s) of a record that an earlier run did not finish: "
                                  "they were cut off before this run's records.\r\n",
                                             strFileName, static_cast<long>(file.Text().size() - kept));
        m_out.write(cut.GetString(), cut.GetLength());
    }
    // A run that wrote every record keeps them, also one that wrote "?"
    // for characters windows-1252 has no form for.
    m_database.Close();
    if (nLost > 0)
        return Fail(CString::Sprintf(
            "%ld character(s) in %ld record(s) have no windows-1252 form and were written as \"?\" to '%s': "
            "record(s) %s%s. Correct those names before importing the file again.\r\n",
            nLost, nLossyRecords, strFileName, lossyRecords, nLossyRecords > kLossyRecordsNamed ? ", ..." : ""));
    return true;
}

}  // namespace

bool ExportMembers(CString strTemplateName, CString strFileName, CString strModifiedDate, CString strExpirationDate,
                   CString strQuery, std::ostream& out) {
    CMemberExport run(out);
    return run.Run(strTemplateName, strFileName, strModifiedDate, strExpirationDate, strQuery);
}

bool ExportMembers(CString strTemplateName, CString strFileName, CString strModifiedDate, CString strExpirationDate,
                   CString strQuery) {
    return ExportMembers(strTemplateName, strFileName, strModifiedDate, strExpirationDate, strQuery, std::cout);
}
