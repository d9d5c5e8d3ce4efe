/*
 * Keeps a device's block sizes and addressing flags in one settings object driven by a field
 * table. The table gives each field its place in the record, its limits and its summary text, and
 * the schema hands it to the base class. Getters read through Inspect, while setters change one
 * member of a copy and pass the whole back through Set. ApplySettingsRecord takes the same four
 * values from a packed byte record, and SettingsOf gives a caller a copy to work with.
 */
#include "drivers/modbus/drv_memobus_plus/settings.h"

#include <algorithm>

#include "common/contract/device.h"
#include "drivers/modbus/drv_memobus_plus/strings.h"

namespace nx::memobus_plus {
namespace {

using S = DeviceSettings;
using nx::kit::Member;
using nx::kit::RecordKind;

// The record holds the block sizes, then zero-based addressing and first word low; the summary
// shows the two flags first.
constexpr nx::kit::Field<S> kFields[] = {
    Member(&S::zeroBased)
        .InRecord(RecordKind::Flag, 2)
        .Choice(strings::kZeroBasedAddressing, strings::kOneBasedAddressing),
    Member(&S::firstWordLow).InRecord(RecordKind::Flag, 3).Choice(strings::kFirstWordLow, strings::kFirstWordHigh),
    Member(&S::coilBlock)
        .InRecord(RecordKind::Dword, 0)
        .Clamped(kMinCoilBlock, kMaxCoilBlock, 8)
        .Format(strings::kBlockSizes, 2),
    Member(&S::registerBlock).InRecord(RecordKind::Dword, 1).Clamped(kMinRegisterBlock, kMaxRegisterBlock),
};

constexpr nx::kit::Schema<S> kSchema{.fields = kFields, .version = CMemobusDeviceSettings::kVersion};
constexpr nx::kit::PropRules kPropRules{.xmlStart = nx::kit::LoadStart::Current};

// The stored settings arrive by value, so changing one member here touches nothing until Set takes
// the whole copy; the other three fields keep their values. The result is that of Set.
template <typename T>
bool SetMember(CMemobusDeviceSettings& prop, T S::*member, T value, S stored) {
  stored.*member = value;
  return prop.Set(stored);
}

}  // namespace

// The 64-bit parameter lets negative and very large sizes be limited before the cast to DWORD.
// Rounding comes last and cannot fall below the minimum, itself a multiple of 8: 13 gives 13 - 5 =
// 8.
DWORD ClampCoilBlock(std::int64_t size) {
  const auto clamped = static_cast<DWORD>(std::clamp<std::int64_t>(size, kMinCoilBlock, kMaxCoilBlock));
  return clamped - clamped % 8;
}

// Limits only, without rounding: 0 gives 1, 200 gives 120 and 77 stays.
DWORD ClampRegisterBlock(std::int64_t size) {
  return static_cast<DWORD>(std::clamp<std::int64_t>(size, kMinRegisterBlock, kMaxRegisterBlock));
}

// Returns a copy, which later changes to the device do not reach. A null device, or one without a
// settings object, gives the defaults.
DeviceSettings SettingsOf(CDevice* device) {
  // A device of this driver only ever holds the settings object this driver made for it.
  if (device != nullptr) {
    if (auto* prop = static_cast<CMemobusDeviceSettings*>(device->GetCustomProp())) return prop->Get();
  }
  return DeviceSettings{};
}

CMemobusDeviceSettings::CMemobusDeviceSettings(CTableObj* owner, const CMemobusDeviceSettings* source)
    : SchemaProp(owner, kSchema, kPropRules, DeviceSettings{}) {
  // The base starts from the defaults, so a null source leaves a new object with those.
  if (source != nullptr) Copy(*source);
}

void CMemobusDeviceSettings::ApplySettingsRecord(nx::bytes::ByteReader record) {
  std::uint16_t coils = 0, registers = 0;
  std::uint8_t flags = 0;
  // Coils lie at bytes 6 and 7, registers at 8 and 9, and the flags at 12, so at least 13 bytes
  // are needed. A shorter record returns before anything is changed.
  if (!record.skip(6) || !record.u16le(coils) || !record.u16le(registers) || !record.skip(2) || !record.u8(flags)) {
    return;
  }
  Modify([&](S& s) {
    s.coilBlock = ClampCoilBlock(coils);
    s.registerBlock = ClampRegisterBlock(registers);
    // The bits are inverted against the settings: flags of 0 turn both on, 1 turns zero-based
    // addressing off, and 3 turns both off.
    s.zeroBased = (flags & 1) == 0;
    s.firstWordLow = (flags & 2) == 0;
  });
  SetModified(true);
}

DWORD CMemobusDeviceSettings::GetCoilBlockSize() {
  // The lambda returns by value, so no reference to the stored settings leaves Inspect; the other
  // getters do the same.
  return Inspect([](const S& s) { return s.coilBlock; });
}
bool CMemobusDeviceSettings::SetCoilBlockSize(DWORD size) { return SetMember(*this, &S::coilBlock, size, Stored()); }
DWORD CMemobusDeviceSettings::GetRegisterBlockSize() {
  return Inspect([](const S& s) { return s.registerBlock; });
}
bool CMemobusDeviceSettings::SetRegisterBlockSize(DWORD size) {
  return SetMember(*this, &S::registerBlock, size, Stored());
}
bool CMemobusDeviceSettings::GetFirstWordLow() {
  return Inspect([](const S& s) { return s.firstWordLow; });
}
bool CMemobusDeviceSettings::SetFirstWordLow(bool low) { return SetMember(*this, &S::firstWordLow, low, Stored()); }
bool CMemobusDeviceSettings::GetZeroBasedAddressing() {
  return Inspect([](const S& s) { return s.zeroBased; });
}
bool CMemobusDeviceSettings::SetZeroBasedAddressing(bool zeroBased) {
  return SetMember(*this, &S::zeroBased, zeroBased, Stored());
}

}  // namespace nx::memobus_plus
