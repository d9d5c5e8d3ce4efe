// The data of the symbols a channel read whole for Physical Blocking devices, by device and
// symbol, each with the tick of its read: a tag inside a symbol is served from it while the data
// is no older than the tag's scan rate. A symbol of an older upload is forgotten once a symbol of
// a newer one is stored. Used under the channel's lock.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <tuple>
#include <vector>

#include "drivers/ab_pccc/cipnet/upload/symbol_addressing.h"
#include "platform/win/types.h"

class CDevice;

namespace nx::cipnet {

class SymbolDataCache {
 public:
  // The symbol's data while it is at most `maxAgeMs` old at `now`; empty otherwise.
  std::span<const std::uint8_t> Fresh(const CDevice* device, const SymbolRef& symbol, DWORD now, DWORD maxAgeMs) const;
  void Store(const CDevice* device, const SymbolRef& symbol, DWORD now, std::vector<std::uint8_t> data);
  void Forget(const CDevice* device, const SymbolRef& symbol);
  std::size_t Count() const { return m_symbols.size(); }

 private:
  using Key = std::tuple<const CDevice*, std::uint32_t, std::uint16_t, std::uint32_t>;
  static Key KeyOf(const CDevice* device, const SymbolRef& symbol) {
    return {device, symbol.uploadVersion, symbol.table, symbol.index};
  }
  struct Data {
    DWORD tick = 0;
    std::vector<std::uint8_t> bytes;
  };
  std::map<Key, Data> m_symbols;
};

}  // namespace nx::cipnet
