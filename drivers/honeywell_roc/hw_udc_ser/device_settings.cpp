#include "drivers/honeywell_roc/hw_udc_ser/device_settings.h"

#include <array>

#include "common/contract/device.h"
#include "drivers/honeywell_roc/hw_udc_ser/strings.h"

namespace nx::udc_ser {
namespace {

using kit::Absent;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;
using S = UdcSerSettings;

constexpr const WCHAR* kSettingsGroup = u"Settings";
constexpr const WCHAR* kBlockGroup = u"BlockSizes";

// The XML's elements and the summary's lines in their order; the record holds output, input,
// holding and internal sizes, then the two switches. Sizes outside the pages' range are taken
// as the nearest (coils rounded down to a multiple of 8).
constexpr auto kFields = std::to_array<kit::Field<S>>({
    Member(&S::zeroBased)
        .InRecord(RecordKind::Flag, 4)
        .InXml(XmlKind::Bool, kSettingsGroup, u"ZeroBased")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Choice(strings::kZeroBased, strings::kOneBased),
    Member(&S::firstWordLow)
        .InRecord(RecordKind::Flag, 5)
        .InXml(XmlKind::Bool, kSettingsGroup, u"FirstWordLow")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Choice(strings::kFirstWordLow, strings::kFirstWordHigh),
    Member(&S::outputBlock)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Number, kBlockGroup, u"Output")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Clamped(kMinCoilBlock, kMaxCoilBlock, kCoilBlockStep)
        .Format(strings::kBlockSizes, 4),
    Member(&S::inputBlock)
        .InRecord(RecordKind::Dword, 1)
        .InXml(XmlKind::Number, kBlockGroup, u"Input")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Clamped(kMinCoilBlock, kMaxCoilBlock, kCoilBlockStep),
    Member(&S::internalBlock)
        .InRecord(RecordKind::Dword, 3)
        .InXml(XmlKind::Number, kBlockGroup, u"Internal")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Clamped(kMinRegisterBlock, kMaxRegisterBlock),
    Member(&S::holdingBlock)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Number, kBlockGroup, u"Holding")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Clamped(kMinRegisterBlock, kMaxRegisterBlock),
});

constexpr kit::Schema<S> kSchema{kFields, CUdcSerDeviceSettings::kVersion, nullptr, nullptr};

// In use, a load changes nothing (the record is read through and dropped).
constexpr kit::PropRules kRules{.xmlKeepsInUse = true};

}  // namespace

CUdcSerDeviceSettings::CUdcSerDeviceSettings(CTableObj* owner, const CUdcSerDeviceSettings* source)
    : SchemaProp(owner, kSchema, kRules, S{}) {
  if (source != nullptr) Copy(*source);
}

void CUdcSerDeviceSettings::ApplySettingsRecord(nx::bytes::ByteReader record) {
  std::array<std::uint32_t, 6> values{};
  for (std::uint32_t& value : values) {
    if (!record.u32le(value)) return;
  }
  S read{.outputBlock = values[0],
         .inputBlock = values[1],
         .holdingBlock = values[2],
         .internalBlock = values[3],
         .zeroBased = values[4] != 0,
         .firstWordLow = values[5] != 0};
  kit::ClampAll(kSchema, read);
  Modify([&](S& s) { s = read; });
  SetModified(true);
}

UdcSerSettings SettingsOf(CDevice* device) {
  // A device of this driver only ever holds the settings object this driver made for it.
  auto* settings = device != nullptr ? static_cast<CUdcSerDeviceSettings*>(device->GetCustomProp()) : nullptr;
  return settings != nullptr ? settings->Get() : UdcSerSettings{};
}

}  // namespace nx::udc_ser
