// A device's shared property values: the whole value of each property whose parts (a bit of a
// bit string, the type or instance of an object identifier, a priority-array slot) several tags
// address. The property is read once for all of them; each tag takes its part, and a write of a
// part sends the whole property with that part changed. Entries live while tags are attached.
// Every operation holds the map's lock for its whole run and calls out to nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "drivers/bacnet/drv_bacnet_ip/property_table.h"
#include "drivers/protocols/bacnet/values.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::bacnet {

// The property of an object of the device: ((type & 0x3FF) << 44) | ((instance & 0x3FFFFF) << 22)
// | (property & 0x3FFFFF), kPropertyKeyBits wide.
std::uint64_t PropertyKey(std::int32_t objectType, std::int32_t instance, std::int32_t property);
inline constexpr unsigned kPropertyKeyBits = 54;

// The part of the property one tag addresses.
struct PropertyPart {
  ValueKind kind = ValueKind::None;
  std::uint8_t subField = 0;  // an identifier's type (0) or instance (1)
  std::uint16_t element = 0;  // the bit, or the priority-array slot 1 to 16
};

class MemMap {
 public:
  // Finds or makes the entry of the property (its value of the kind's shape, not yet read) and
  // counts one more tag on it; false for a kind without parts.
  bool Attach(std::uint64_t key, ValueKind kind);
  // One tag fewer; the entry goes with the last.
  void Detach(std::uint64_t key);
  // The entry's value was read at least once.
  bool IsValid(std::uint64_t key) const;
  // The tag's part of the value read; false without an entry, or when the part is not in the
  // value (a bit beyond the bit string, a slot beyond the array, a slot of another kind).
  bool Extract(std::uint64_t key, const PropertyPart& part, CVariantValue& tag) const;
  // A whole value read for the property; false when it is not of the entry's kind.
  bool Update(std::uint64_t key, const Value& decoded);
  // The whole value to write for a write of the part: the value read with the part replaced by
  // `written`. Nothing before the property was read, or for a part that is never written.
  std::optional<Value> BuildWriteValue(std::uint64_t key, const PropertyPart& part, const CVariantValue& written) const;
  std::size_t Size() const;

 private:
  struct Entry {
    std::uint32_t references = 0;
    Value value;
    bool valid = false;
  };

  // Part of the device's settings record, and taken where the framework adds, frees and
  // decodes tags under its scan tag table: the record's level, after that table.
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kCustomProperties};
  std::unordered_map<std::uint64_t, Entry> m_entries;
};

}  // namespace nx::bacnet
