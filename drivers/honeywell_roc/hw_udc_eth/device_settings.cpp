#include "drivers/honeywell_roc/hw_udc_eth/device_settings.h"

#include <array>

#include "common/contract/device.h"
#include "drivers/honeywell_roc/hw_udc_eth/strings.h"

namespace nx::udc {
namespace {

using kit::Absent;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;
using S = UdcEthSettings;

constexpr const WCHAR* kBlockGroup = u"BlockSizes";
constexpr std::int64_t kMaxPort = 65535;

// The record (port, word order, holding and internal sizes), the XML elements and the
// summary's lines in their order. Sizes outside the pages' range are taken as the nearest.
constexpr auto kFields = std::to_array<kit::Field<S>>({
    Member(&S::port)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Number, nullptr, u"TCPIPPort")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Clamped(0, kMaxPort)
        .WhileInUse()
        .Format(strings::kPortNumber),
    Member(&S::firstWordLow)
        .InRecord(RecordKind::Flag, 1)
        .InXml(XmlKind::Bool, nullptr, u"FirstWordLow")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Choice(strings::kFirstWordLow, strings::kFirstWordHigh),
    Member(&S::internalBlock)
        .InRecord(RecordKind::Dword, 3)
        .InXml(XmlKind::Number, kBlockGroup, u"Internal")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Clamped(kMinRegisterBlock, kMaxRegisterBlock)
        .Format(strings::kBlockSizes, 2),
    Member(&S::holdingBlock)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Number, kBlockGroup, u"Holding")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Clamped(kMinRegisterBlock, kMaxRegisterBlock),
});

constexpr kit::Schema<S> kSchema{kFields, CUdcEthDeviceSettings::kVersion, nullptr, nullptr};

// In use, a load keeps what running tags depend on.
constexpr kit::PropRules kRules{.xmlKeepsInUse = true};

}  // namespace

CUdcEthDeviceSettings::CUdcEthDeviceSettings(CTableObj* owner, const CUdcEthDeviceSettings* source)
    : SchemaProp(owner, kSchema, kRules, S{}) {
  if (source != nullptr) Copy(*source);
}

}  // namespace nx::udc

namespace nx::udc {

UdcEthSettings SettingsOf(CDevice* device) {
  // A device of this driver only ever holds the settings object this driver made for it.
  auto* settings = device != nullptr ? static_cast<CUdcEthDeviceSettings*>(device->GetCustomProp()) : nullptr;
  return settings != nullptr ? settings->Get() : UdcEthSettings{};
}

}  // namespace nx::udc
