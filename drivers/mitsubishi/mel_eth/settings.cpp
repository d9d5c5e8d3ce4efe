/*
 * Describes a device's settings as a table of fields from which the shared schema code reads,
 * writes, compares and copies them, and adds by hand what the table cannot express. The daily time
 * goes through its own record part, the clock synchronisation through its own XML functions, and
 * FixUpRecord brings loaded records up to the present meaning. The static helpers at the end give
 * the rest of the driver a copy of the settings, with the defaults when there are none.
 */
#include "drivers/mitsubishi/mel_eth/settings.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/contract/device.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/clock/sync_xml.h"
#include "drivers/mitsubishi/mel_eth/strings.h"
#include "platform/win/time.h"

namespace nx::mitsubishi::mel_eth {
namespace {

using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;
using D = DeviceSettings;
namespace records = tables::records;

constexpr const WCHAR* kCommunications = u"Communications";
constexpr const WCHAR* kTcpText = u"TCP/IP";
constexpr const WCHAR* kUdpText = u"UDP";
// Record versions that first held the interval, and then the method with the daily time. A version
// 1 record therefore ends after the interval.
constexpr WORD kIntervalSince = 1;
constexpr WORD kMethodSince = 2;
constexpr int kNoon = 12;

constexpr kit::Spelling kProtocolSpellings[] = {{kProtocolTcp, {kTcpText}}, {kProtocolUdp, {kUdpText}}};

// The daily time as the record keeps it: a SYSTEMTIME whose day is the last good day.
void ReadAbsoluteTime(CFile* file, WORD /*version*/, D& s) {
  std::array<WORD, sizeof(SYSTEMTIME) / sizeof(WORD)> words{};
  // All eight words are read, though three are kept, so that the file stands at the end of the
  // part afterwards.
  for (WORD& word : words) word = records::Read<WORD>(file);
  const SYSTEMTIME time{words[0], words[1], words[2], words[3], words[4], words[5], words[6], words[7]};
  // The remainder keeps a damaged record within the clock's range: an hour of 25 becomes 1.
  s.hour = static_cast<std::uint16_t>(time.wHour % 24);
  s.minute = static_cast<std::uint16_t>(time.wMinute % 60);
  s.lastSuccessDay = time.wDay;
}

// The year, month and weekday are today's, but the day slot holds the last good day, so the words
// need not form a real date. Saving the same settings on another day can give other bytes.
void WriteAbsoluteTime(CFile* file, const D& s) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const std::array<WORD, 8> words{now.wYear, now.wMonth, now.wDayOfWeek, s.lastSuccessDay, s.hour, s.minute, 0, 0};
  for (const WORD word : words) records::Write<WORD>(file, word);
}

// Leaves out the date words that are written but not kept, so settings do not count as changed
// because a day has passed.
bool SameAbsoluteTime(const D& a, const D& b) {
  return a.hour == b.hour && a.minute == b.minute && a.lastSuccessDay == b.lastSuccessDay;
}

void CopyAbsoluteTime(const D& from, D& to) {
  to.hour = from.hour;
  to.minute = from.minute;
  to.lastSuccessDay = from.lastSuccessDay;
}

constexpr kit::RecordPart<D> kAbsoluteTimePart{ReadAbsoluteTime, WriteAbsoluteTime, SameAbsoluteTime, CopyAbsoluteTime};

// The number after the kind is the field's place in the record, which differs from the order of
// this list: the flag is 0, the port 1, the request size 2. Changing a place or a kind shifts the
// bytes of records already saved. The interval is clamped from 0, not from the page's minimum,
// because 0 occurs in stored records.
constexpr auto kFields = std::to_array<Field<D>>({
    Member(&D::port)
        .InRecord(RecordKind::Word, 1)
        .InXml(XmlKind::Number, kCommunications, u"Port")
        .AtMost(0xFFFF)
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&D::protocol)
        .InRecord(RecordKind::Dword, 3)
        .InXml(XmlKind::Choice, kCommunications, u"Protocol")
        .OneOf({kProtocolSpellings, kProtocolTcp})
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&D::firstWordLow)
        .InRecord(RecordKind::Flag, 0)
        .InXml(XmlKind::Bool, nullptr, u"FirstWordLow")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&D::requestSize).InRecord(RecordKind::Word, 2).Clamped(0, 0),
    Member(&D::intervalMinutes)
        .InRecord(RecordKind::Dword, 4, kIntervalSince)
        .Clamped(0, kMaxIntervalMinutes)
        .WhileInUse(),
    Member(&D::method).InRecord(RecordKind::Dword, 5, kMethodSince).AtMost(2).WhileInUse(),
    kit::Part<D>().InPart(&kAbsoluteTimePart, 6, kMethodSince).WhileInUse(),
});

constexpr kit::Schema<D> kSchema{.fields = kFields, .version = CMelEthDeviceSettings::kVersion};

// A device added by hand takes the present time as its daily time and today as the last good day;
// the other values are the struct's defaults, UDP on port 5000 among them.
D NewDevice() {
  D s;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  s.hour = now.wHour;
  s.minute = now.wMinute;
  s.lastSuccessDay = now.wDay;
  return s;
}

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

