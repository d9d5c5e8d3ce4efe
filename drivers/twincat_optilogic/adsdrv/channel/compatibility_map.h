// The verdicts of the runtime's OPC checks, one per symbol path, cached per device while one of
// the OPC compatibility options is on. Safe to use from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sync/ordered_mutex.h"

namespace nx::adsdrv {

class CompatibilityMap {
 public:
  std::optional<std::uint8_t> Find(std::string_view path) const;
  void Store(std::string_view path, std::uint8_t verdict);
  // True when the path was there.
  bool Remove(std::string_view path);
  void Clear();
  std::size_t Size() const;

 private:
  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kDriverLeaf};
  std::unordered_map<std::string, std::uint8_t> m_verdicts;
};

}  // namespace nx::adsdrv
