/*
 * Stores a device's playback settings and describes, in constant tables, how they are saved,
 * compared, copied and summarised. The record holds the access method and, for table access only,
 * a nested part with table, move to first and interval. Getters and setters go through the schema
 * base class. The pending mark for tag generation lives outside the schema, so it is not saved and
 * Copy has to carry it over itself.
 */
#include "drivers/dbsim/advsim/sim_device_prop.h"

#include <array>

#include "drivers/dbsim/advsim/strings.h"
#include "drivers/dbsim/odbc_common/module_text.h"

namespace nx::advsim {
namespace {

using S = SimDeviceSettings;
using kit::Field;
using kit::Member;
using kit::RecordKind;

// The summary lines of a table's settings only while the device plays back a table.
constexpr std::uint32_t kTableShown = 1;

// What a record of the table access method holds after the method, in its order.
constexpr std::array<Field<S>, 3> kTableFields{{
    Member(&S::table).InRecord(RecordKind::Text, 0).Format(strings::kTableSelection).SummaryWhen(kTableShown),
    Member(&S::moveToFirst).InRecord(RecordKind::Dword, 1).SummaryWhen(kTableShown),
    Member(&S::interval).InRecord(RecordKind::Dword, 2, 1).Format(strings::kRecordInterval).SummaryWhen(kTableShown),
}};
// Layout of the nested part, used alike for reading, writing and comparing, so these cannot drift
// apart.
constexpr kit::Schema<S> kTableLayout{.fields = kTableFields, .version = CSimDeviceProp::kVersion};

// The table's settings follow the method only for the table access method.
constexpr kit::RecordPart<S> kTablePart{.read =
                                            [](CFile* file, WORD version, S& s) {
                                              // Relies on the method having been read already: it
                                              // has slot 0 in kFields and this part slot 1.
                                              if (s.accessMethod == kTableAccess)
                                                kit::ReadRecord(file, version, kTableLayout, s);
                                            },
                                        .write =
                                            [](CFile* file, const S& s) {
                                              // Must be the same condition as in the read, or a
                                              // reader would look for the table's fields where
                                              // none were written, or leave them unread.
                                              if (s.accessMethod == kTableAccess)
                                                kit::WriteRecord(file, kTableLayout, s);
                                            },
                                        .same = [](const S& a, const S& b) { return !kit::Differ(kTableLayout, a, b); },
                                        .copy =
                                            [](const S& from, S& to) {
                                              // Copies just the part's three members; the access
                                              // method is a field of its own in kFields. A member
                                              // added to kTableFields has to be added here too.
                                              to.table = from.table;
                                              to.moveToFirst = from.moveToFirst;
                                              to.interval = from.interval;
                                            }};

// The record: the method, then the table's part; the summary: the table's lines, move to
// first after the interval.
constexpr std::array<Field<S>, 5> kFields{{
    Member(&S::accessMethod).InRecord(RecordKind::Dword, 0),
    kit::Part<S>().InPart(&kTablePart, 1),
    kTableFields[0].With(&Field<S>::slot, kit::kNoSlot),
    kTableFields[2].With(&Field<S>::slot, kit::kNoSlot),
    kTableFields[1].With(&Field<S>::slot, kit::kNoSlot).Choice(strings::kMoveToFirstOn, strings::kMoveToFirstOff),
}};
// The table's fields appear in kFields again with kNoSlot, since the nested part already stores
// them; these entries only supply summary lines.
constexpr kit::Schema<S> kSchema{.fields = kFields, .version = CSimDeviceProp::kVersion};

// A record's absent fields keep what the device has; an XML load keeps everything.
constexpr kit::PropRules kRules{.recordStart = kit::LoadStart::Current, .xmlStart = kit::LoadStart::Current};

}  // namespace

// The new object starts from the defaults of SimDeviceSettings, with generation not pending.
CSimDeviceProp::CSimDeviceProp(CTableObj* owner, OwnerGone ownerGone)
    : SchemaProp(owner, kSchema, kRules, S{}), m_ownerGone(ownerGone) {}

// Tells the hook given at creation that the owner's settings are going. Settings without an owner
// or without a hook go silently.
CSimDeviceProp::~CSimDeviceProp() {
  if (m_ownerGone != nullptr && GetOwner() != nullptr) m_ownerGone(GetOwner());
}

DWORD CSimDeviceProp::GetAccessMethod() {
  return Inspect([](const S& s) { return s.accessMethod; });
}

CString CSimDeviceProp::GetTableName() {
  return Inspect([](const S& s) { return s.table; });
}

void CSimDeviceProp::SetTableName(const CString& table) { ChangeMember(&S::table, table); }

DWORD CSimDeviceProp::GetInterval() {
  return Inspect([](const S& s) { return s.interval; });
}

void CSimDeviceProp::SetInterval(DWORD milliseconds) {
  ChangeMember(&S::interval, static_cast<std::uint32_t>(milliseconds));
}

bool CSimDeviceProp::GetMoveToFirst() {
  return Inspect([](const S& s) { return s.moveToFirst; });
}

void CSimDeviceProp::SetMoveToFirst(bool moveToFirst) { ChangeMember(&S::moveToFirst, moveToFirst); }

// Takes the settings lock because the pages set the mark while the channel's tick works on it.
bool CSimDeviceProp::IsGenerationPending() {
  kit::PropLock lock(*this);
  return m_generationPending;
}

void CSimDeviceProp::SetGenerationPending(bool pending) {
  kit::PropLock lock(*this);
  m_generationPending = pending;
}

void CSimDeviceProp::Copy(const CCustomProp& other) {
  // The const is cast away because the getter called on the source is not const.
  auto* typed = dynamic_cast<CSimDeviceProp*>(const_cast<CCustomProp*>(&other));
  // Settings of another type have no schema members to take, so only the base class copies.
  if (typed == nullptr) {
    CCustomProp::Copy(other);
    return;
  }
  SchemaProp::Copy(other);
  // Read into a local first: the source's lock is released again before this object's lock is
  // taken, so this step never holds both.
  const bool pending = typed->IsGenerationPending();
  SetGenerationPending(pending);
}

// Gives the bit that the fields' SummaryWhen asks for; with 0 the table, interval and
// move-to-first lines are left out.
std::uint32_t CSimDeviceProp::SummaryConditions(const S& settings) const {
  return settings.accessMethod == kTableAccess ? kTableShown : 0;
}

void CSimDeviceProp::AppendSummaryPart(CString& text, const S& settings) {
  // Bound to the same method as the table's lines, so the text about read-only tags appears only
  // together with them.
  if (settings.accessMethod == kTableAccess) text += nx::odbc_common::ModuleText(strings::kReadOnlyTags);
}

}  // namespace nx::advsim
