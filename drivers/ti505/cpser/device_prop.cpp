/*
 * Describes the two bit settings of a 505 serial device to the settings kit, words them for the
 * summary and hands them to the address check. One schema serves both the binary record and the
 * XML, and BitOptionsOf falls back to the defaults when the device carries no such settings.
 */
#include "drivers/ti505/cpser/device_prop.h"

#include "drivers/ti505/cpser/strings.h"

namespace nx::ti505 {
namespace {

using S = SerialDeviceSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

constexpr const WCHAR* kGroup = u"AddressingOptions";
// A record of version 0 holds neither setting: it keeps the defaults.
constexpr WORD kSettingsSince = 1;

constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::bitAddressingZeroBased)
        .InRecord(RecordKind::Dword, 0, kSettingsSince)
        .InXml(XmlKind::Bool, kGroup, u"BitAddressingZeroBased")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::bitOrderLsb)
        .InRecord(RecordKind::Dword, 1, kSettingsSince)
        .InXml(XmlKind::Bool, kGroup, u"BitOrderLSB")
        .WhenAbsent(Absent::Default, Absent::Default),
});

constexpr kit::Schema<S> kSchema{
    .fields = kFields, .version = C505SerialDeviceProp::kVersion, .recordName = u"Simatic_505_Serial"};

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

C505SerialDeviceProp::C505SerialDeviceProp(CTableObj* owner, C505SerialDeviceProp* source)
    : SchemaProp(owner, kSchema, kit::PropRules{}, source != nullptr ? source->Get() : S{}) {}

void C505SerialDeviceProp::AppendSummaryPart(CString& text, const S& settings) {
  CString line;
  line.Format(
      Loaded(strings::kSummaryBitOrder),
      static_cast<const WCHAR*>(Loaded(settings.bitOrderLsb != 0 ? strings::kBitOneIsLsb : strings::kBitOneIsMsb)));
  text += line;
  // Despite its name the setting holds the number of the first bit, so the default 0 means that
  // bits count from 0.
  line.Format(Loaded(strings::kSummaryBitBase), settings.bitAddressingZeroBased != 0 ? 1 : 0);
  text += line;
}

BitOptions BitOptionsOf(CCustomProp* prop) {
  // dynamic_cast yields null both for a null pointer and for an object of another class, so both
  // get the defaults.
  auto* settings = dynamic_cast<C505SerialDeviceProp*>(prop);
  return settings != nullptr ? settings->Get().Bits() : SerialDeviceSettings{}.Bits();
}

}  // namespace nx::ti505
