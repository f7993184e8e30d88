/*
 * Reads the rows that define a contract and tests a moment against a row's time window. The work
 * is split: SelectForWeekday picks the rows by day in the database, and WindowContains then checks
 * the time of day of one loaded row without looking at its Day.
 */
#include "part/data/VkPMemberContracts.h"

const CVkColumns<CVkPMemberContract>& CVkPMemberContract::Columns() {
    static const CVkColumns<CVkPMemberContract> columns = {
        {"Contract", &CVkPMemberContract::Contract},
        {"Date_Type", &CVkPMemberContract::Date_Type},
        {"Start_Date", &CVkPMemberContract::Start_Date},
        {"End_Date", &CVkPMemberContract::End_Date},
        {"Length", &CVkPMemberContract::Length},
        {"Length_Unit", &CVkPMemberContract::Length_Unit},
        {"Block_Pass", &CVkPMemberContract::Block_Pass},
        {"Number_Of_Entries", &CVkPMemberContract::Number_Of_Entries},
        {"Day", &CVkPMemberContract::Day},
        {"Day_Time_Access", &CVkPMemberContract::Day_Time_Access},
        {"Start_Time", &CVkPMemberContract::Start_Time, VkDateForm::Time},
        {"End_Time", &CVkPMemberContract::End_Time, VkDateForm::Time},
    };
    return columns;
}

bool CVkPMemberContract::WindowContains(const COleDateTime& dtNow) const {
    // Puts a stored hour and minute on dtNow's own day with seconds 0, so the date stored beside
    // the time does not matter.
    const auto at = [&](const COleDateTime& t) {
        return COleDateTime(dtNow.GetYear(), dtNow.GetMonth(), dtNow.GetDay(), t.GetHour(), t.GetMinute(), 0);
    };
    // A row that lacks either time contains no moment at all; it does not count as open all day.
    if (Start_Time.GetStatus() != COleDateTime::valid || End_Time.GetStatus() != COleDateTime::valid) return false;
    // Seconds of now count: a window ending at 17:00 ends at 17:00:00.
    return at(Start_Time) <= dtNow && at(End_Time) >= dtNow;
}

int CVkPMemberContracts::SelectForWeekday(const CString& strContract, int nWeekday) {
    // A weekday row needs Day_Time_Access set, an every-day row does not: for nWeekday 3, a row
    // with Day 3 and the flag 0 is left out, while one with Day -1 is taken either way.
    return Select("",
                  TextIs("Contract", strContract) +
                      CString::Sprintf(" AND ((|s|Day_Time_Access|e| <> 0 AND |s|Day|e| = %d) OR |s|Day|e| = -1)",
                                       nWeekday),
                  "|s|Day|e|, |s|Start_Time|e|");
}

int CVkPMemberContracts::SelectByContract(const CString& strContract) {
    return Select("", TextIs("Contract", strContract), "|s|Day|e|, |s|Start_Time|e|");
}

bool CVkPMemberContracts::SelectContractNames(std::vector<CString>& names) {
    names.clear();
    return ForEachRecord("SELECT DISTINCT |s|Contract|e| FROM |s|Member Contracts|e| ORDER BY |s|Contract|e|",
                         [&](CDynamicRecordset& rs) { names.push_back(rs.GetValueAsString("Contract")); });
}
