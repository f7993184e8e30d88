/*
 * Runs a SELECT and holds the current row as fields whose kinds follow the SQL types of the
 * result's columns. Open clears what the last statement left and marks the fields for rebuilding;
 * the first Move then builds them and the name map, and DoFieldExchange refills them from the
 * fetched row. Callers find a field through its capitalised key and read it with the As functions,
 * which convert from whatever kind it has. The SetValue functions convert the other way and change
 * only the field in memory.
 */
#include "dbcore/DynamicRecordset.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "platform/Notice.h"

namespace {

// A fixed list, so the result depends neither on the locale nor on the sign of char, as isspace
// would.
bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// atol: the leading whole number of a text, 0 when there is none; a number
// too large for a long gives the nearest long.
long LeadingLong(const char* s) {
    while (IsCSpace(*s)) ++s;
    bool negative = false;
    // The sign is consumed even when no digit follows: "-" gives 0, "-12abc" gives -12.
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    unsigned long long value = 0;
    const unsigned long long limit = negative ? static_cast<unsigned long long>(std::numeric_limits<long>::max()) + 1
                                              : static_cast<unsigned long long>(std::numeric_limits<long>::max());
    for (; *s >= '0' && *s <= '9'; ++s) {
        value = value * 10 + static_cast<unsigned long long>(*s - '0');
        if (value > limit) {
            value = limit;
            while (*s >= '0' && *s <= '9') ++s;
            break;
        }
    }
    // The smallest long has no positive counterpart, so it is returned directly instead of being
    // negated from a long.
    if (negative) return value == limit ? std::numeric_limits<long>::min() : -static_cast<long>(value);
    return static_cast<long>(value);
}

// atof in the "C" locale, whatever the program's locale is.
double LeadingDouble(const char* s) {
    // Created once, at the first call, and kept for the life of the program. With it "1.5" reads
    // as 1.5 even where the program's locale writes a decimal comma.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(s, nullptr, cLocale);
}

// A floating value truncated toward zero into a long (NaN gives 0).
long Truncate(double v) {
    if (std::isnan(v)) return 0;
    // The bound is 2 to the power 63, one more than the largest 64-bit long. Casting a double at
    // or beyond it is undefined, hence >= and a return before the cast.
    if (v >= 9.2233720368547758e18) return std::numeric_limits<long>::max();
    if (v <= -9.2233720368547758e18) return std::numeric_limits<long>::min();
    return static_cast<long>(v);
}

// A null date says there is no value; an invalid one says there is a value that cannot be read as
// a date.
COleDateTime NullDate() { return COleDateTime::WithStatus(COleDateTime::null); }
COleDateTime InvalidDate() { return COleDateTime::WithStatus(COleDateTime::invalid); }

// The kind a column of an SQL type is read as. Text of every length is read
// as text (a long text read as binary would be decoded by the SQLite driver:
// a stored "x'41'" would read as "A"); only binary columns are long binary.
DWORD KindOfSqlType(SQLSMALLINT type) {
    switch (type) {
    case SQL_BIT: return DBVT_BOOL;
    case SQL_TINYINT: return DBVT_UCHAR;
    case SQL_SMALLINT: return DBVT_SHORT;
    case SQL_INTEGER: return DBVT_LONG;
    case SQL_REAL: return DBVT_SINGLE;
    case SQL_FLOAT:
    case SQL_DOUBLE: return DBVT_DOUBLE;
    case SQL_DATE:  // ODBC 2 codes, which the SQLite driver reports
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP: return DBVT_DATE;
    case SQL_CHAR:
    case SQL_VARCHAR:
    // Exact decimals and 64-bit integers are read as text too, so no digits are lost by passing
    // through a double. The As functions parse them on demand: "12.50" gives 12 from AsLong and
    // 12.5 from AsDouble.
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_BIGINT:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return DBVT_STRING;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return DBVT_BINARY;
    // A type not listed stays unbound: DoFieldExchange skips it and the field reads as NULL.
    default: return DBVT_NULL;
    }
}

}  // namespace

// ------------------------------------------------------------ CDynamicField

