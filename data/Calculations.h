// The calculations work table: general-purpose columns (five texts, three
// numbers, three whole numbers, a date and time, a date, a time) in which a
// report stores computed rows so that the database sorts them for it. The
// columns carry no fixed meaning; each user decides what goes where.
//
// Several programs may compute at the same time (the desktop report and the
// web-site generator), so every row carries the run key of the table object
// that wrote it: Select, Delete and DeleteAll see only the rows of their own
// run, and one run never empties or reads another's rows. A run that spans
// several objects passes the key on with SetRunKey.
#pragma once

#include "dbcore/VkTable.h"

class CCalculation : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(CString, string_1, String1, "")
    VK_COLUMN(CString, string_2, String2, "")
    VK_COLUMN(CString, string_3, String3, "")
    VK_COLUMN(CString, string_4, String4, "")
    VK_COLUMN(CString, string_5, String5, "")
    VK_COLUMN(double, double_1, Double1, 0.0)
    VK_COLUMN(double, double_2, Double2, 0.0)
    VK_COLUMN(double, double_3, Double3, 0.0)
    VK_COLUMN(long, integer_1, Integer1, 0)
    VK_COLUMN(long, integer_2, Integer2, 0)
    VK_COLUMN(long, integer_3, Integer3, 0)
    VK_COLUMN(COleDateTime, date_time_1, DateTime1, COleDateTime())
    VK_COLUMN(COleDateTime, date_1, Date1, COleDateTime())
    VK_COLUMN(COleDateTime, time_1, Time1, COleDateTime())
    // Set by CCalculations::Add.
    VK_COLUMN(CString, run_key, RunKey, "")
public:
    CString Validate() const { return CString(); }
    static const CVkColumns<CCalculation>& Columns();
};

class CCalculations : public CVkTable<CCalculation> {
public:
    // Each object starts a run of its own with a new key.
    explicit CCalculations(CDatabase* pDatabase = nullptr);

    CString GetRunKey() const { return m_strRunKey; }
    void SetRunKey(CString strRunKey) { m_strRunKey = std::move(strRunKey); }

    // "id, string_1, ..., time_1".
    CString GetColumnList() const { return DefaultColumns(); }
    // The rows of this run that match the filter.
    int Select(CString strColumns, CString strFilter, CString strOrder);
    // The rows of this run by double_1, ascending or descending, equal
    // values in the order they were stored.
    int SelectByValue(bool bDescending);
    // Adds a row to this run.
    long Add(CCalculation* pRow);
    bool Update(CCalculation*) = delete;
    // Deletes this run's rows that match the filter (all of them when it is
    // empty).
    bool Delete(CString strFilter);
    bool DeleteAll() { return Delete(CString()); }

protected:
    const char* TableName() const override { return "calculations"; }
    const char* Noun() const override { return "calculations"; }
    CString DefaultColumns() const override;

private:
    CString RunFilter(const CString& strFilter) const;

    CString m_strRunKey;
};
