/*
 * Resolves Logix type names and type codes to LogixDataType objects and keeps the member lists of
 * structures. A name is sought among the shared atomic types, then in the catalogue, then among
 * the dictionary's own types; a code goes from the atomic types straight to the own ones. Lookups
 * return const objects, and OwnType gives back a mutable one when the dictionary owns it. Members
 * refer to their types by raw pointer, so a dictionary must outlive every use of its types.
 */
#include "drivers/ab_pccc/cipnet/generation/logix_types.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/generation/logix_catalogue.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/enip/cip_types.h"

namespace nx::cipnet {
namespace {

using enip::CipType;

constexpr std::uint16_t kTypeCodeBits = 0x0FFF;
constexpr unsigned kStructureBit = 15;
constexpr std::uint16_t kHighestBoolPosition = 7;

bool SameNoCase(std::u16string_view a, std::u16string_view b) { return kit::UpperAscii(a) == kit::UpperAscii(b); }

// Name lookups compare the atomic names in this order.
struct AtomicTable {
  std::array<std::unique_ptr<LogixDataType>, 7> entries;
  AtomicTable()
      : entries{LogixDataType::BuiltIn(u"BOOL", 0xC1, 1, DATATYPE_BOOLEAN),
                LogixDataType::BuiltIn(u"SINT", 0xC2, 1, DATATYPE_CHAR),
                LogixDataType::BuiltIn(u"INT", 0xC3, 2, DATATYPE_SHORT),
                LogixDataType::BuiltIn(u"DINT", 0xC4, 4, DATATYPE_LONG),
                LogixDataType::BuiltIn(u"LINT", 0xC5, 8, DATATYPE_DATE),
                LogixDataType::BuiltIn(u"REAL", 0xCA, 4, DATATYPE_FLOAT),
                LogixDataType::BuiltIn(u"DREAL", 0xCB, 8, DATATYPE_DOUBLE)} {}
};

// Built at the first call and kept until the program ends, so pointers to its entries can be
// stored and compared. Concurrent first callers wait for the one construction.
const AtomicTable& Atomics() {
  static const AtomicTable table;
  return table;
}

}  // namespace

// The code is stored unmasked as both type word and type code, and the structure flag stays false.
std::unique_ptr<LogixDataType> LogixDataType::BuiltIn(std::u16string_view name, std::uint16_t code, std::uint32_t size,
                                                      int serverDataType) {
  auto type = std::make_unique<LogixDataType>(name);
  type->m_builtIn = true;
  type->m_typeWord = code;
  type->m_typeCode = code;
  type->m_size = size;
  type->m_serverDataType = serverDataType;
  return type;
}

// For example, 0x8FCE splits into code 0xFCE and a set structure flag.
void LogixDataType::SetTypeWord(std::uint16_t word) {
  m_typeWord = word;
  m_typeCode = word & kTypeCodeBits;
  m_structure = (word >> kStructureBit) != 0;
}

bool LogixDataType::IsAtomic(bool byName) const { return byName ? FindAtomicType(m_name) != nullptr : !m_structure; }

// Until the catalogue has been built, a predefined name can match only one of the dictionary's own
// types. "dint" misses the atomic DINT, whose name is compared exactly, and can still match an own
// type in any case.
const LogixDataType* LogixDataType::FindType(std::u16string_view name) const {
  if (const LogixDataType* atomic = FindAtomicType(name)) return atomic;
  if (const StructCatalogue* catalogue = BuiltCatalogue()) {
    if (const LogixDataType* entry = catalogue->Find(name)) return entry;
  }
  const auto own =
      std::find_if(m_types.rbegin(), m_types.rend(), [name](const auto& t) { return SameNoCase(t->m_name, name); });
  return own != m_types.rend() ? own->get() : nullptr;
}

// Expects a code already cut to 12 bits. 0x02C1 is BOOL at position 2; 0x08C1 lies past position 7
// and is sought among the own types.
const LogixDataType* LogixDataType::FindTypeByCode(std::uint16_t code) const {
  const auto low = static_cast<std::uint8_t>(code);
  if (code == static_cast<std::uint8_t>(CipType::Dword) ||
      (low == static_cast<std::uint8_t>(CipType::Bool) && (code >> 8) <= kHighestBoolPosition)) {
    return AtomicTypeOfCode(static_cast<std::uint8_t>(CipType::Bool));
  }
  // Wider codes must stay out of the atomic lookup, which compares the low byte alone: 0x01C4
  // would pass for DINT.
  if (code <= 0xFF) {
    if (const LogixDataType* atomic = AtomicTypeOfCode(low)) return atomic;
  }
  const auto own =
      std::find_if(m_types.rbegin(), m_types.rend(), [code](const auto& t) { return t->m_typeCode == code; });
  return own != m_types.rend() ? own->get() : nullptr;
}

// A new type has only its name until the caller fills it in through OwnType. The reference
// survives later additions, because the vector holds pointers.
const LogixDataType& LogixDataType::FindOrAddType(std::u16string_view name) {
  if (const LogixDataType* found = FindType(name)) return *found;
  return *m_types.emplace_back(std::make_unique<LogixDataType>(name));
}

LogixDataType* LogixDataType::OwnType(const LogixDataType& type) {
  const auto own = std::find_if(m_types.begin(), m_types.end(), [&type](const auto& t) { return t.get() == &type; });
  return own != m_types.end() ? own->get() : nullptr;
}

// Destroys the type. Members that point to it are left as they are, so they must not be used
// afterwards.
void LogixDataType::RemoveType(const LogixDataType& type) {
  std::erase_if(m_types, [&type](const auto& t) { return t.get() == &type; });
}

// For an existing name the type and dimensions passed in are ignored.
LogixTypeMember& LogixDataType::AddMember(const LogixDataType& type, std::u16string_view name, std::uint32_t dimension1,
                                          std::uint32_t dimension2, std::uint32_t dimension3) {
  if (LogixTypeMember* existing = FindMember(name)) return *existing;
  auto member = std::make_unique<LogixTypeMember>();
  member->owner = this;
  member->type = &type;
  member->name = name;
  member->dimensions = {dimension1, dimension2, dimension3};
  member->position = static_cast<std::uint32_t>(m_members.size());
  return *m_members.emplace_back(std::move(member));
}

const LogixTypeMember* LogixDataType::FindMember(std::u16string_view name) const {
  for (const auto& member : MembersFromHead()) {
    if (SameNoCase(member->name, name)) return member.get();
  }
  return nullptr;
}

// Members start with number 0, so looking for 0 also finds those not numbered yet, the newest
// first.
LogixTypeMember* LogixDataType::FindMemberByNumber(std::uint32_t number) {
  for (const auto& member : MembersFromHead()) {
    if (member->memberNumber == number) return member.get();
  }
  return nullptr;
}

void LogixDataType::RemoveMember(const LogixTypeMember& member) {
  std::erase_if(m_members, [&member](const auto& m) { return m.get() == &member; });
}

const LogixDataType* FindAtomicType(std::u16string_view name) {
  for (const auto& entry : Atomics().entries) {
    if (entry->Name() == name) return entry.get();
  }
  return nullptr;
}

const LogixDataType* AtomicTypeOfCode(std::uint8_t code) {
  for (const auto& entry : Atomics().entries) {
    if (entry->TypeCode() == code) return entry.get();
  }
  return nullptr;
}

}  // namespace nx::cipnet