long CDynamicField::AsLong() const {
    // The null flag is kept apart from the value, so it is tested before any value member is
    // looked at.
    if (m_bNull) return 0;
    switch (m_dwType) {
    case DBVT_BOOL: return m_boolVal ? 1 : 0;
    case DBVT_UCHAR: return m_chVal;
    case DBVT_SHORT: return m_iVal;
    case DBVT_LONG: return m_lVal;
    case DBVT_SINGLE: return Truncate(m_fltVal);
    case DBVT_DOUBLE: return Truncate(m_dblVal);
    case DBVT_STRING: return LeadingLong(m_pstring->GetString());
    default: return 0;
    }
}

double CDynamicField::AsDouble() const {
    if (m_bNull) return 0.0;
    switch (m_dwType) {
    case DBVT_BOOL: return m_boolVal ? 1.0 : 0.0;
    case DBVT_UCHAR: return m_chVal;
    case DBVT_SHORT: return m_iVal;
    case DBVT_LONG: return static_cast<double>(m_lVal);
    case DBVT_SINGLE: return m_fltVal;
    case DBVT_DOUBLE: return m_dblVal;
    case DBVT_STRING: return LeadingDouble(m_pstring->GetString());
    default: return 0.0;
    }
}

COleDateTime CDynamicField::AsDate() const {
    if (m_bNull) return NullDate();
    switch (m_dwType) {
    case DBVT_NULL: return NullDate();
    case DBVT_SHORT: return COleDateTime(static_cast<std::time_t>(m_iVal));
    case DBVT_LONG: return COleDateTime(static_cast<std::time_t>(m_lVal));
    // The fraction of a second is dropped: 86400.9 is taken as 86400, one day after the start of
    // 1970.
    case DBVT_SINGLE: return COleDateTime(static_cast<std::time_t>(Truncate(m_fltVal)));
    case DBVT_DOUBLE: return COleDateTime(static_cast<std::time_t>(Truncate(m_dblVal)));
    case DBVT_DATE: return COleDateTime(*m_pdate);
    case DBVT_STRING: {
        COleDateTime d;
        if (!d.ParseDateTime(m_pstring->GetString())) d.SetStatus(COleDateTime::invalid);
        return d;
    }
    default: return InvalidDate();  // yes/no, byte, long binary
    }
}

CString CDynamicField::AsText() const {
    if (m_bNull) return CString();
    CString s;
    switch (m_dwType) {
    case DBVT_BOOL: return CString(m_boolVal ? "T" : "F");
    // The byte is a character code, not a number to print: 65 gives "A", not "65".
    case DBVT_UCHAR: return CString(static_cast<char>(m_chVal), 1);
    case DBVT_SHORT: s.Format("%hd", m_iVal); return s;
    case DBVT_LONG: s.Format("%ld", m_lVal); return s;
    // "%f" writes six decimals, so 2.5 becomes "2.500000".
    case DBVT_SINGLE: s.Format("%f", static_cast<double>(m_fltVal)); return s;
    case DBVT_DOUBLE: s.Format("%f", m_dblVal); return s;
    case DBVT_DATE: return COleDateTime(*m_pdate).Format();
    case DBVT_STRING: return *m_pstring;
    // The length is passed explicitly, so zero bytes inside the data do not end the text.
    case DBVT_BINARY:
        return CString(std::string(reinterpret_cast<const char*>(m_pbinary->GetData()), m_pbinary->m_dwDataLength));
    default: return CString();
    }
}

CString CDynamicField::AsString() const {
    CString s = AsText();
    // Only the right end is trimmed, which removes the padding of fixed-length CHAR columns;
    // leading blanks stay.
    s.TrimRight();
    return s;
}

bool CDynamicField::AsBool() const {
    if (m_bNull) return false;
    switch (m_dwType) {
    case DBVT_BOOL: return m_boolVal != 0;
    case DBVT_UCHAR: return m_chVal == 'T' || m_chVal == '1';
    case DBVT_SHORT: return m_iVal != 0;
    case DBVT_LONG: return m_lVal != 0;
    case DBVT_SINGLE: return m_fltVal != 0.0f;
    case DBVT_DOUBLE: return m_dblVal != 0.0;
    // The empty test comes first so that character 0 is looked at only when there is one.
    case DBVT_STRING: return !m_pstring->IsEmpty() && ((*m_pstring)[0] == 'T' || (*m_pstring)[0] == '1');
    default: return false;  // dates, long binary, unbound
    }
}

