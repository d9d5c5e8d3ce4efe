#include "drivers/ti505/hiunet/macros.h"

#include <algorithm>
#include <mutex>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ti505 {

void TiwayMacroList::Commit(std::vector<TiwayMacro> reads, std::vector<TiwayMacro> links) {
  std::lock_guard lock(m_lock);
  m_reads = std::move(reads);
  m_links = std::move(links);
}

TiwayMacroLists TiwayMacroList::Lists() const {
  std::lock_guard lock(m_lock);
  return {m_reads, m_links};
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

void TiwayMacroList::RebuildSecondaryList(bool pending) {
  std::lock_guard lock(m_lock);
  m_secondaries.clear();
  for (const auto* list : {&m_reads, &m_links}) {
    for (const TiwayMacro& macro : *list) {
      if (m_secondaries.size() < kMaxMacros &&
          std::ranges::find(m_secondaries, macro.secondary) == m_secondaries.end()) {
        m_secondaries.push_back(macro.secondary);
      }
    }
  }
  m_pending = pending;
  if (pending) m_runState = 0;
}

void TiwayMacroList::Clear() {
  std::lock_guard lock(m_lock);
  m_reads.clear();
  m_links.clear();
  m_secondaries.clear();
  m_pending = false;
  m_initializedBefore = false;
  m_runState = 0;
}

std::vector<std::uint32_t> TiwayMacroList::Secondaries() const {
  std::lock_guard lock(m_lock);
  return m_secondaries;
}

bool TiwayMacroList::InitializationPending() const {
  std::lock_guard lock(m_lock);
  return m_pending;
}

bool TiwayMacroList::NeedsInitialization() const {
  std::lock_guard lock(m_lock);
  const bool anyMacro = !m_reads.empty() || !m_links.empty();
  return (anyMacro || m_initializedBefore) && m_pending;
}

void TiwayMacroList::NoteMacrosInitialized() {
  std::lock_guard lock(m_lock);
  m_initializedBefore = true;
}

std::uint32_t TiwayMacroList::RunState() const {
  std::lock_guard lock(m_lock);
  return m_runState;
}

void TiwayMacroList::SetRunState(std::uint32_t state) {
  std::lock_guard lock(m_lock);
  m_runState = state;
}

}  // namespace nx::ti505
