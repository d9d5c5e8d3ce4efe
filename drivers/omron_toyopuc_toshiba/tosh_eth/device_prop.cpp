/*
 * Ties each device setting to its place in the binary record, its XML element and its default in
 * one table, which the settings object hands to its base class. The rest of the driver reads the
 * settings through DeviceSettingsOf.
 */
#include "drivers/omron_toyopuc_toshiba/tosh_eth/device_prop.h"

#include <array>

#include "drivers/omron_toyopuc_toshiba/tosh_eth/strings.h"

namespace nx::toshiba::eth {
namespace {

using S = DeviceSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

constexpr const WCHAR* kGroup = u"Communications";

// The record positions count 16-bit words: port at 0, requestSize at 1, protocol at 2 and 3.
// Moving one would make stored projects load wrongly.
constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::port)
        .InRecord(RecordKind::Word, 0)
        .InXml(XmlKind::Number, kGroup, u"Port")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSummaryPort),
    Member(&S::requestSize)
        .InRecord(RecordKind::Word, 1)
        .InXml(XmlKind::Number, kGroup, u"RequestSize")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Clamped(0, kDefaultRequestSize),
    Member(&S::protocol)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Number, kGroup, u"Protocol")
        .WhenAbsent(Absent::Default, Absent::Default),
});

constexpr kit::Schema<S> kSchema{.fields = kFields, .version = CToshibaDeviceProps::kVersion};

}  // namespace

CToshibaDeviceProps::CToshibaDeviceProps(CTableObj* owner, CToshibaDeviceProps* source)
    : SchemaProp(owner, kSchema, kit::PropRules{}, source != nullptr ? source->Get() : S{}) {}

// The cast gives null for a null pointer as well as for an object of another class, so both end in
// the defaults.
DeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  auto* settings = dynamic_cast<CToshibaDeviceProps*>(prop);
  return settings != nullptr ? settings->Get() : S{};
}

}  // namespace nx::toshiba::eth
