// A device client's two tables for change-of-value work: the subscriptions it holds at the
// device with the time each was last made, and the last value the device's notifications
// reported for each subscribed property. Both are keyed by object type (10 bits), instance
// (22 bits) and property (22 bits); a subscription to a whole object takes the property part
// kWholeObject. The value store has its own lock; the subscriptions are the engine thread's.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "drivers/protocols/bacnet/services.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::bacnet {

inline constexpr std::uint32_t kWholeObject = 0x3FFFFF;

std::uint64_t MakeCovKey(std::uint32_t type, std::uint32_t instance, std::uint32_t property);

struct CovKeyParts {
  std::uint32_t type = 0;
  std::uint32_t instance = 0;
  std::int64_t property = 0;  // -1 for a whole object
};
CovKeyParts SplitCovKey(std::uint64_t key);

class CovValueStore {
 public:
  // Keeps the reported value of an Unsigned, Real, Enumerated or bit string; false (an
  // entry kept as it was) for any other kind.
  bool StoreValue(const ObjectId& object, const PropertyValue& value);
  // Sets the tag's value from the store: a number, a float, one bit of a bit string (false when
  // beyond its length) or a whole bit string of up to 32 bits, the first bit as bit 0.
  bool GetTagValue(CScanTag& record) const;
  void Clear();

 private:
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverLeaf};
  std::unordered_map<std::uint64_t, Value> m_values;
};

class CovSubscriptions {
 public:
  // True when the tag's subscription must be made or renewed: never made, dropped, or within
  // a second of its interval's end. An interval of 0 is an indefinite subscription, made once.
  bool IsDue(const CScanTag& record, std::uint32_t intervalSeconds, DWORD now);
  void SetSubscribed(const CScanTag& record, bool active, std::uint32_t intervalSeconds, DWORD now);
  // Takes one entry out of the table; nothing when it is empty.
  std::optional<CovKeyParts> PopAny();
  void Clear() { m_entries.clear(); }

 private:
  struct Entry {
    bool active = false;
    DWORD intervalMs = 0;
    DWORD start = 0;
  };
  std::unordered_map<std::uint64_t, Entry> m_entries;
};

}  // namespace nx::bacnet
