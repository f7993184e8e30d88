// The marker of a sample campus being built: a row of qb_options that
// qbsample writes before the campus's first row and deletes once the campus
// is complete. A database that still holds it was left half built by a
// stopped run (on MariaDB; on SQLite the campus is built in a copy of the
// file), and no program works on it: its teams, games and standings are
// cut off somewhere.
#pragma once

#include "platform/CString.h"

class CDatabase;

// The option's name.
inline constexpr const char* kSampleCampusMarker = "Sample Campus";
// What to do with such a database.
inline constexpr const char* kUnfinishedSampleCampusAdvice =
    "empty the database (drop its tables and create them again with qbschema) and run qbsample again";

// Writes the marker (bBuilding) or deletes it. False with strError.
bool VkSetSampleCampusMarker(CDatabase& db, bool bBuilding, CString& strError);
// Whether the marker is there. False with strError when it could not be
// read.
bool VkHasSampleCampusMarker(CDatabase& db, bool& bMarked, CString& strError);
// For a program's start: the message that refuses the database when it
// holds the marker ("The database holds a sample campus whose build was
// stopped part way: empty the database ... and run qbsample again."); ""
// when it holds none, or when it cannot be read (the program's own reads
// then report the database's failure).
CString VkUnfinishedSampleCampusRefusal(CDatabase& db);
