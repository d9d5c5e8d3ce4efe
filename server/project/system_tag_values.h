// The values of the "_System" tags: the local date and time in their text and number forms,
// the current time as a date value (UTC and local), the client and tag counts and the
// project's name, computed from one snapshot of the clock and the counts.
#pragma once

#include <array>
#include <cstddef>

#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"
#include "platform/win/time.h"
#include "server/model/tags/value.h"

namespace nx::project {

struct SystemTagDefinition {
  const WCHAR* name;
  DATATYPE type;
};

// The tags in the order of their creation and of every update.
inline constexpr std::size_t kSystemTagCount = 18;
inline constexpr std::array<SystemTagDefinition, kSystemTagCount> kSystemTags{{
    {u"_Date", DATATYPE_STRING},
    {u"_Date_Month", DATATYPE_DWORD},
    {u"_Date_Day", DATATYPE_DWORD},
    {u"_Date_Year4", DATATYPE_DWORD},
    {u"_Date_Year2", DATATYPE_DWORD},
    {u"_Time", DATATYPE_STRING},
    {u"_Time_Hour", DATATYPE_DWORD},
    {u"_Time_Hour24", DATATYPE_DWORD},
    {u"_Time_Minute", DATATYPE_DWORD},
    {u"_Time_Second", DATATYPE_DWORD},
    {u"_Time_PM", DATATYPE_BOOLEAN},
    {u"_DateTime", DATATYPE_DATE},
    {u"_DateTimeLocal", DATATYPE_DATE},
    {u"_ClientCount", DATATYPE_DWORD},
    {u"_ActiveTagCount", DATATYPE_DWORD},
    {u"_TotalTagCount", DATATYPE_DWORD},
    {u"_ProjectName", DATATYPE_STRING},
    {u"_FullProjectName", DATATYPE_STRING},
}};

// What one update pass reads.
struct SystemTagInputs {
  FILETIME utc{};  // the current time
  DWORD clientCount = 0;
  DWORD activeTagCount = 0;
  DWORD referencedTagCount = 0;
  CString projectPath;  // empty for a new project
};

// The values in the order of kSystemTags.
std::array<CValue, kSystemTagCount> SystemTagValues(const SystemTagInputs& inputs);

// The local date and time as the system tags show them: month/day/four-digit year, and the
// 12-hour time with seconds and AM/PM.
CString FormatSystemDate(const SYSTEMTIME& local);
CString FormatSystemTime(const SYSTEMTIME& local);

}  // namespace nx::project
