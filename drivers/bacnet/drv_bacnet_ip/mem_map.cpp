/*
 * Keeps one reference-counted value per property key, shared by the tags that address its parts.
 * Attach creates an entry of the right shape, and Update fills it with a whole decoded value and
 * marks it valid. Extract then hands single parts to tags, while BuildWriteValue makes a whole
 * value with one part changed.
 */
#include "drivers/bacnet/drv_bacnet_ip/mem_map.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace nx::bacnet {
namespace {

// The kinds listed here are the ones that can be shared; Attach refuses the rest.
std::optional<Kind> ShapeOf(ValueKind kind) {
  if (IsBitStringKind(kind)) return Kind::BitString;
  if (kind == ValueKind::ObjectIdentifier) return Kind::ObjectIdentifier;
  if (kind == ValueKind::PriorityArray) return Kind::List;
  return std::nullopt;
}

std::optional<std::string> SlotText(const Value& slot) {
  switch (slot.kind) {
    case Kind::Null:
      return "NULL";
    case Kind::Unsigned:
    case Kind::Enumerated:
      return std::to_string(slot.number);
    case Kind::Real: {
      char text[64];
      // "%f" writes six decimals, so 21.5 becomes "21.500000"; the largest float needs under 50
      // characters.
      std::snprintf(text, sizeof text, "%f", static_cast<double>(slot.real));
      return text;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

// The masks keep a negative number's sign bits out of the neighbouring fields: instance -1 fills
// just its own 22 bits. Type 2, instance 5, property 85 gives (2 << 44) | (5 << 22) | 85.
std::uint64_t PropertyKey(std::int32_t objectType, std::int32_t instance, std::int32_t property) {
  return ((static_cast<std::uint64_t>(objectType) & 0x3FF) << 44) |
         ((static_cast<std::uint64_t>(instance) & 0x3FFFFF) << 22) | (static_cast<std::uint64_t>(property) & 0x3FFFFF);
}

bool MemMap::Attach(std::uint64_t key, ValueKind kind) {
  const std::optional<Kind> shape = ShapeOf(kind);
  if (!shape) return false;
  std::lock_guard lock(m_lock);
  auto [at, made] = m_entries.try_emplace(key);
  // Only a new entry gets an empty value; a later tag finds what was already read.
  if (made) at->second.value = Value(*shape);
  ++at->second.references;
  return true;
}

void MemMap::Detach(std::uint64_t key) {
  std::lock_guard lock(m_lock);
  const auto at = m_entries.find(key);
  if (at == m_entries.end()) return;
  if (--at->second.references == 0) m_entries.erase(at);
}

bool MemMap::IsValid(std::uint64_t key) const {
  std::lock_guard lock(m_lock);
  const auto at = m_entries.find(key);
  return at != m_entries.end() && at->second.valid;
}

bool MemMap::Extract(std::uint64_t key, const PropertyPart& part, CVariantValue& tag) const {
  std::lock_guard lock(m_lock);
  const auto at = m_entries.find(key);
  if (at == m_entries.end()) return false;
  const Value& value = at->second.value;
  if (IsBitStringKind(part.kind)) {
    if (part.element >= value.bits.size()) return false;
    tag.SetByte(value.bits[part.element] ? 1 : 0);
    return true;
  }
  if (part.kind == ValueKind::ObjectIdentifier) {
    if (part.subField == 0) {
      tag.SetWord(static_cast<WORD>(value.object.type));
    } else if (part.subField == 1) {
      tag.SetDWord(value.object.instance);
    } else {
      return false;
    }
    return true;
  }
  if (part.kind == ValueKind::PriorityArray) {
    // Slots count from 1, so slot 16 is items[15]. Slot 0 must be refused, as subtracting 1 would
    // wrap to a huge index.
    if (part.element < 1 || part.element > value.items.size()) return false;
    const std::optional<std::string> text = SlotText(value.items[part.element - 1u]);
    if (!text) return false;
    tag.SetStringA(text->c_str());
    return true;
  }
  return false;
}

bool MemMap::Update(std::uint64_t key, const Value& decoded) {
  std::lock_guard lock(m_lock);
  const auto at = m_entries.find(key);
  // A refused value leaves the previous one and its valid mark in place.
  if (at == m_entries.end() || at->second.value.kind != decoded.kind) return false;
  at->second.value = decoded;
  at->second.valid = true;
  return true;
}

std::optional<Value> MemMap::BuildWriteValue(std::uint64_t key, const PropertyPart& part,
                                             const CVariantValue& written) const {
  std::lock_guard lock(m_lock);
  const auto at = m_entries.find(key);
  if (at == m_entries.end() || !at->second.valid) return std::nullopt;
  // The change is made on a copy, so tags go on seeing the old value until Update stores a new
  // one. Writing true to bit 0 of 0110 returns 1110 and leaves 0110 in the map.
  Value value = at->second.value;
  if (IsBitStringKind(part.kind)) {
    if (part.element >= value.bits.size()) return std::nullopt;
    value.bits[part.element] = written.GetBool();
    return value;
  }
  if (part.kind == ValueKind::ObjectIdentifier && part.subField <= 1) {
    (part.subField == 0 ? value.object.type : value.object.instance) = written.GetDWord();
    return value;
  }
  return std::nullopt;
}

std::size_t MemMap::Size() const {
  std::lock_guard lock(m_lock);
  return m_entries.size();
}

}  // namespace nx::bacnet
