// The codes the products of the suite stamp into added_by columns, and the
// names the messages give them.
#pragma once

#include "CString.h"

// This product's code in added_by columns.
inline constexpr const char* kQuorbellProductCode = "Q";

// "Lindqor" for the code "L", the facility product's name for any other
// code: the product named in the read-only messages.
inline const char* VkOtherProductName(const CString& strAddedBy) { return strAddedBy == "L" ? "Lindqor" : "Tessamar"; }
