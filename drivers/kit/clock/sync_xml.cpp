/*
 * Carries a device's synchronisation settings between a SyncXml and an XML group that holds one of
 * three alternative elements. Reading tries the alternatives in a fixed order and reports what it
 * found, while writing picks the element by the method. Both directions hand the open group to the
 * driver's callback before releasing it, so the callback must not use the handle after it returns.
 */
#include "drivers/kit/clock/sync_xml.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "drivers/kit/settings/xml_elements.h"
#include "platform/text/utf.h"

namespace nx::kit {
namespace {

namespace xml = xml_elements;

constexpr const WCHAR* kGroup = u"TimeDateSynchronization";
constexpr const WCHAR* kDisabled = u"Disabled";
constexpr const WCHAR* kInterval = u"IntervalMinutes";
constexpr const WCHAR* kAbsolute = u"AbsoluteTime";
constexpr int kHours = 24;
constexpr int kMinutes = 60;

// Takes two or three numbers, so "7:05" reads as 7:05:00. The values are stored only after the
// range check; a refused text leaves hour, minute and second as the caller had them.
bool ReadTimeOfDay(const CString& text, SyncXml& values) {
  int hour = 0;
  int minute = 0;
  int second = 0;
  const std::string narrow = text::Utf16ToUtf8(static_cast<const WCHAR*>(text));
  const int fields = std::sscanf(narrow.c_str(), "%d:%d:%d", &hour, &minute, &second);
  if (fields < 2 || hour < 0 || hour >= kHours || minute < 0 || minute >= kMinutes) return false;
  values.hour = hour;
  values.minute = minute;
  // Seconds out of range are clamped rather than refused: "08:30:75" gives 59.
  values.second = fields == 3 ? std::clamp(second, 0, kMinutes - 1) : 0;
  return true;
}

}  // namespace

SyncXmlRead ReadSyncXml(IXmlFile* file, void* element, const WCHAR* prefix, SyncXml& values,
                        const std::function<void(void* group)>& more) {
  void* group = xml::Child(file, element, prefix, kGroup);
  if (group == nullptr) return SyncXmlRead::NoGroup;
  SyncXmlRead result = SyncXmlRead::Read;
  std::int32_t interval = 0;
  CString absolute;
  // Only the presence of this element counts, so its handle is released at once. If several
  // alternatives are present, Disabled wins, then the interval.
  if (void* disabled = xml::Child(file, group, prefix, kDisabled); disabled != nullptr) {
    file->ReleaseElement(disabled);
    values.method = SyncMethod::Disabled;
  } else if (xml::ReadInt(file, group, prefix, kInterval, interval)) {
    values.method = SyncMethod::Interval;
    // Clamping while still signed matters: -1 becomes 5 here, but cast first it would turn into a
    // huge unsigned number and end up at 1440.
    values.intervalMinutes = static_cast<std::uint32_t>(std::clamp<std::int32_t>(
        interval, static_cast<std::int32_t>(kMinIntervalMinutes), static_cast<std::int32_t>(kMaxIntervalMinutes)));
  } else if (xml::ReadText(file, group, prefix, kAbsolute, absolute)) {
    // The method is set before the time is parsed, so after BadTime the values say Absolute with
    // the caller's earlier time.
    values.method = SyncMethod::Absolute;
    if (!ReadTimeOfDay(absolute, values)) result = SyncXmlRead::BadTime;
  } else {
    result = SyncXmlRead::NoMethod;
  }
  // Runs after NoMethod and BadTime too, so the driver's own elements are read whatever became of
  // the schedule.
  if (more) more(group);
  file->ReleaseElement(group);
  return result;
}

bool WriteSyncXml(IXmlFile* file, void* element, const WCHAR* prefix, const SyncXml& values,
                  const std::function<bool(void* group)>& more) {
  void* group = xml::Open(file, element, prefix, kGroup);
  if (group == nullptr) return false;
  // Stays false if the method is none of the enum's values, since no case below would then write
  // anything.
  bool ok = false;
  switch (values.method) {
    case SyncMethod::Interval:
      ok = xml::WriteInt(file, group, prefix, kInterval, static_cast<std::int32_t>(values.intervalMinutes));
      break;
    case SyncMethod::Absolute: {
      CString time;
      time.Format(u"%02d:%02d:%02d", values.hour, values.minute, 0);
      ok = xml::WriteText(file, group, prefix, kAbsolute, time);
      break;
    }
    case SyncMethod::Disabled:
      ok = xml::Mark(file, group, prefix, kDisabled);
      break;
  }
  // The callback stands first in the condition so that it still runs when the schedule's element
  // could not be written.
  if (more) ok = more(group) && ok;
  file->ReleaseElement(group);
  return ok;
}

}  // namespace nx::kit
