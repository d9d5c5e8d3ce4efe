/*
 * Describes how the six settings of a CNC device are kept in the binary record and in the
 * project's XML, and gives the rest of the driver its way to read them. One field table is wrapped
 * in a schema and handed to the SchemaProp base, so a setting's place, limit and fallback stand in
 * a single entry. Readers go through DeviceSettingsOf, which falls back to the defaults when the
 * property is null or of another class.
 */
#include "drivers/mitsubishi/mel_cnc_eth/settings.h"

#include <array>

#include "common/contract/device.h"
#include "drivers/mitsubishi/mel_cnc_eth/strings.h"

namespace nx::mitsubishi::mel_cnc_eth {
namespace {

using kit::Absent;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;
using D = DeviceSettings;

// Parent element of the port and the four route numbers. FirstWordLow has no parent here and lies
// directly under the device's element.
constexpr const WCHAR* kNetwork = u"NetworkParameters";
// The largest value the 16-bit port member can hold, as 0xFF is for the byte members.
constexpr std::int64_t kHighestPort = 0xFFFF;

// Every element is optional: a project saved without them loads the defaults.
constexpr auto kFields = std::to_array<kit::Field<D>>({
    Member(&D::firstWordLow)
        .InRecord(RecordKind::Flag, 0)
        .InXml(XmlKind::Bool, nullptr, u"FirstWordLow")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&D::port)
        .InRecord(RecordKind::Word, 1)
        .InXml(XmlKind::Number, kNetwork, u"Port")
        .AtMost(kHighestPort)
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&D::sourceNetwork)
        .InRecord(RecordKind::Byte, 2)
        .InXml(XmlKind::Number, kNetwork, u"SourceNetwork")
        .AtMost(0xFF)
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&D::sourceStation)
        .InRecord(RecordKind::Byte, 3)
        .InXml(XmlKind::Number, kNetwork, u"SourceStation")
        .AtMost(0xFF)
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&D::destinationNetwork)
        .InRecord(RecordKind::Byte, 4)
        .InXml(XmlKind::Number, kNetwork, u"DestinationNetwork")
        .AtMost(0xFF)
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&D::destinationStation)
        .InRecord(RecordKind::Byte, 5)
        .InXml(XmlKind::Number, kNetwork, u"DestinationStation")
        .AtMost(0xFF)
        .WhenAbsent(Absent::Default, Absent::Default),
});

// The number given to InRecord is a field's position, not its byte offset: the port at position 1
// takes bytes 1 and 2 after the header, and the source network at position 2 follows in byte 3.
constexpr kit::Schema<D> kSchema{.fields = kFields, .version = CMelCncDeviceSettings::kVersion};

// The values pass through a printf-style call without a type check, so they must match the loaded
// format in number and type: a WCHAR pointer for %s, an int for %d.
template <class... Values>
void AppendLine(CString& text, UINT format, Values... values) {
  CString loaded;
  loaded.LoadString(format);
  text.AppendFormat(static_cast<const WCHAR*>(loaded), values...);
}

}  // namespace

// With a source the new property starts from a copy of its values, without one from the defaults.
CMelCncDeviceSettings::CMelCncDeviceSettings(CTableObj* owner, CMelCncDeviceSettings* source)
    : SchemaProp(owner, kSchema, kit::PropRules{}, source != nullptr ? source->Get() : DeviceSettings{}) {}

void CMelCncDeviceSettings::AppendSummaryPart(CString& text, const DeviceSettings& s) {
  CString wordOrder;
  wordOrder.LoadString(s.firstWordLow ? strings::kEnabled : strings::kDisabled);
  // The cast is needed because a CString object cannot stand for %s in a variable argument list.
  AppendLine(text, strings::kSummaryFirstWordLow, static_cast<const WCHAR*>(wordOrder));
  AppendLine(text, strings::kSummaryPort, static_cast<int>(s.port));
  AppendLine(text, strings::kSummarySourceNetwork, static_cast<int>(s.sourceNetwork));
  AppendLine(text, strings::kSummarySourceStation, static_cast<int>(s.sourceStation));
  AppendLine(text, strings::kSummaryDestinationNetwork, static_cast<int>(s.destinationNetwork));
  AppendLine(text, strings::kSummaryDestinationStation, static_cast<int>(s.destinationStation));
}

// A dynamic_cast of a null pointer gives null, so one test covers both a missing property and one
// of another class.
DeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  auto* settings = dynamic_cast<CMelCncDeviceSettings*>(prop);
  return settings != nullptr ? settings->Get() : DeviceSettings{};
}

bool FirstWordLowOf(CDevice* device) {
  return DeviceSettingsOf(device != nullptr ? device->GetCustomProp() : nullptr).firstWordLow;
}

}  // namespace nx::mitsubishi::mel_cnc_eth
