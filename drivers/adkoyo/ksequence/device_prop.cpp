#include "drivers/adkoyo/ksequence/device_prop.h"

#include "drivers/adkoyo/ksequence/strings.h"

namespace nx::ksequence {
namespace {

using S = KSequenceDeviceSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

constexpr const WCHAR* kGroup = u"VariableImportSettings";

constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::importFile)
        .InRecord(RecordKind::Text, 0)
        .InXml(XmlKind::Text, kGroup, u"VariableImportFile")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::programFile)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Number, kGroup, u"VariableImportFileType")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::flags)
        .InRecord(RecordKind::Dword, 1)
        .InXml(XmlKind::Bit, kGroup, u"DisplayDescriptions")
        .Bits(kDisplayDescriptions)
        .WhenAbsent(Absent::Default, Absent::Default),
});

constexpr kit::Schema<S> kSchema{.fields = kFields,
                                 .version = CKoyoSeqDeviceProp::kVersion,
                                 .recordName = u"AD_Device_Prop",
                                 .unreadableNameRewinds = true};
constexpr kit::PropRules kRules{};

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

bool IsProgramFileName(std::u16string_view file) { return file.find(u".txt") != std::u16string_view::npos; }

CKoyoSeqDeviceProp::CKoyoSeqDeviceProp(CTableObj* owner, CKoyoSeqDeviceProp* source)
    : SchemaProp(owner, kSchema, kRules, S{}) {
  if (source != nullptr) Copy(*source);
}

void CKoyoSeqDeviceProp::AppendSummaryPart(CString& text, const S& settings) {
  CString line;
  line.Format(Loaded(strings::kSummaryImportFile), settings.importFile.c_str());
  text += line;
  line.Format(Loaded(strings::kSummaryDescriptions), settings.DisplayDescriptions() ? u"true" : u"false");
  text += line;
}

KSequenceDeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  auto* own = dynamic_cast<CKoyoSeqDeviceProp*>(prop);
  return own != nullptr ? own->Get() : KSequenceDeviceSettings{};
}

}  // namespace nx::ksequence
