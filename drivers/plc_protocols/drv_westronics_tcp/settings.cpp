#include "drivers/plc_protocols/drv_westronics_tcp/settings.h"

#include <array>

#include "common/contract/device.h"
#include "drivers/plc_protocols/common/westronics/models.h"
#include "drivers/plc_protocols/drv_westronics_tcp/strings.h"
#include "platform/files/file.h"

namespace nx::westronics_tcp {
namespace {

using kit::Member;
using kit::RecordKind;
using westronics::kCoilBlockStep;
using westronics::kMaxCoilBlock;
using westronics::kMaxRegisterBlock;
using westronics::kMinCoilBlock;
using westronics::kMinRegisterBlock;
using S = EthernetSettings;

constexpr std::int64_t kMaxPort = 65535;

// The record holds output, input, holding and internal sizes, the float format, then the
// port; the summary shows the port, then the sizes as output, input, internal and holding.
constexpr auto kFields = std::to_array<kit::Field<S>>({
    Member(&S::port).InRecord(RecordKind::Dword, 5).Clamped(0, kMaxPort).WhileInUse().Format(strings::kPortNumber),
    Member(&S::outputBlock)
        .InRecord(RecordKind::Dword, 0)
        .Clamped(kMinCoilBlock, kMaxCoilBlock, kCoilBlockStep)
        .Format(strings::kBlockSizes, 4),
    Member(&S::inputBlock).InRecord(RecordKind::Dword, 1).Clamped(kMinCoilBlock, kMaxCoilBlock, kCoilBlockStep),
    Member(&S::internalBlock).InRecord(RecordKind::Dword, 3).Clamped(kMinRegisterBlock, kMaxRegisterBlock),
    Member(&S::holdingBlock).InRecord(RecordKind::Dword, 2).Clamped(kMinRegisterBlock, kMaxRegisterBlock),
    Member(&S::oneBy32).InRecord(RecordKind::Flag, 4).WhileInUse().Choice(strings::kOneBy32, strings::kTwoBy16),
});

constexpr kit::Schema<S> kSchema{kFields, CWestronicsEthernetSettings::kVersion, nullptr, nullptr};

}  // namespace

CWestronicsEthernetSettings::CWestronicsEthernetSettings(CTableObj* owner, const CWestronicsEthernetSettings* source)
    : CWestronicsSettingsProp(owner, kSchema, kit::PropRules{}, S{}) {
  if (source != nullptr) Copy(*source);
}

EthernetSettings SettingsOf(CDevice* device) {
  // A device of this driver only ever holds the settings object this driver made for it.
  auto* settings = device != nullptr ? static_cast<CWestronicsEthernetSettings*>(device->GetCustomProp()) : nullptr;
  return settings != nullptr ? settings->Get() : EthernetSettings{};
}

}  // namespace nx::westronics_tcp