// Each overload clears the null flag only after a conversion has taken place. A kind without one
// returns early, so a NULL field stays NULL and an old value stays as it was.
CDynamicField& CDynamicField::SetValue(bool value) {
    switch (m_dwType) {
    case DBVT_BOOL: m_boolVal = value ? TRUE : FALSE; break;
    // 'T' and 'F' are what AsBool looks for, so a truth set on a byte or text field reads back the
    // same.
    case DBVT_UCHAR: m_chVal = static_cast<unsigned char>(value ? 'T' : 'F'); break;
    case DBVT_SHORT: m_iVal = value ? 1 : 0; break;
    case DBVT_LONG: m_lVal = value ? 1 : 0; break;
    case DBVT_SINGLE: m_fltVal = value ? 1.0f : 0.0f; break;
    case DBVT_DOUBLE: m_dblVal = value ? 1.0 : 0.0; break;
    // One character (GCC 12 at -O2 sees a false overlap in assigning a literal here).
    case DBVT_STRING: *m_pstring = value ? 'T' : 'F'; break;
    default: return *this;
    }
    m_bNull = FALSE;
    return *this;
}

// Without this overload an int argument would be ambiguous, as it converts equally well to bool
// and to long.
CDynamicField& CDynamicField::SetValue(int value) { return SetValue(static_cast<long>(value)); }

