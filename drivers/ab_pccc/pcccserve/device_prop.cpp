/*
 * Describes the device's settings as a schema with one field, the port, which SchemaProp works
 * from.
 */
#include "drivers/ab_pccc/pcccserve/device_prop.h"

#include "drivers/ab_pccc/pcccserve/strings.h"

namespace nx::pcccserve {
namespace {

using S = ServeDeviceSettings;

// The clamp to 0-65535 is what lets Port() cast to 16 bits without losing digits.
constexpr auto kFields = std::to_array<kit::Field<S>>({
    kit::Member(&S::port)
        .InRecord(kit::RecordKind::Dword, 0)
        .InXml(kit::XmlKind::Number, nullptr, u"Port")
        .WhenAbsent(kit::Absent::Default, kit::Absent::Default)
        .Clamped(0, 65535)
        .WhileInUse()
        .Format(strings::kPortSummary),
});

constexpr kit::Schema<S> kSchema{kFields, CUnsolDeviceProp::kVersion};

}  // namespace

CUnsolDeviceProp::CUnsolDeviceProp(CTableObj* owner, CUnsolDeviceProp* source)
    : SchemaProp(owner, kSchema, kit::PropRules{}, S{}) {
  // With a source, its settings replace the defaults in S{}.
  if (source != nullptr) Copy(*source);
}

}  // namespace nx::pcccserve
