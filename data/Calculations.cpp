/*
 * Maps the work table's rows and keeps the runs in it apart. The constructor makes a key, Add
 * stamps it on the row, and both Select and Delete pass their filter through RunFilter, which puts
 * the key's condition first.
 */
#include "data/Calculations.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>

const CVkColumns<CCalculation>& CCalculation::Columns() {
    static const CVkColumns<CCalculation> columns = {
        {"id", &CCalculation::id},
        {"string_1", &CCalculation::string_1},
        {"string_2", &CCalculation::string_2},
        {"string_3", &CCalculation::string_3},
        {"string_4", &CCalculation::string_4},
        {"string_5", &CCalculation::string_5},
        {"double_1", &CCalculation::double_1},
        {"double_2", &CCalculation::double_2},
        {"double_3", &CCalculation::double_3},
        {"integer_1", &CCalculation::integer_1},
        {"integer_2", &CCalculation::integer_2},
        {"integer_3", &CCalculation::integer_3},
        {"date_time_1", &CCalculation::date_time_1, VkDateForm::DateTime},
        {"date_1", &CCalculation::date_1, VkDateForm::Date},
        {"time_1", &CCalculation::time_1, VkDateForm::Time},
        {"run_key", &CCalculation::run_key},
    };
    return columns;
}

namespace {

// Unique across processes and machines for all practical purposes: the
// process, the moment, a counter and random bits.
CString NewRunKey() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The counter keeps two keys apart when one process makes them within the same microsecond.
    return CString::Sprintf("%ld-%lld-%u-%08x%08x", static_cast<long>(getpid()),
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
                            ++counter, random(), random());
}

}  // namespace

CCalculations::CCalculations(CDatabase* pDatabase) : CVkTable(pDatabase), m_strRunKey(NewRunKey()) {}

// run_key is left out, so rows read with just these columns do not carry their key, although the
// filter still tests it.
CString CCalculations::DefaultColumns() const {
    return "id, string_1, string_2, string_3, string_4, string_5, double_1, double_2, double_3, integer_1, integer_2, "
           "integer_3, date_time_1, date_1, time_1";
}

CString CCalculations::RunFilter(const CString& strFilter) const {
    CString filter = "|s|run_key|e| = " + Quote(m_strRunKey);
    // The brackets matter: without them a filter "a OR b" would be read as (key AND a) OR b and
    // reach other runs' rows.
    if (!strFilter.IsEmpty()) filter += " AND (" + strFilter + ")";
    return filter;
}

int CCalculations::Select(CString strColumns, CString strFilter, CString strOrder) {
    return CVkTable::Select(strColumns, RunFilter(strFilter), strOrder);
}

int CCalculations::SelectByValue(bool bDescending) {
    // DESC applies to double_1 alone; id rises in both cases.
    return Select("", "", bDescending ? "|s|double_1|e| DESC, |s|id|e|" : "|s|double_1|e|, |s|id|e|");
}

long CCalculations::Add(CCalculation* pRow) {
    // The key is set on a copy, so the caller's row stays as it was.
    CCalculation row = *pRow;
    row.SetRunKey(m_strRunKey);
    return CVkTable::Add(&row);
}

bool CCalculations::Delete(CString strFilter) {
    return Execute("DELETE FROM |s|calculations|e| WHERE " + RunFilter(strFilter));
}
