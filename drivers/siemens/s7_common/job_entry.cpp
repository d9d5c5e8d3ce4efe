/*
 * Turns scan entries into one S7 message, with the items in the order of the entries. A write
 * passes on each entry's encoded value; a read works out from type, coding and data size how many
 * bytes to ask for.
 */
#include "drivers/siemens/s7_common/job_entry.h"

#include "drivers/protocols/s7/s7_messages.h"

namespace nx::s7common {

namespace s7 = nx::protocols::s7;

s7::Frame JobMessage(std::uint16_t reference, std::span<const JobEntry> entries, bool write) {
  if (write) {
    std::vector<s7::WriteItem> items;
    for (const JobEntry& e : entries) items.push_back(s7::WriteItemOf(e.place, e.type, e.bit, e.value));
    return s7::WriteVarMessage(reference, items);
  }
  std::vector<s7::ItemAddress> items;
  for (const JobEntry& e : entries) {
    const auto bytes = static_cast<std::uint32_t>(s7::ReplyBytes(e.type, e.coding, e.dataSize));
    items.push_back(s7::ReadItemAddress(e.place, bytes));
  }
  return s7::ReadVarMessage(reference, items);
}

}  // namespace nx::s7common
