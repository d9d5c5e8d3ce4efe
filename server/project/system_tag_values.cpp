/*
 * Builds the array that CProject::UpdateSystemTags writes to the system tags by index.
 * SystemTagValues converts the UTC time to local time once and takes the local fields from that
 * result, so the fields of one pass agree with each other. Small helpers wrap a number, text or
 * date in a CValue, and the two Format functions make the display texts.
 */
#include "server/project/system_tag_values.h"

#include <string_view>

#include "platform/paths/paths.h"

namespace nx::project {

namespace {

CValue DWordValue(DWORD number) {
  CValue value;
  value.SetDWord(number);
  return value;
}

CValue TextValue(const CString& text) {
  CValue value;
  value.SetString(text);
  return value;
}

CValue DateValue(const FILETIME& time) {
  VARIANT date;
  VariantInit(&date);
  date.vt = VT_DATE;
  // A time that cannot be converted becomes date 0, still of type VT_DATE.
  if (!win::FileTimeToOleDate(time, date.date)) date.date = 0;
  return CValue(date);
}

// 13 to 23 become 1 to 11; 0 to 12 stay (midnight reads 0, noon 12).
DWORD TwelveHour(WORD hour) { return hour > 12 ? hour - 12u : hour; }

}  // namespace

CString FormatSystemDate(const SYSTEMTIME& local) {
  CString text;
  text.Format(u"%u/%u/%04u", unsigned{local.wMonth}, unsigned{local.wDay}, unsigned{local.wYear});
  return text;
}

CString FormatSystemTime(const SYSTEMTIME& local) {
  // Hours 0 and 12 both show as 12: 00:05:09 gives "12:05:09 AM", 13:05:09 gives "1:05:09 PM".
  // TwelveHour differs, as it keeps midnight at 0.
  const unsigned hour = local.wHour % 12 == 0 ? 12u : local.wHour % 12u;
  CString text;
  text.Format(u"%u:%02u:%02u %s", hour, unsigned{local.wMinute}, unsigned{local.wSecond},
              local.wHour >= 12 ? u"PM" : u"AM");
  return text;
}

std::array<CValue, kSystemTagCount> SystemTagValues(const SystemTagInputs& inputs) {
  FILETIME localTime{};
  if (!FileTimeToLocalFileTime(&inputs.utc, &localTime)) localTime = inputs.utc;
  SYSTEMTIME local{};
  FileTimeToSystemTime(&localTime, &local);
  CValue pm;
  pm.SetBool(local.wHour >= 12);
  const std::u16string_view path(static_cast<const WCHAR*>(inputs.projectPath));
  // Positions must match kSystemTags, or a value lands in another tag.
  return {
      TextValue(FormatSystemDate(local)),
      DWordValue(local.wMonth),
      DWordValue(local.wDay),
      DWordValue(local.wYear),
      DWordValue(local.wYear % 100u),
      TextValue(FormatSystemTime(local)),
      DWordValue(TwelveHour(local.wHour)),
      DWordValue(local.wHour),
      DWordValue(local.wMinute),
      DWordValue(local.wSecond),
      pm,
      DateValue(inputs.utc),
      DateValue(localTime),
      DWordValue(inputs.clientCount),
      DWordValue(inputs.activeTagCount),
      DWordValue(inputs.referencedTagCount),
      TextValue(CString(std::u16string(paths::FileName(path)).c_str())),
      TextValue(inputs.projectPath),
  };
}

}  // namespace nx::project
