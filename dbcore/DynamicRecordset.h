// The generic recordset every table class reads through: it runs any
// SELECT, discovers the result's columns at the first fetch, gives each a
// CDynamicField of a kind chosen from its SQL type, and lets the caller read
// the columns of the current row by name.
//
//     CDynamicRecordset rs(&db);
//     if (rs.Open(sql) != 0) {
//         // the database rejected the statement: the notice has been shown
//         // (but for a lock wait that timed out: the caller tells it);
//         // rs.GetLastOpenError() is the database's message (for that wait
//         // CDBException::kLockWaitTimeoutText) and
//         // rs.GetOpenException() the whole exception (code, state, origin)
//         return -1;
//     }
//     while (!rs.IsEOF()) {
//         long id = rs.m_pFields[rs.GetFieldIndex("id")].AsLong();
//         CString name = rs.GetValueAsString("name");
//         rs.MoveNext();
//     }
//     rs.Close();
//
// A failed Open is never an empty result: Open returns -1, HasOpenFailed()
// is TRUE and IsEOF() is TRUE, so a read loop that ignores the result still
// reads nothing. Exceptions from later moves (a lost connection) are
// CDBException* and pass to the caller.
#pragma once

#include <memory>

#include "platform/Containers.h"
#include "platform/Odbc.h"
#include "platform/OleDateTime.h"

// One column of the current row: a kind and value (the variant), a null
// flag and the column's key in the recordset's name map.
class CDynamicField : public CDBVariant {
public:
    CDynamicField() = default;
    ~CDynamicField() override = default;

    // 0 for NULL; numbers as they are (floating values truncated toward
    // zero); text by its leading whole number; 0 for other kinds.
    long AsLong() const;
    int AsInt() const { return static_cast<int>(AsLong()); }
    // 0.0 for NULL; numbers as they are; text by its leading number ("C"
    // locale); 0.0 for other kinds.
    double AsDouble() const;
    // A null date for NULL or an unbound column; timestamps as they are;
    // whole numbers as seconds after 1 January 1970 in local time; text
    // through COleDateTime::ParseDateTime (invalid when unreadable); an
    // invalid date for yes/no, byte and long binary.
    COleDateTime AsDate() const;
    // "T"/"F", a byte as one character, "%hd", "%ld", "%f", the date's
    // default text, the text, or the long binary's bytes. A NULL column of
    // any kind gives "".
    CString AsText() const;
    // AsText without trailing white space.
    CString AsString() const;
    // The value as a truth: false for NULL or an unbound column; yes/no as
    // it is; a byte that is 'T' or '1'; a number other than zero; a text
    // whose first character is 'T' or '1' ("True" is true, "true" is not);
    // false for dates and long binary.
    bool AsBool() const;

    // Set a new value, converted to the column's kind; the field is then
    // no longer NULL. A kind a value does not convert to keeps its value
    // (a number or truth into a date column). Numbers are written as text
    // in the "C" locale, and texts read as numbers and dates the same way
    // everywhere: a text that is no date leaves a date column as it was; a
    // date that is not valid makes a date column NULL and a text column
    // empty. Out-of-range numbers are clamped to the column's range.
    CDynamicField& SetValue(bool value);
    CDynamicField& SetValue(int value);
    CDynamicField& SetValue(long value);
    CDynamicField& SetValue(const COleDateTime& value);
    CDynamicField& SetValue(const CString& value);
    CDynamicField& SetValue(const char* value);

    // TRUE when the column is NULL in the current row (and before a fetch).
    BOOL m_bNull = TRUE;
    // The key: the column name in capitals, numbered NAME2, NAME3 when the
    // name occurs more than once in the result.
    CString m_strName;
};

class CDynamicRecordset : public CRecordset {
public:
    explicit CDynamicRecordset(CDatabase* database);
    ~CDynamicRecordset() override;

    // Runs the statement and makes the first row current (when there is
    // one). Returns 0 on success. When the database rejects the statement
    // (or memory runs out) the error is shown through AfxMessageBox (the
    // database's message, or "Memory Error"), the recordset is left closed
    // with no rows, and the result is -1. A locking read that waited for
    // another connection's row lock longer than the connection's lock wait
    // shows nothing: its error is CDBException::kLockWaitTimeoutText, and
    // the work that read under lock tells the user once, as for a write.
    int Open(LPCTSTR sql, UINT openType = AFX_DB_USE_DEFAULT_TYPE, DWORD options = 0);

    // After Open: TRUE when it failed.
    BOOL HasOpenFailed() const { return m_bOpenFailed; }
    // After a failed Open: the database's error message ("Memory Error"
    // when memory ran out, kLockWaitTimeoutText for a lock wait that timed
    // out); "" otherwise.
    const CString& GetLastOpenError() const { return m_strOpenError; }
    // After a failed Open: the exception it caught (return code, message,
    // state/native/origin), or nullptr (success, or out of memory).
    const CDBException* GetOpenException() const { return m_pOpenException.get(); }

    // The base's move, preceded by building the fields at the first fetch
    // after an Open.
    void Move(long rows, WORD fetchType = SQL_FETCH_RELATIVE) override;

    // The index of the column with that key (compared without regard to
    // case), or -1.
    int GetFieldIndex(LPCTSTR name) const;
    // The key of the column at that index, or "".
    CString GetFieldName(int index) const;
    // AsString of the named column of the current row; "" for a name that
    // is not a column of the result.
    CString GetValueAsString(LPCTSTR name) const;
    // The field at an index, or nullptr when out of range.
    CDynamicField* GetField(int index);
    const CDynamicField* GetField(int index) const;

    [[noreturn]] void ThrowDBException(SQLRETURN retCode, SQLHSTMT hstmt = SQL_NULL_HSTMT) override;

    // The fields of the result's columns (m_nFields of them are in use),
    // indexed by GetFieldIndex. Reused by a later statement with no more
    // columns.
    std::unique_ptr<CDynamicField[]> m_pFields;
    int m_nAllocatedFields = 0;

protected:
    void DoFieldExchange(CFieldExchange* fx) override;
    void BuildFields();

    CMapStringToInt m_mapNames{10};
    BOOL m_bRebuild = FALSE;
    BOOL m_bOpenFailed = FALSE;
    CString m_strOpenError;
    VkExceptionPtr<CDBException> m_pOpenException;
};