template <class... Values>
void AppendLine(CString& text, UINT format, Values... values) {
  // The temporary from Loaded lives until the call ends, so the format pointer stays valid. The
  // values pass as C varargs, which is why callers cast strings to pointers and numbers to int.
  text.AppendFormat(static_cast<const WCHAR*>(Loaded(format)), values...);
}

const WCHAR* MethodText(SyncMethod method) {
  switch (method) {
    case SyncMethod::Interval:
      return u"Interval";
    case SyncMethod::Absolute:
      return u"Absolute";
    default:
      return u"Disabled";
  }
}

}  // namespace

CMelEthDeviceSettings::CMelEthDeviceSettings(CTableObj* owner, CMelEthDeviceSettings* source)
    : SchemaProp(owner, kSchema, kit::PropRules{}, source != nullptr ? source->Get() : NewDevice()) {}

// Unlike NewDevice it takes nothing from the clock: the daily time stays 00:00 and the last good
// day 1.
DeviceSettings CMelEthDeviceSettings::NewRecord() const {
  D s;
  s.port = kTcpPort;
  s.protocol = kProtocolTcp;
  return s;
}

// A version 1 interval of 30 becomes the method Interval with 30 minutes; a 0 becomes Disabled
// with the minimum interval. In later records a 0 is left as it is.
void CMelEthDeviceSettings::FixUpRecord(DeviceSettings& s, WORD version) {
  s.requestSize = 0;
  if (version != 1) return;
  // A record of the interval alone: 0 was "no synchronisation".
  if (s.intervalMinutes != 0) {
    s.method = static_cast<std::uint32_t>(SyncMethod::Interval);
  } else {
    s.method = static_cast<std::uint32_t>(SyncMethod::Disabled);
    s.intervalMinutes = kMinIntervalMinutes;
  }
}

bool CMelEthDeviceSettings::LoadXmlPart(CXmlFile* file, void* element, const WCHAR* prefix, DeviceSettings& s) {
  kit::SyncXml sync{.method = s.Method(), .intervalMinutes = s.intervalMinutes, .hour = s.hour, .minute = s.minute};
  const kit::SyncXmlRead read = kit::ReadSyncXml(file, element, prefix, sync);
  // Without the group the synchronisation is switched off, but the interval and the time keep
  // their values.
  if (read == kit::SyncXmlRead::NoGroup) {
    s.method = static_cast<std::uint32_t>(SyncMethod::Disabled);
    return true;
  }
  s.method = static_cast<std::uint32_t>(sync.method);
  s.intervalMinutes = sync.intervalMinutes;
  s.hour = static_cast<std::uint16_t>(sync.hour);
  s.minute = static_cast<std::uint16_t>(sync.minute);
  return read == kit::SyncXmlRead::Read;
}

// The last good day is not passed on, so it lives in the record and not in the XML.
bool CMelEthDeviceSettings::SaveXmlPart(CXmlFile* file, void* element, const WCHAR* prefix, const DeviceSettings& s) {
  return kit::WriteSyncXml(
      file, element, prefix,
      {.method = s.Method(), .intervalMinutes = s.intervalMinutes, .hour = s.hour, .minute = s.minute});
}

void CMelEthDeviceSettings::AppendSummaryPart(CString& text, const DeviceSettings& s) {
  const CString wordOrder = Loaded(s.firstWordLow ? strings::kEnabled : strings::kDisabled);
  AppendLine(text, strings::kSummaryFirstWordLow, static_cast<const WCHAR*>(wordOrder));
  AppendLine(text, strings::kSummaryProtocol, s.Udp() ? kUdpText : kTcpText);
  AppendLine(text, strings::kSummaryPort, static_cast<int>(s.port));
  AppendLine(text, strings::kSummaryMethod, MethodText(s.Method()));
  if (s.Method() == SyncMethod::Interval)
    AppendLine(text, strings::kSummaryInterval, static_cast<int>(s.intervalMinutes));
  if (s.Method() == SyncMethod::Absolute) {
    // Twelve-hour form, where a remainder of 0 shows as 12: hour 0 is 12 AM, 12 is 12 PM and 13 is
    // 01 PM.
    AppendLine(text, strings::kSummaryAbsoluteTime, static_cast<int>(s.hour % kNoon == 0 ? kNoon : s.hour % kNoon),
               static_cast<int>(s.minute), s.hour < kNoon ? u"AM" : u"PM");
  }
}

// The cast gives null both for a null property and for one of another class, and either case
// yields the defaults.
DeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  auto* settings = dynamic_cast<CMelEthDeviceSettings*>(prop);
  return settings != nullptr ? settings->Get() : DeviceSettings{};
}

bool FirstWordLowOf(CDevice* device) {
  return DeviceSettingsOf(device != nullptr ? device->GetCustomProp() : nullptr).firstWordLow;
}

}  // namespace nx::mitsubishi::mel_eth
