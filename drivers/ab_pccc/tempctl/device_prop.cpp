/*
 * Stores, loads and describes the device's settings through two field lists, one for the binary
 * record and one for XML. Both lists point at the same struct, so a new setting needs an entry in
 * each. The device's model, found through the owner, chooses the XML element and decides whether
 * the input type is written and summarised. The engine and the tag parser read the result through
 * a function that falls back to defaults.
 */
#include "drivers/ab_pccc/tempctl/device_prop.h"

#include <array>

#include "common/contract/device.h"
#include "drivers/ab_pccc/tempctl/models.h"
#include "drivers/ab_pccc/tempctl/strings.h"
#include "platform/resources/string_table.h"

namespace nx::tempctl {
namespace {

using S = Bulletin900DeviceSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

// Version 0 records end before the Input Type.
constexpr auto kRecordFields = std::to_array<Field<S>>({
    kit::SingleMember<&S::scalingFactor>().InRecord(RecordKind::Dword, 0),
    Member(&S::processValueScaling).InRecord(RecordKind::Dword, 1),
    Member(&S::inputType).InRecord(RecordKind::Dword, 2, 1),
});

constexpr kit::Spelling kInputTypes[] = {{kInputTcPt, {u"TC/Pt Multi Input"}}, {kInputAnalog, {u"Analog Input"}}};

// The models for which the input type is left out of the XML.
constexpr std::uint32_t kStandardModels =
    kit::VariantBit(kModelTc8) | kit::VariantBit(kModelTc16) | kit::VariantBit(kModelTc32);

constexpr Field<S> InXml(Field<S> f, XmlKind kind, const WCHAR* element) {
  return f.InXml(kind, nullptr, element).WhenAbsent(Absent::Default, Absent::Default);
}

constexpr auto kXmlFields = std::to_array<Field<S>>({
    InXml(Member(&S::processValueScaling), XmlKind::Bool, u"ProcessValueScaling"),
    InXml(kit::SingleMember<&S::scalingFactor>(), XmlKind::Single, u"ScalingFactor"),
    InXml(Member(&S::inputType), XmlKind::Choice, u"InputType")
        .OneOf({kInputTypes, kInputTcPt})
        .OmittedFor(kStandardModels),
});

constexpr kit::Schema<S> kRecord{kRecordFields, CBulletin900DeviceProp::kVersion};
constexpr kit::Schema<S> kXml{kXmlFields, CBulletin900DeviceProp::kVersion};
constexpr kit::PropRules kRules{.rulesOnSet = true, .rulesOnXmlLoad = true};

// Loading and saving both take the name from here, so a device finds its settings again only under
// the same kind of model.
const WCHAR* ElementOf(int model) { return IsEnhanced(model) ? u"Enhanced" : u"Standard"; }

}  // namespace

CBulletin900DeviceProp::CBulletin900DeviceProp(CTableObj* owner, CBulletin900DeviceProp* source)
    : SchemaProp(owner, kRecord, kRules, S{}) {
  if (source != nullptr) Copy(*source);
}

S CBulletin900DeviceProp::Rules(S settings) const {
  // Written as a negated comparison so that NaN, which compares false, becomes 1 as well; 0 and -2
  // do too, while 0.5 stays.
  if (!(settings.scalingFactor > 0.0F)) settings.scalingFactor = 1.0F;
  return settings;
}

// Falls back to a standard model when there is no owner, the owner is not a device, or its model
// is absent or not known.
int CBulletin900DeviceProp::Variant() const {
  CTableObj* owner = GetOwner();
  // static_cast checks nothing at run time, so the record type has to be compared first.
  auto* device = owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr;
  const int model = device != nullptr && device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : -1;
  return model < 0 ? kModelTc8 : model;
}

// Without the element every setting keeps its default.
bool CBulletin900DeviceProp::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, S& s) {
  void* own = xml->GetElement(element, prefix, ElementOf(Variant()), false);
  if (own == nullptr) return true;
  // Reading starts from fresh defaults, not from what `s` held before.
  kit::ReadXml(xml, own, prefix, kXml, S{}, s);
  xml->ReleaseElement(own);
  return true;
}

bool CBulletin900DeviceProp::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const S& s) {
  void* own = xml->WriteElement(element, prefix, ElementOf(Variant()), false, u"");
  if (own == nullptr) return false;
  // The result is kept so that the element is released on failure too.
  const bool ok = kit::WriteXml(xml, own, prefix, kXml, s, Variant());
  xml->ReleaseElement(own);
  return ok;
}

void CBulletin900DeviceProp::AppendSummaryPart(CString& text, const S& s) {
  const auto own = [](UINT id) { return CString(resources::LoadStringOfModuleAt(&kRecord, id).value_or(u"").c_str()); };
  const bool on = s.processValueScaling != 0;
  // The cast is needed because a variable argument list takes a plain pointer, not a CString; the
  // temporary lives until the call ends.
  text.AppendFormat(own(strings::kScalingSummary),
                    static_cast<const WCHAR*>(own(on ? strings::kEnabled : strings::kDisabled)));
  if (on) text.AppendFormat(own(strings::kScalingFactorSummary), static_cast<double>(s.scalingFactor));
  if (IsEnhanced(Variant())) {
    // These texts match the spellings in kInputTypes; a value other than kInputAnalog reads as the
    // TC/Pt input.
    const WCHAR* input = s.inputType == kInputAnalog ? u"Analog Input" : u"TC/Pt Multi Input";
    text.AppendFormat(own(strings::kInputTypeSummary), input);
  }
}

// A null pointer or another class's object fails the cast and gives the defaults: factor 10,
// scaling off, TC/Pt input.
Bulletin900DeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  auto* own = dynamic_cast<CBulletin900DeviceProp*>(prop);
  return own != nullptr ? own->Get() : Bulletin900DeviceSettings{};
}

}  // namespace nx::tempctl
