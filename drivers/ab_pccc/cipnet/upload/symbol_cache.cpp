#include "drivers/ab_pccc/cipnet/upload/symbol_cache.h"

#include <iterator>

#include "platform/win/clock.h"

namespace nx::cipnet {

std::span<const std::uint8_t> SymbolDataCache::Fresh(const CDevice* device, const SymbolRef& symbol, DWORD now,
                                                     DWORD maxAgeMs) const {
  const auto found = m_symbols.find(KeyOf(device, symbol));
  if (found == m_symbols.end() || win::TickElapsed(now, found->second.tick) > maxAgeMs) return {};
  return found->second.bytes;
}

void SymbolDataCache::Store(const CDevice* device, const SymbolRef& symbol, DWORD now, std::vector<std::uint8_t> data) {
  for (auto it = m_symbols.begin(); it != m_symbols.end();) {
    const bool older = std::get<0>(it->first) == device && std::get<1>(it->first) != symbol.uploadVersion;
    it = older ? m_symbols.erase(it) : std::next(it);
  }
  m_symbols[KeyOf(device, symbol)] = Data{now, std::move(data)};
}

void SymbolDataCache::Forget(const CDevice* device, const SymbolRef& symbol) { m_symbols.erase(KeyOf(device, symbol)); }

}  // namespace nx::cipnet
