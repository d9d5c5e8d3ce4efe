// The templates, controls and help contexts of the ODBC client driver's device pages.
#pragma once

#include "platform/win/types.h"

namespace nx::odbclink::pages {

// New-device wizard pages, in page-index order.
inline constexpr UINT kMethodWizard = 5105;      // access method
// The driver description passes the wizard range as first page 5105, last page 5110 and a count of
// 6, so a page added to or taken from this run needs those numbers changed too.
inline constexpr UINT kTableWizard = 5106;       // table
inline constexpr UINT kGenerationWizard = 5107;  // tag generation options
inline constexpr UINT kQueryWizard = 5108;       // query text
inline constexpr UINT kProcedureWizard = 5109;   // stored procedure
inline constexpr UINT kTimingWizard = 5110;      // query interval
// Device property pages.
inline constexpr UINT kTableSheet = 5111;
// The property page ids follow directly on the wizard's, so a seventh wizard page cannot simply
// take the next number.
inline constexpr UINT kProcedureSheet = 5112;
inline constexpr UINT kQuerySheet = 5113;
inline constexpr UINT kTimingSheet = 5114;
inline constexpr UINT kTriggerSheet = 5115;

// Pages look controls up by these ids, so they must equal the ids in the dialog templates; the
// list helpers skip a control they do not find.
inline constexpr UINT kMethodList = 1007;
inline constexpr UINT kRecordsSpin = 1010;
inline constexpr UINT kTableList = 1011;
inline constexpr UINT kColumnList = 1012;
inline constexpr UINT kRecordsEdit = 1013;
inline constexpr UINT kProcedureList = 1014;
inline constexpr UINT kQueryEdit = 1015;
inline constexpr UINT kValidateButton = 1016;
inline constexpr UINT kWriteAccessCheck = 1017;
inline constexpr UINT kColumnsLabel = 1018;
inline constexpr UINT kRecordsLabel = 1019;
inline constexpr UINT kIntervalEdit = 1020;
inline constexpr UINT kIntervalSpin = 1021;
inline constexpr UINT kTriggerEdit = 1022;
inline constexpr UINT kUpdateTagsButton = 1023;
inline constexpr UINT kClearInputsCheck = 1024;
// The ids jump from 1024 to 1027, so they cannot be walked as one unbroken range.
inline constexpr UINT kReinitializeCheck = 1027;
inline constexpr UINT kBitmap = 1190;

// COdbcDevicePage takes a wizard and a sheet help context and picks one by the entry's wizard
// flag.
inline constexpr DWORD kMethodWizardHelp = 3000;
inline constexpr DWORD kTableWizardHelp = 3001;
inline constexpr DWORD kGenerationWizardHelp = 3002;
inline constexpr DWORD kQueryWizardHelp = 3003;
inline constexpr DWORD kProcedureWizardHelp = 3004;
inline constexpr DWORD kTableSheetHelp = 3005;
inline constexpr DWORD kProcedureSheetHelp = 3006;
inline constexpr DWORD kQuerySheetHelp = 3007;
// Timing has one context, where table, query and procedure have one each for wizard and sheet.
inline constexpr DWORD kTimingHelp = 3008;

inline constexpr UINT kMinQueryInterval = 100;
// Eight digits and below 2147483647, so the limit also fits an int, as a spin's 32-bit range takes
// it.
inline constexpr UINT kMaxQueryInterval = 99999999;

}  // namespace nx::odbclink::pages
