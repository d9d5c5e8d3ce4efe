// The replay of a store-and-forward file: any bytes after the header give readings only from
// whole records with a matching checksum, each of which writes back to the same bytes; the
// groups they make hold every reading, and their readings can be built again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plugins/oracle/oraiface/readings.h"
#include "plugins/oracle/oraiface/store_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto readings = ParseStoredReadings(data, size);
  size_t at = 0;
  for (const auto& reading : readings) {
    const std::string record =
        StoreRecord(reading.groupIndex, reading.timestamp, reading.tagCode, reading.valueText, reading.quality);
    Check(at + record.size() <= size);
    Check(record.compare(0, record.size(), reinterpret_cast<const char*>(data) + at, record.size()) == 0);
    at += record.size();
  }
  size_t entries = 0;
  for (const auto& group : GroupsOfReadings(readings)) {
    for (const auto& entry : group->entries) {
      if (entry.empty) continue;
      ++entries;
      const ReadingSet set = BuildReadings(entry, u"P.");
      Check(set.tagCodes.size() == 1 && set.valueTexts.size() == 1);
    }
  }
  Check(entries <= readings.size());
  return 0;
}
