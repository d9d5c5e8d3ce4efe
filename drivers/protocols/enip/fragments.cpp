#include "drivers/protocols/enip/fragments.h"

#include <algorithm>

#include "drivers/protocols/enip/tag_services.h"

namespace nx::enip {

FragmentedRead::Step FragmentedRead::Add(const CipReply& reply) {
  const bool partial = reply.generalStatus == kStatusPartialTransfer;
  if (reply.service != (kServiceReadTagFragmented | kReplyBit) || (reply.generalStatus != 0 && !partial)) {
    return Step::Bad;
  }
  ReadReplyData data;
  if (!DecodeReadReplyData(reply.data, data)) return Step::Bad;
  if (m_typed && data.type != m_type) return Step::Bad;
  if (data.values.size() > m_max - m_bytes.size()) return Step::Bad;
  if (partial && data.values.empty()) return Step::Bad;
  m_typed = true;
  m_type = data.type;
  m_bytes.insert(m_bytes.end(), data.values.begin(), data.values.end());
  return partial ? Step::More : Step::Done;
}

std::vector<WriteFragment> PlanWriteFragments(std::size_t total, std::size_t room) {
  std::vector<WriteFragment> fragments;
  if (room == 0) return fragments;
  std::size_t offset = 0;
  do {
    const std::size_t length = std::min(room, total - offset);
    fragments.push_back({static_cast<std::uint32_t>(offset), length});
    offset += length;
  } while (offset < total);
  return fragments;
}

}  // namespace nx::enip
