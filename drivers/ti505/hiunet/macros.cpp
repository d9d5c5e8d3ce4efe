#include "drivers/ti505/hiunet/macros.h"

#include <mutex>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ti505 {

void TiwayMacroList::Commit(std::vector<TiwayMacro> reads, std::vector<TiwayMacro> links) {
  std::lock_guard lock(m_lock);
  m_reads = std::move(reads);
  m_links = std::move(links);
}

std::optional<TiwayMacro> TiwayMacroList::FindMacro(std::uint32_t number) const {
  std::lock_guard lock(m_lock);
  for (const auto* list : {&m_reads, &m_links}) {
    for (const TiwayMacro& macro : *list) {
      if (macro.number == number) return macro;
    }
  }
  return std::nullopt;
}

int TiwayMacroList::CheckMacroTagAddress(std::uint32_t number, std::uint32_t addressType, std::uint32_t address) const {
  const std::optional<TiwayMacro> macro = FindMacro(number);
  const bool covered =
      macro && macro->IsRead() && macro->addressType == addressType && macro->start <= address && address <= macro->end;
  return covered ? kAddressValid : kAddressOutOfRange;
}

}  // namespace nx::ti505
