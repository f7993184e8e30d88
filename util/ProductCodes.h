// The one-letter product codes that rows carry in their added_by and
// created_by columns, and the product each code names: "Q" this product,
// "L" the class-scheduling product, "T" the facility product, "B" the
// equipment product. Rows another product added are shown but not changed.
#pragma once

#include "platform/CString.h"

// This product's code. The macro is for SQL text joined from literals at
// compile time; everything else uses kQuorbellProductCode.
#define VK_QB_CODE "Q"
inline constexpr const char* kQuorbellProductCode = VK_QB_CODE;
// The codes of the other products.
inline constexpr const char* kLindqorProductCode = "L";   // class scheduling
inline constexpr const char* kTessamarProductCode = "T";  // facilities
inline constexpr const char* kBexmoraProductCode = "B";   // equipment

// The name of the product with the code, empty for a code no product has.
CString VkProductName(const CString& strCode);
// The product named in the read-only messages: the class-scheduling
// product for its code "L", the facility product for any other code.
CString VkOtherProductName(const CString& strAddedBy);
