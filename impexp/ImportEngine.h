// The import job: a member file read through an import data template into
// the participant registry, all or nothing.
#pragma once

#include <chrono>
#include <ostream>

#include "platform/CString.h"

// What ExtractTemplateField does to a value.
enum VkFieldConversion { VK_CONVERT_NONE = -1, VK_CONVERT_FLAG = 1, VK_CONVERT_GENDER = 2 };

// The value of one field of a record: the default (trimmed) when useDefault
// is "1"; else, when start and length (atoi) are both above 0, the
// characters start to start+length-1 of the record (fewer or none where it
// is shorter) without leading and trailing blanks, converted. Conversion 1
// (flag) gives "1" when the value equals the format's text before its first
// "/" (case ignored), else "0"; conversion 2 (gender) gives "0" when it
// equals that text, else "1"; no format converts nothing. False when the
// field gives no value (out unchanged).
bool ExtractTemplateField(CString& out, CString record, CString start, CString length, CString format,
                          CString useDefault, CString defaultValue, int conversion);

// "Last, First M" split into its parts; with bDotted ("Last, First M.") one
// trailing "." is dropped first. A value without a comma is the last name
// alone (first name and initial empty).
void SplitLastFirstMI(CString strValue, bool bDotted, CString& strLast, CString& strFirst, CString& strMI);

// "City, St Zip" split into its parts, as the export writes them: after
// the comma and a blank, the state runs to the next blank (none when a
// second blank follows at once) and the zip is all after it, blanks inside
// it kept, dashes removed. With no blank after the comma the state is the
// two characters after the one that follows it, the zip all after the next
// blank. A value without a comma is the city alone (state and zip empty).
void SplitCityStateZip(const CString& strValue, CString& strCity, CString& strState, CString& strZip);

// Runs the import; messages, progress and the summary go to out, with a
// progress line every nProgressLine records. True when the file was
// imported whole; false (nothing changed) otherwise.
bool ImportParticipants(CString strTemplateName, CString strFileName, std::ostream& out, int nProgressLine = 1000);
bool ImportParticipants(CString strTemplateName, CString strFileName);

// How long an import goes on running the file again whose transaction the
// database ended to break a deadlock (CDBTransaction::kRetryBudget; a test
// that makes every attempt end so shortens it).
void VkSetImportRetryBudgetForTesting(std::chrono::milliseconds budget);

// How long an import waits for another import of the same database to end
// (MariaDB) before it gives up, importing nothing; a test shortens it.
constexpr std::chrono::seconds kImportWait{600};
void VkSetImportWaitForTesting(std::chrono::seconds wait);
