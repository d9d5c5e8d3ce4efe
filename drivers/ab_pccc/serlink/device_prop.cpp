#include "drivers/ab_pccc/serlink/device_prop.h"

#include <array>

namespace nx::serlink {
namespace {

using S = Df1DeviceSettings;
using kit::Field;
using kit::Member;
using kit::RecordKind;

// The slots as the record holds them: module index, input words, output words, per slot.
static_assert(sizeof(pccc::SlcSlotTable) == 3 * pccc::kSlcSlots);

void ReadSlots(CFile* file, WORD, S& s) {
  if (file->Read(s.slots.data(), static_cast<UINT>(sizeof(s.slots))) != sizeof(s.slots)) throw -1;
}
void WriteSlots(CFile* file, const S& s) { file->Write(s.slots.data(), static_cast<UINT>(sizeof(s.slots))); }
bool SameSlots(const S& a, const S& b) { return a.slots == b.slots; }
void CopySlots(const S& from, S& to) { to.slots = from.slots; }

constexpr kit::RecordPart<S> kSlotPart{ReadSlots, WriteSlots, SameSlots, CopySlots};

// Records before version 1 hold only the slots; each version after adds one value. The request
// size and the slots shape the tag set and stay while the device is in use.
constexpr auto kFields = std::to_array<Field<S>>({
    kit::Part<S>().InPart(&kSlotPart, 0),
    Member(&S::errorChecking).InRecord(RecordKind::Dword, 1, 1).Clamped(0, 1).WhileInUse(),
    Member(&S::functionFileWrites).InRecord(RecordKind::Dword, 2, 2).WhileInUse(),
    Member(&S::swapPlc5Floats).InRecord(RecordKind::Dword, 3, 3).Clamped(0, 1).WhileInUse(),
    Member(&S::requestSizeSmall).InRecord(RecordKind::Dword, 4, 4).Clamped(0, 1),
});

constexpr kit::Schema<S> kSchema{kFields, CDf1DeviceProp::kVersion};
constexpr kit::PropRules kRules{};

}  // namespace

pccc::Df1Check CheckOf(const Df1DeviceSettings& settings) {
  return settings.errorChecking == 1 ? pccc::Df1Check::Bcc : pccc::Df1Check::Crc;
}
bool SwapsPlc5Floats(const Df1DeviceSettings& settings) { return settings.swapPlc5Floats == 0; }
pccc::RequestSize RequestSizeOf(const Df1DeviceSettings& settings) {
  return settings.requestSizeSmall == 1 ? pccc::RequestSize::Small : pccc::RequestSize::Large;
}

CDf1DeviceProp::CDf1DeviceProp(CTableObj* owner, CDf1DeviceProp* source) : SchemaProp(owner, kSchema, kRules, S{}) {
  if (source != nullptr) Copy(*source);
}

Df1DeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  auto* own = dynamic_cast<CDf1DeviceProp*>(prop);
  return own != nullptr ? own->Get() : Df1DeviceSettings{};
}

}  // namespace nx::serlink
