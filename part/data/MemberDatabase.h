// The reads of the member database that the member export makes: a
// template by name and its member layout, a category's or sub-category's
// row (for its block code), and the members, all of them or those of one
// expiration day and/or modified since a day. Values are written into the
// statements as quoted literals for the database's kind, dates in its date
// form.
#pragma once

#include "platform/CString.h"
#include "dbcore/DynamicRecordset.h"
#include "platform/OleDateTime.h"

class CMemberDatabaseQueries {
public:
    // The kind of the member database (its dialect).
    explicit CMemberDatabaseQueries(int nDatabaseType) : m_nDatabaseType(nDatabaseType) {}

    // Each opens the recordset (made on the member database's connection)
    // and returns true when it is open, empty or not; on false
    // rs.GetLastOpenError() says why.
    bool OpenTemplate(CDynamicRecordset& rs, const CString& strTemplateName) const;
    bool OpenMemberTemplate(CDynamicRecordset& rs, const CString& strTemplateName) const;
    // The category row, or with a sub-category name the sub-category's row
    // of that category.
    bool OpenCategory(CDynamicRecordset& rs, const CString& strCategory, const CString& strSubCategory) const;
    // The members whose End_Date falls on the day pExpiresOn (when given)
    // and whose Modified_Date is at or after pModifiedSince (when given).
    bool OpenMembers(CDynamicRecordset& rs, const COleDateTime* pExpiresOn, const COleDateTime* pModifiedSince) const;
    // A complete statement of the caller's (name markers allowed).
    bool OpenStatement(CDynamicRecordset& rs, const CString& strSQL) const;

private:
    CString Quote(const CString& strText) const;

    int m_nDatabaseType;
};
