// The element handles a read document has given out: a set of node addresses that is asked
// "was this handed out?" several times for each element a project's load walks, and grows by
// one for each. Open addressing over a power-of-two table, so that an insert or a lookup is a
// hash and a probe or two rather than a node allocation and a bucket chain.
#pragma once

#include <cstddef>
#include <vector>

namespace nx::xml {

class HandleSet {
 public:
  // Adds the address (never null); adding one already there changes nothing.
  void Insert(const void* handle);
  bool Contains(const void* handle) const;

 private:
  std::size_t SlotOf(const void* handle) const;
  void Grow();

  std::vector<const void*> m_slots;  // null: empty; size a power of two, or none yet
  std::size_t m_count = 0;
  // The handle last added or found: a record's fields are all read below one handle, and
  // the table of a large document is too big to stay in the cache between them.
  mutable const void* m_last = nullptr;
};

}  // namespace nx::xml
