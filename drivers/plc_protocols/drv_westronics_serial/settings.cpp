/*
 * Describes how the serial settings are stored, clamped and summarised, and keeps an SM100's
 * decimal placements beside them. One field table drives the record, the limits and the summary
 * text. The placements stay out of that table, so they are not saved. They and their flag are
 * reached under the property lock, since the request cycle and other callers share the object.
 */
#include "drivers/plc_protocols/drv_westronics_serial/settings.h"

#include <array>

#include "common/contract/device.h"
#include "drivers/plc_protocols/common/westronics/models.h"
#include "drivers/plc_protocols/common/westronics/values.h"
#include "drivers/plc_protocols/drv_westronics_serial/strings.h"
#include "platform/files/file.h"

namespace nx::westronics_serial {
namespace {

using kit::Member;
using kit::RecordKind;
using westronics::kCoilBlockStep;
using westronics::kMaxCoilBlock;
using westronics::kMaxRegisterBlock;
using westronics::kMinCoilBlock;
using westronics::kMinRegisterBlock;
using S = SerialSettings;

// The record holds output, input, holding and internal sizes, then the float format; the
// summary shows the sizes as output, input, internal and holding.
constexpr auto kFields = std::to_array<kit::Field<S>>({
    Member(&S::outputBlock)
        .InRecord(RecordKind::Dword, 0)
        .Clamped(kMinCoilBlock, kMaxCoilBlock, kCoilBlockStep)
        .Format(strings::kBlockSizes, 4),
    Member(&S::inputBlock).InRecord(RecordKind::Dword, 1).Clamped(kMinCoilBlock, kMaxCoilBlock, kCoilBlockStep),
    Member(&S::internalBlock).InRecord(RecordKind::Dword, 3).Clamped(kMinRegisterBlock, kMaxRegisterBlock),
    Member(&S::holdingBlock).InRecord(RecordKind::Dword, 2).Clamped(kMinRegisterBlock, kMaxRegisterBlock),
    Member(&S::oneBy32).InRecord(RecordKind::Flag, 4).Choice(strings::kOneBy32, strings::kTwoBy16),
});

// A field's record index fixes its place in the file, while its position in kFields fixes its
// place in the summary. That is why internal and holding carry indexes 3 and 2; changing an index
// would misread existing projects.
constexpr kit::Schema<S> kSchema{kFields, CWestronicsSerialSettings::kVersion, nullptr, nullptr};

}  // namespace

CWestronicsSerialSettings::CWestronicsSerialSettings(CTableObj* owner, const CWestronicsSerialSettings* source)
    : CWestronicsSettingsProp(owner, kSchema, kit::PropRules{}, S{}) {
  // The array has no initialiser of its own, so without this fill a point not read yet would
  // return an indeterminate value.
  m_placements.fill(westronics::kPlacementUnknown);
  if (source != nullptr) Copy(*source);
}

bool CWestronicsSerialSettings::PlacementsWanted() {
  kit::PropLock lock(*this);
  return m_placementsWanted;
}

void CWestronicsSerialSettings::EndPlacementRead() {
  kit::PropLock lock(*this);
  // Nothing here sets the flag again, so the placements are read at most once per object. After a
  // failed read the missing points stay unknown.
  m_placementsWanted = false;
}

void CWestronicsSerialSettings::StorePlacement(int point, std::uint16_t placement) {
  // Points 0 to 109 are valid; any other is dropped before the lock is taken.
  if (point < 0 || point >= kPlacementPoints) return;
  kit::PropLock lock(*this);
  m_placements[static_cast<std::size_t>(point)] = placement;
}

std::uint16_t CWestronicsSerialSettings::Placement(int point) {
  // A point out of range gives the same answer as one not read yet, so callers have a single case
  // to handle.
  if (point < 0 || point >= kPlacementPoints) return westronics::kPlacementUnknown;
  kit::PropLock lock(*this);
  return m_placements[static_cast<std::size_t>(point)];
}

CWestronicsSerialSettings* SettingsObjectOf(CDevice* device) {
  // A device of this driver only ever holds the settings object this driver made for it.
  return device != nullptr ? static_cast<CWestronicsSerialSettings*>(device->GetCustomProp()) : nullptr;
}

SerialSettings SettingsOf(CDevice* device) {
  CWestronicsSerialSettings* settings = SettingsObjectOf(device);
  // Returns a copy, so later changes to the device's settings do not show in it.
  return settings != nullptr ? settings->Get() : SerialSettings{};
}

}  // namespace nx::westronics_serial
