// The configuration side's event log on any image: indexing must not crash or read out of
// bounds, an image it refuses is started afresh, and every record it indexed reads back and
// survives appending, trimming and the text copy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "plugins/tablogger/ui/event_log_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<DWORD> offsets;
  const bool indexed = nx::tablogger::IndexEventImage(data, size, offsets);
  nx::tablogger::CEventLogFile log;
  log.SetLimit(2);
  if (!log.Open(u"fuzz.log", std::vector<BYTE>(data, data + size))) std::abort();
  if (log.Count() != (indexed ? offsets.size() : 0)) std::abort();
  std::vector<DWORD> all;
  nx::tablogger::EventEntry entry;
  for (DWORD i = 0; i < log.Count(); ++i) {
    if (!log.GetRecord(i, entry)) std::abort();
    all.push_back(i);
  }
  entry.text = u"appended";
  if (!log.Append(entry)) std::abort();
  log.RunMaintenance();
  if (log.Count() > 2) std::abort();
  CMemFile out(128);
  all.resize(log.Count());
  if (!log.WriteSelectionAsText(all, out)) std::abort();
  const std::vector<BYTE> image = log.Image();
  if (!nx::tablogger::IndexEventImage(image.data(), image.size(), offsets) || offsets.size() != log.Count())
    std::abort();
  return 0;
}
