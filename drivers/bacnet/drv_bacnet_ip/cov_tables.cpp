#include "drivers/bacnet/drv_bacnet_ip/cov_tables.h"

#include <mutex>

#include "drivers/bacnet/drv_bacnet_ip/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/win/clock.h"

namespace nx::bacnet {
namespace {

constexpr DWORD kRenewEarlyMs = 1000;

std::uint64_t ValueKeyOf(const BacnetTagFields& fields) {
  return MakeCovKey(static_cast<std::uint32_t>(fields.objectType), static_cast<std::uint32_t>(fields.instance),
                    static_cast<std::uint32_t>(fields.property));
}

std::uint64_t SubscriptionKeyOf(const CScanTag& record) {
  const BacnetTagFields& fields = TagFields<BacnetTagFields>(record);
  return MakeCovKey(static_cast<std::uint32_t>(fields.objectType), static_cast<std::uint32_t>(fields.instance),
                    fields.covProperty ? kWholeObject : static_cast<std::uint32_t>(fields.property));
}

bool Stored(Kind kind) {
  return kind == Kind::Unsigned || kind == Kind::Real || kind == Kind::Enumerated || kind == Kind::BitString;
}

}  // namespace

std::uint64_t MakeCovKey(std::uint32_t type, std::uint32_t instance, std::uint32_t property) {
  return (std::uint64_t{type & 0x3FF} << 44) | (std::uint64_t{instance & kMaxInstance} << 22) |
         (property & kWholeObject);
}

CovKeyParts SplitCovKey(std::uint64_t key) {
  const auto property = static_cast<std::uint32_t>(key & kWholeObject);
  return {.type = static_cast<std::uint32_t>((key >> 44) & 0x3FF),
          .instance = static_cast<std::uint32_t>((key >> 22) & kMaxInstance),
          .property = property == kWholeObject ? -1 : std::int64_t{property}};
}

bool CovValueStore::StoreValue(const ObjectId& object, const PropertyValue& value) {
  if (!value.value || !Stored(value.value->kind) || value.property < 0) return false;
  std::lock_guard lock(m_lock);
  m_values[MakeCovKey(object.type, object.instance, static_cast<std::uint32_t>(value.property))] = *value.value;
  return true;
}

bool CovValueStore::GetTagValue(CScanTag& record) const {
  const BacnetTagFields& fields = TagFields<BacnetTagFields>(record);
  std::lock_guard lock(m_lock);
  const auto it = m_values.find(ValueKeyOf(fields));
  if (it == m_values.end()) return false;
  const Value& value = it->second;
  switch (value.kind) {
    case Kind::Unsigned:
    case Kind::Enumerated:
      record.value.SetDWord(value.number);
      return true;
    case Kind::Real:
      record.value.SetFloat(value.real);
      return true;
    case Kind::BitString: {
      if (fields.subField != kNoSubField) {
        if (fields.element >= value.bits.size()) return false;
        record.value.SetByte(value.bits[fields.element] ? 1 : 0);
        return true;
      }
      if (value.bits.size() > 32) return false;
      DWORD packed = 0;
      for (std::size_t bit = 0; bit < value.bits.size(); ++bit) {
        if (value.bits[bit]) packed |= DWORD{1} << bit;
      }
      record.value.SetDWord(packed);
      return true;
    }
    default:
      return false;
  }
}

void CovValueStore::Clear() {
  std::lock_guard lock(m_lock);
  m_values.clear();
}

bool CovSubscriptions::IsDue(const CScanTag& record, std::uint32_t intervalSeconds, DWORD now) {
  const auto it = m_entries.find(SubscriptionKeyOf(record));
  if (it == m_entries.end()) return true;
  Entry& entry = it->second;
  entry.intervalMs = intervalSeconds * 1000;
  if (!entry.active) return true;
  if (entry.intervalMs == 0) return false;
  return nx::win::TickElapsed(now, entry.start) + kRenewEarlyMs >= entry.intervalMs;
}

void CovSubscriptions::SetSubscribed(const CScanTag& record, bool active, std::uint32_t intervalSeconds, DWORD now) {
  Entry& entry = m_entries[SubscriptionKeyOf(record)];
  entry.intervalMs = intervalSeconds * 1000;
  entry.active = active;
  if (active) entry.start = now;
}

std::optional<CovKeyParts> CovSubscriptions::PopAny() {
  if (m_entries.empty()) return std::nullopt;
  const auto it = m_entries.begin();
  const CovKeyParts parts = SplitCovKey(it->first);
  m_entries.erase(it);
  return parts;
}

}  // namespace nx::bacnet
