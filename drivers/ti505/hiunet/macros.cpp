/*
 * Keeps the macro definitions, the data last read for each macro and the initialization state
 * behind one lock. Lookups hand out copies, so a caller never holds a pointer into lists that
 * another thread may replace. Commit compares the new definitions with the old ones to decide
 * which buffers and changed marks to reset. It leaves the secondary list alone, so
 * RebuildSecondaryList has to follow it.
 */
#include "drivers/ti505/hiunet/macros.h"

#include <algorithm>
#include <mutex>

#include "drivers/protocols/ti505/tiway_frames.h"
#include "drivers/ti505/common/addressing/tiway_memory_types.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ti505 {
namespace {

// A reply spends two characters on each data byte.
constexpr std::size_t kMaxMacroDataBytes = kMaxTiwayReplyCharacters / 2;

// Searches the reads before the links. Within the class the caller must hold m_lock, and the
// pointer is good only until the lock is released or the lists change.
const TiwayMacro* Find(const std::vector<TiwayMacro>& reads, const std::vector<TiwayMacro>& links,
                       std::uint32_t number) {
  for (const auto* list : {&reads, &links}) {
    for (const TiwayMacro& macro : *list) {
      if (macro.number == number) return &macro;
    }
  }
  return nullptr;
}

}  // namespace

void TiwayMacroList::Commit(std::vector<TiwayMacro> reads, std::vector<TiwayMacro> links) {
  std::lock_guard lock(m_lock);
  for (const auto* list : {&reads, &links}) {
    for (const TiwayMacro& macro : *list) {
      // The marks and buffers have slots for 0 to 254 only. A macro with a higher number is still
      // stored in the list, but gets neither.
      if (macro.number > kHighestMacroNumber) continue;
      const TiwayMacro* before = Find(m_reads, m_links, macro.number);
      // An unchanged macro keeps its data and whatever mark it already has, so a mark not yet
      // taken is not lost.
      if (before != nullptr && *before == macro) continue;
      m_changed.set(macro.number);
      // The adapter hands a macro's data over in one reply: a count beyond it (a damaged
      // project's) is never read whole, and its buffer is no larger.
      m_data[macro.number].assign(
          std::min<std::size_t>(TiwayElementBytes(macro.addressType, macro.count), kMaxMacroDataBytes), 0);
    }
  }
  // Moved in last, because the loop above still needs the old lists for its comparison.
  m_reads = std::move(reads);
  m_links = std::move(links);
}

TiwayMacroLists TiwayMacroList::Lists() const {
  std::lock_guard lock(m_lock);
  return {m_reads, m_links};
}

std::optional<TiwayMacro> TiwayMacroList::FindMacro(std::uint32_t number) const {
  std::lock_guard lock(m_lock);
  const TiwayMacro* macro = Find(m_reads, m_links, number);
  return macro != nullptr ? std::optional(*macro) : std::nullopt;
}

// Takes no lock of its own: FindMacro locks and returns a copy, which is then checked freely. For
// a read macro from 100 to 109, address 109 is valid and 110 is out of range; a link macro or
// another memory type is out of range too.
int TiwayMacroList::CheckMacroTagAddress(std::uint32_t number, std::uint32_t addressType, std::uint32_t address) const {
  const std::optional<TiwayMacro> macro = FindMacro(number);
  const bool covered =
      macro && macro->IsRead() && macro->addressType == addressType && macro->start <= address && address <= macro->end;
  return covered ? kAddressValid : kAddressOutOfRange;
}

bool TiwayMacroList::Changed(std::uint32_t number) const {
  std::lock_guard lock(m_lock);
  return number <= kHighestMacroNumber && m_changed.test(number);
}

// Tests and clears under one lock, so each mark is handed to one caller only, and a Commit that
// comes afterwards sets it anew.
bool TiwayMacroList::TakeChangedMark(std::uint32_t number) {
  std::lock_guard lock(m_lock);
  if (number > kHighestMacroNumber || !m_changed.test(number)) return false;
  m_changed.reset(number);
  return true;
}

// The buffer keeps the size Commit gave it. Surplus bytes are dropped, and a shorter span leaves
// the rest of the buffer as it was.
void TiwayMacroList::CopyMacroData(std::uint32_t number, std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(m_lock);
  if (number > kHighestMacroNumber) return;
  std::vector<std::uint8_t>& data = m_data[number];
  std::copy_n(bytes.begin(), std::min(bytes.size(), data.size()), data.begin());
}

bool TiwayMacroList::MacroData(std::uint32_t number, std::size_t offset, std::span<std::uint8_t> out) const {
  std::lock_guard lock(m_lock);
  if (number > kHighestMacroNumber) return false;
  const std::vector<std::uint8_t>& data = m_data[number];
  // The offset is tested first so that the subtraction cannot wrap. With 20 bytes held, offset 18
  // and 4 bytes wanted, only 2 remain and out is left untouched.
  if (offset > data.size() || out.size() > data.size() - offset) return false;
  std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
  return true;
}

// Reads with secondaries 5, 3, 5 and a link with 7 give the list 5, 3, 7.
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

// Also forgets that the adapter had macros before, so NeedsInitialization is false until a new
// pending state meets new macros.
void TiwayMacroList::Clear() {
  std::lock_guard lock(m_lock);
  m_reads.clear();
  m_links.clear();
  m_secondaries.clear();
  m_changed.reset();
  for (std::vector<std::uint8_t>& data : m_data) data.clear();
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
  // The earlier initialization counts too, so that lists emptied by an edit still reach the
  // adapter.
  return (anyMacro || m_initializedBefore) && m_pending;
}

// Leaves the pending state as it is; that one changes through RebuildSecondaryList or Clear.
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
