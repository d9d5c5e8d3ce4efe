#include "drivers/clients/ddelink/settings.h"

#include <array>

#include "drivers/clients/ddelink/strings.h"

namespace nx::ddelink {
namespace {

using S = DeviceSettings;
using kit::Member;
using kit::RecordKind;

// The summary tells the delay first.
constexpr std::array<kit::Field<S>, 2> kFields{{
    Member(&S::checkIntervalS)
        .InRecord(RecordKind::Dword, 0)
        .WhileInUse()
        .Format(strings::kSummaryCheckInterval)
        .SummaryAt(1),
    Member(&S::initialUpdateDelayS)
        .InRecord(RecordKind::Dword, 1, 1)
        .WhileInUse()
        .Format(strings::kSummaryInitialDelay)
        .SummaryAt(0),
}};
constexpr kit::Schema<S> kSchema{.fields = kFields, .version = CDdeDeviceProp::kVersion};

// A record without the delay keeps the delay the device has.
constexpr kit::PropRules kRules{.recordStart = kit::LoadStart::Current};

}  // namespace

CDdeDeviceProp::CDdeDeviceProp(CTableObj* owner, CDdeDeviceProp* source) : SchemaProp(owner, kSchema, kRules, S{}) {
  if (source != nullptr) Copy(*source);
}

DWORD CDdeDeviceProp::GetCheckInterval() {
  return Inspect([](const S& s) { return s.checkIntervalS; });
}

void CDdeDeviceProp::SetCheckInterval(DWORD seconds) { ChangeMember(&S::checkIntervalS, std::uint32_t{seconds}); }

DWORD CDdeDeviceProp::GetInitialUpdateDelay() {
  return Inspect([](const S& s) { return s.initialUpdateDelayS; });
}

void CDdeDeviceProp::SetInitialUpdateDelay(DWORD seconds) {
  ChangeMember(&S::initialUpdateDelayS, std::uint32_t{seconds});
}

CDdeChannelProp::CDdeChannelProp(CTableObj* owner, CDdeChannelProp* source) : CCustomProp(owner, 0) {
  if (source != nullptr) Copy(*source);
}

}  // namespace nx::ddelink

#include "common/contract/device.h"

namespace nx::ddelink {

DeviceSettings DeviceSettingsOf(CDevice* device) {
  auto* prop = device != nullptr ? dynamic_cast<CDdeDeviceProp*>(device->GetCustomProp()) : nullptr;
  return prop != nullptr ? prop->Get() : DeviceSettings{};
}

}  // namespace nx::ddelink
