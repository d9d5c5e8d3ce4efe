#include "drivers/plc_protocols/drv_idec_serial/settings.h"

#include <array>

#include "drivers/plc_protocols/drv_idec_serial/strings.h"

namespace nx::idec {
namespace {

using S = IdecDeviceSettings;
using kit::Field;
using kit::Member;
using kit::RecordKind;

constexpr std::int64_t kDescriptionsBit = 1;

// The flags word: bit 0 the descriptions; the others written as 0 and ignored.
constexpr kit::Accessor<S> kFlags{
    [](const S& s) -> std::int64_t { return s.displayDescriptions ? kDescriptionsBit : 0; },
    [](S& s, std::int64_t v) { s.displayDescriptions = (v & kDescriptionsBit) != 0; }};

constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::tagFile).InRecord(RecordKind::Text, 0).Format(strings::kTagFileSummary),
    Member<S>(kFlags).InRecord(RecordKind::Dword, 1),
    Member(&S::displayDescriptions).Choice(strings::kDescriptionsShown, strings::kDescriptionsHidden),
});

constexpr kit::Schema<S> kSchema{.fields = kFields,
                                 .version = CIdecDeviceProp::kVersion,
                                 .recordName = u"IDEC_Device_Prop",
                                 .unreadableNameRewinds = true};

}  // namespace

CIdecDeviceProp::CIdecDeviceProp(CTableObj* owner, CIdecDeviceProp* source)
    : SchemaProp(owner, kSchema, kit::PropRules{.recordStart = kit::LoadStart::Current},
                 source != nullptr ? source->Get() : S{}) {}

bool CIdecDeviceProp::Load(CXmlFile*, void*, const WCHAR*) {
  Modify([](S& s) { s = S{}; });
  return true;
}

bool CIdecDeviceProp::Save(CXmlFile*, void*, const WCHAR*) { return true; }

}  // namespace nx::idec
