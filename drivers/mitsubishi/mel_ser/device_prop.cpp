#include "drivers/mitsubishi/mel_ser/device_prop.h"

#include "drivers/mitsubishi/mel_ser/strings.h"

namespace nx::mitsubishi {
namespace {

using S = MelSerialDeviceSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

constexpr const WCHAR* kBridging = u"Bridging";
// A record of version 0 holds first word low alone.
constexpr WORD kRouteSince = 1;
constexpr std::size_t kFirstWordLowWord = 10;

constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::firstWordLow)
        .InRecord(RecordKind::Flag, 0)
        .InXml(XmlKind::Bool, nullptr, u"FirstWordLow")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::networkNumber)
        .InRecord(RecordKind::Dword, 1, kRouteSince)
        .InXml(XmlKind::Number, kBridging, u"NetworkNumber")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kSummaryNetwork),
    Member(&S::pcNumber)
        .InRecord(RecordKind::Dword, 2, kRouteSince)
        .InXml(XmlKind::Number, kBridging, u"PCNumber")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kSummaryPc),
});

constexpr kit::Schema<S> kSchema{.fields = kFields, .version = CMelSerialDeviceProp::kVersion};

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

CMelSerialDeviceProp::CMelSerialDeviceProp(CTableObj* owner, CMelSerialDeviceProp* source)
    : SchemaProp(owner, kSchema, kit::PropRules{}, source != nullptr ? source->Get() : S{}) {}

void CMelSerialDeviceProp::ApplySettingsRecord(nx::bytes::ByteReader record) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i <= kFirstWordLowWord; ++i) {
    if (!record.u32le(word)) return;
  }
  SetFirstWordLow(word != 0);
}

void CMelSerialDeviceProp::AppendSummaryPart(CString& text, const S& settings) {
  CString line;
  line.Format(Loaded(strings::kSummaryFirstWordLow),
              static_cast<const WCHAR*>(Loaded(settings.firstWordLow ? strings::kEnabled : strings::kDisabled)));
  text += line;
}

S SerialSettingsOf(CCustomProp* prop) {
  auto* settings = dynamic_cast<CMelSerialDeviceProp*>(prop);
  return settings != nullptr ? settings->Get() : S{};
}

}  // namespace nx::mitsubishi