CDynamicField& CDynamicField::SetValue(long value) {
    switch (m_dwType) {
    case DBVT_BOOL: m_boolVal = value != 0 ? TRUE : FALSE; break;
    case DBVT_UCHAR: m_chVal = static_cast<unsigned char>(value & 0xFF); break;
    case DBVT_SHORT:
        // Clamped before the cast: 40000 is stored as 32767, where a bare cast would wrap it to a
        // negative number.
        m_iVal = static_cast<short>(std::clamp<long>(value, std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
        break;
    case DBVT_LONG: m_lVal = value; break;
    case DBVT_SINGLE: m_fltVal = static_cast<float>(value); break;
    case DBVT_DOUBLE: m_dblVal = static_cast<double>(value); break;
    case DBVT_STRING: m_pstring->Format("%ld", value); break;
    default: return *this;
    }
    m_bNull = FALSE;
    return *this;
}

CDynamicField& CDynamicField::SetValue(const COleDateTime& value) {
    const bool valid = value.GetStatus() == COleDateTime::valid;
    if (m_dwType == DBVT_DATE) {
        if (!valid) {
            *m_pdate = TIMESTAMP_STRUCT{};
            // Only a date field becomes NULL for a date that is not valid. A text field takes the
            // empty text below and counts as not NULL.
            m_bNull = TRUE;
            return *this;
        }
        *m_pdate = TIMESTAMP_STRUCT{};
        m_pdate->year = static_cast<SQLSMALLINT>(value.GetYear());
        m_pdate->month = static_cast<SQLUSMALLINT>(value.GetMonth());
        m_pdate->day = static_cast<SQLUSMALLINT>(value.GetDay());
        m_pdate->hour = static_cast<SQLUSMALLINT>(value.GetHour());
        m_pdate->minute = static_cast<SQLUSMALLINT>(value.GetMinute());
        m_pdate->second = static_cast<SQLUSMALLINT>(value.GetSecond());
        m_pdate->fraction = 0;
    } else if (m_dwType == DBVT_STRING) {
        *m_pstring = valid ? value.Format() : CString();
    } else {
        return *this;
    }
    m_bNull = FALSE;
    return *this;
}

CDynamicField& CDynamicField::SetValue(const CString& value) { return SetValue(value.GetString()); }

// Text needs its own pointer overload: a literal would otherwise prefer the built-in conversion to
// bool over the one to CString.
CDynamicField& CDynamicField::SetValue(const char* value) {
    // A null pointer is treated as empty text, so it sets false or 0 instead of being
    // dereferenced.
    const char* text = value ? value : "";
    switch (m_dwType) {
    case DBVT_BOOL: m_boolVal = (text[0] == 'T' || text[0] == '1') ? TRUE : FALSE; break;
    case DBVT_UCHAR: m_chVal = static_cast<unsigned char>(text[0]); break;
    case DBVT_SHORT:
        m_iVal = static_cast<short>(
            std::clamp<long>(LeadingLong(text), std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
        break;
    case DBVT_LONG: m_lVal = LeadingLong(text); break;
    case DBVT_SINGLE: m_fltVal = static_cast<float>(LeadingDouble(text)); break;
    case DBVT_DOUBLE: m_dblVal = LeadingDouble(text); break;
    case DBVT_DATE: {
        COleDateTime date;
        // Returns before the null flag is touched, so unreadable text leaves both the value and
        // the NULL state alone.
        if (!date.ParseDateTime(text)) return *this;
        // The date overload fills the timestamp and sets the null flag itself.
        return SetValue(date);
    }
    case DBVT_STRING: *m_pstring = text; break;
    default: return *this;
    }
    m_bNull = FALSE;
    return *this;
}

// -------------------------------------------------------- CDynamicRecordset

CDynamicRecordset::CDynamicRecordset(CDatabase* database) : CRecordset(database) {}

// Closes while the members of this class still exist; they are destroyed only after this body.
CDynamicRecordset::~CDynamicRecordset() { Close(); }

int CDynamicRecordset::Open(LPCTSTR sql, UINT openType, DWORD options) {
    m_bOpenFailed = FALSE;
    m_strOpenError.Empty();
    // Frees the exception of the previous failure, so a pointer obtained from GetOpenException
    // must not be kept across another Open.
    m_pOpenException.reset();
    m_mapNames.RemoveAll();
    m_nFields = 0;
    // Set before the base's Open, which makes the first row current: a Move made from inside it
    // must already find that the fields are out of date.
    m_bRebuild = TRUE;
    try {
        CRecordset::Open(openType, sql, options);
        return 0;
    } catch (CDBException* e) {
        // Takes ownership of the caught exception, which therefore lives on after this block for
        // GetOpenException.
        m_pOpenException.reset(e);
        // A locking read that waited too long for another's row lock gets
        // the text the user is told of such a wait.
        e->GetErrorMessage(m_strOpenError);
    } catch (CMemoryException* e) {
        e->Delete();
        m_strOpenError = "Memory Error";
    } catch (const std::bad_alloc&) {
        m_strOpenError = "Memory Error";
    }
    Close();
    // With a count of 0, GetField gives nullptr for every index, even though the array of an
    // earlier statement may still be allocated.
    m_nFields = 0;
    m_mapNames.RemoveAll();
    m_bOpenFailed = TRUE;
    // A transaction the database ended for a deadlock is run again by its
    // owner, which reports the text only when that fails too. A lock wait
    // that timed out is the save's failure: the save that read under lock
    // reports it once, as it reports a write's, with what it refused.
    const bool lockWait = m_pOpenException && m_pOpenException->IsLockWaitTimeout();
    if (!lockWait && (!m_pDatabase || !m_pDatabase->IsTransactionLost())) AfxMessageBox(m_strOpenError, MB_OK);
    return -1;
}

void CDynamicRecordset::Move(long rows, WORD fetchType) {
    // The fields have to exist before the base's move, since the fetch fills them through
    // DoFieldExchange.
    if (m_bRebuild) BuildFields();
    CRecordset::Move(rows, fetchType);
}

void CDynamicRecordset::BuildFields() {
    m_mapNames.RemoveAll();
    const int n = GetODBCFieldCount();
    m_nFields = n;
    // The array only grows; a result with as many columns or fewer reuses it. When it is replaced,
    // pointers obtained earlier from GetField no longer hold.
    if (m_nAllocatedFields < n) {
        m_pFields.reset();
        // Zeroed before the allocation, so that if it throws, the count still agrees with the
        // empty pointer.
        m_nAllocatedFields = 0;
        m_pFields = std::make_unique<CDynamicField[]>(static_cast<size_t>(n));
        m_nAllocatedFields = n;
    }
    for (int i = 0; i < n; ++i) {
        CDynamicField& field = m_pFields[i];
        // A reused field still carries the kind and value of an earlier statement's column.
        field.Clear();
        field.m_bNull = TRUE;
        CODBCFieldInfo info;
        GetODBCFieldInfo(static_cast<short>(i), info);
        field.SetType(KindOfSqlType(info.m_nSQLType));
        CString upper = info.m_strName;
        upper.MakeUpper();
        CString key = upper;
        // Tries NAME2, NAME3 and so on until a key is free, also stepping over a real column of
        // that name: NAME, NAME2, NAME become NAME, NAME2, NAME3.
        for (int k = 2; m_mapNames.PLookup(key) != nullptr; ++k) key.Format("%s%d", upper, k);
        field.m_strName = key;
        m_mapNames.SetAt(key, i);
    }
    // Cleared last, so an exception on the way leaves the rebuild to be done at the next Move.
    m_bRebuild = FALSE;
}

// Field i holds column i of the result. Each pass overwrites the values of the row before, so
// anything needed later must be copied out first.
void CDynamicRecordset::DoFieldExchange(CFieldExchange* /*fx*/) {
    for (int i = 0; i < m_nFields; ++i) {
        CDynamicField& f = m_pFields[i];
        BOOL notNull = FALSE;
        switch (f.m_dwType) {
        case DBVT_BOOL: notNull = GetColumnBool(i, f.m_boolVal); break;
        case DBVT_UCHAR: notNull = GetColumnByte(i, f.m_chVal); break;
        case DBVT_SHORT:  // read as long from the first fetch on
            // The change of kind lasts until the next rebuild: AsText then prints with "%ld", and
            // SetValue no longer clamps to the range of a short.
            f.m_dwType = DBVT_LONG;
            [[fallthrough]];
        case DBVT_LONG: notNull = GetColumnLong(i, f.m_lVal); break;
        case DBVT_SINGLE: notNull = GetColumnSingle(i, f.m_fltVal); break;
        case DBVT_DOUBLE: notNull = GetColumnDouble(i, f.m_dblVal); break;
        case DBVT_DATE: notNull = GetColumnTimestamp(i, *f.m_pdate); break;
        case DBVT_STRING: notNull = GetColumnText(i, *f.m_pstring); break;
        case DBVT_BINARY: notNull = GetColumnBinary(i, *f.m_pbinary); break;
        default: break;  // not bound: reads as empty
        }
        f.m_bNull = notNull ? FALSE : TRUE;
    }
}

void CDynamicRecordset::ThrowDBException(SQLRETURN retCode, SQLHSTMT hstmt) {
    CRecordset::ThrowDBException(retCode, hstmt);
}

// Keys are stored in capitals, so raising the name to capitals makes the search ignore case. The
// map is filled at the first fetch. Check for -1 before indexing m_pFields directly; GetField
// accepts it and gives nullptr.
int CDynamicRecordset::GetFieldIndex(LPCTSTR name) const {
    CString key(name);
    key.MakeUpper();
    const int* index = m_mapNames.PLookup(key);
    return index ? *index : -1;
}

CString CDynamicRecordset::GetFieldName(int index) const {
    const CDynamicField* f = GetField(index);
    return f ? f->m_strName : CString();
}

// A NULL column and an unknown name both give "", so a misspelt name shows no error here;
// GetFieldIndex tells them apart.
CString CDynamicRecordset::GetValueAsString(LPCTSTR name) const {
    const CDynamicField* f = GetField(GetFieldIndex(name));
    return f ? f->AsString() : CString();
}

CDynamicField* CDynamicRecordset::GetField(int index) {
    // m_nFields is the bound that matters after a narrower statement: the array may be longer, but
    // the fields past it belong to no current column.
    return (index >= 0 && index < m_nFields && index < m_nAllocatedFields) ? &m_pFields[index] : nullptr;
}

const CDynamicField* CDynamicRecordset::GetField(int index) const {
    return (index >= 0 && index < m_nFields && index < m_nAllocatedFields) ? &m_pFields[index] : nullptr;
}
