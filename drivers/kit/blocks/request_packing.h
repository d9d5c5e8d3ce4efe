// Packing items into requests under a budget: at most so many items and so many bytes in one
// request (and, for protocols whose replies have a limit of their own, so many reply bytes),
// items kept in their order. An item larger than a byte budget goes alone.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace nx::kit {

struct PackBudget {
  std::size_t maxItems = 1;
  std::size_t maxBytes = 0;
  std::size_t maxReplyBytes = 0;  // 0: replies are not counted
};

class RequestPacker {
 public:
  explicit RequestPacker(PackBudget budget) : m_budget(budget) {}

  // Counts the item (its bytes in the request and in the reply) into the request and returns
  // true when it fits; false (and nothing counted) when it belongs to the next request. An
  // empty request takes any item.
  bool Add(std::size_t bytes, std::size_t replyBytes = 0);
  void Reset() {
    m_items = 0;
    m_bytes = 0;
    m_replyBytes = 0;
  }
  std::size_t Items() const { return m_items; }
  std::size_t Bytes() const { return m_bytes; }
  std::size_t ReplyBytes() const { return m_replyBytes; }

 private:
  PackBudget m_budget;
  std::size_t m_items = 0;
  std::size_t m_bytes = 0;
  std::size_t m_replyBytes = 0;
};

// The number of items of each request, for items of `itemBytes` in order.
std::vector<std::size_t> PackRequests(std::span<const std::size_t> itemBytes, PackBudget budget);

}  // namespace nx::kit
