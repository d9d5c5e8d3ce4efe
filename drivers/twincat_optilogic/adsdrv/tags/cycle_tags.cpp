/*
 * Keeps one entry per tag of a cycle and turns the noted outcomes into completions. Reset fills
 * the list with open entries, Read, Wrote, Fail and FailOpen mark them, and Apply or GiveBack
 * finishes them and empties the list.
 */
#include "drivers/twincat_optilogic/adsdrv/tags/cycle_tags.h"

#include <algorithm>

#include "drivers/twincat_optilogic/adsdrv/tags/tag_completion.h"
#include "drivers/vallib_3/services.h"

namespace nx::adsdrv {

void CycleTags::Reset(std::span<CScanTag* const> records, bool writes) {
  // Entries still held are dropped without releasing their requests, so Apply or GiveBack has to
  // come before the next Reset.
  m_entries.clear();
  for (CScanTag* record : records) m_entries.push_back({record, Kind::kOpen, 0, {}});
  m_writes = writes;
}

bool CycleTags::AnyOpen() const {
  return std::ranges::any_of(m_entries, [](const Entry& entry) { return entry.kind == Kind::kOpen; });
}

void CycleTags::Read(std::size_t index, std::span<const std::uint8_t> bytes) {
  Entry& entry = m_entries[index];
  entry.kind = Kind::kRead;
  // Copied, because the bytes are decoded only in Apply, when the caller's buffer may hold
  // something else.
  entry.bytes.assign(bytes.begin(), bytes.end());
}

void CycleTags::Wrote(std::size_t index) { m_entries[index].kind = Kind::kWrote; }

void CycleTags::Fail(std::size_t index, LONG code) {
  m_entries[index].kind = Kind::kFailed;
  m_entries[index].code = code;
}

void CycleTags::FailOpen(LONG code) {
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (Open(i)) Fail(i, code);
  }
}

void CycleTags::Apply(CAdsHandleRegistry& registry) {
  for (Entry& entry : m_entries) {
    CScanTag& record = *entry.record;
    switch (entry.kind) {
      case Kind::kRead:
        CompleteRead(record, entry.bytes, registry);
        break;
      case Kind::kWrote:
        CompleteWrite(record);
        break;
      case Kind::kFailed:
        if (m_writes) {
          ReportWriteFailure(record, entry.code, registry);
        } else {
          ReportReadFailure(record, entry.code, registry);
        }
        break;
      case Kind::kOpen:
        // A tag left without an outcome gives its request back, with neither a value nor a failure
        // reported.
        FwReleaseRequest(&record);
        break;
    }
  }
  m_entries.clear();
}

void CycleTags::GiveBack() {
  for (Entry& entry : m_entries) FwReleaseRequest(entry.record);
  m_entries.clear();
}

}  // namespace nx::adsdrv
