/*
 * Guards the shared words with one lock per call: plain ranges are copied in and out, while
 * Inspect and Change lend the whole table to a callback.
 */
#include "drivers/ab_pccc/pcccserve/data_table.h"

#include <algorithm>

namespace nx::pcccserve {

DataTable::DataTable() { sync::SWMRGInitialize(&m_guard, nullptr); }

DataTable::~DataTable() { sync::SWMRGDelete(&m_guard); }

void DataTable::Read(std::size_t first, std::span<std::uint16_t> words) {
  // Subtracting avoids overflow in first + size: 3 words from 998 fail because only 2 remain, and
  // the caller's buffer stays untouched.
  if (first > m_words.size() || words.size() > m_words.size() - first) return;
  sync::ReadLock lock(m_guard);
  std::copy_n(m_words.begin() + static_cast<std::ptrdiff_t>(first), words.size(), words.begin());
}

void DataTable::Write(std::size_t first, std::span<const std::uint16_t> words) {
  if (first > m_words.size() || words.size() > m_words.size() - first) return;
  sync::WriteLock lock(m_guard);
  std::copy(words.begin(), words.end(), m_words.begin() + static_cast<std::ptrdiff_t>(first));
}

void DataTable::Inspect(const std::function<void(const TableWords&)>& read) {
  sync::ReadLock lock(m_guard);
  read(m_words);
}

void DataTable::Change(const std::function<void(TableWords&)>& write) {
  // The callback runs with the lock held, so it should be short.
  sync::WriteLock lock(m_guard);
  write(m_words);
}

}  // namespace nx::pcccserve
