#include "drivers/kit/blocks/request_packing.h"

namespace nx::kit {

bool RequestPacker::Add(std::size_t bytes, std::size_t replyBytes) {
  const bool replyFull = m_budget.maxReplyBytes != 0 && m_replyBytes + replyBytes > m_budget.maxReplyBytes;
  if (m_items != 0 && (m_items >= m_budget.maxItems || m_bytes + bytes > m_budget.maxBytes || replyFull)) return false;
  ++m_items;
  m_bytes += bytes;
  m_replyBytes += replyBytes;
  return true;
}

std::vector<std::size_t> PackRequests(std::span<const std::size_t> itemBytes, PackBudget budget) {
  std::vector<std::size_t> requests;
  RequestPacker packer(budget);
  for (const std::size_t bytes : itemBytes) {
    if (!packer.Add(bytes)) {
      requests.push_back(packer.Items());
      packer.Reset();
      packer.Add(bytes);
    }
  }
  if (packer.Items() != 0) requests.push_back(packer.Items());
  return requests;
}

}  // namespace nx::kit
