// What the ROC drivers' tag generations hand over to a test host's channel, kept as the server
// would read it during the call: whether the run failed, its message and its tags (each with the
// scan rate of 100 ms checked).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "drivers/test_host/fake_channel.h"

namespace nx::roc::test {

struct GeneratedTag {
  std::u16string group, name, address, description;
  DATATYPE type;
  DWORD access = 0;
  bool operator==(const GeneratedTag&) const = default;
};

struct Generation {
  bool failed = false;
  std::u16string message;
  std::vector<GeneratedTag> tags;

  const GeneratedTag* Named(std::u16string_view name) const {
    const auto at = std::find_if(tags.begin(), tags.end(), [&](const GeneratedTag& t) { return t.name == name; });
    return at != tags.end() ? &*at : nullptr;
  }
  std::vector<std::u16string> Addresses() const {
    std::vector<std::u16string> all;
    for (const GeneratedTag& t : tags) all.push_back(t.address);
    return all;
  }
};

class Generations {
 public:
  void Watch(driver_test::FakeChannel& channel) {
    channel.onAddTags = [this](CTagDatabaseContainer* container) {
      Generation g{.failed = container->HasFailed(),
                   .message = container->GetMessageText() != nullptr ? container->GetMessageText() : u"",
                   .tags = {}};
      for (int i = 0; i < container->GetCount(); ++i) {
        GeneratedTagEntry e;
        container->GetTag(i, e);
        EXPECT_EQ(e.scanRate, 100u);
        g.tags.push_back({static_cast<const WCHAR*>(e.groupPath), static_cast<const WCHAR*>(e.name),
                          static_cast<const WCHAR*>(e.address), static_cast<const WCHAR*>(e.description), e.dataType,
                          e.access});
      }
      std::lock_guard lock(m_mutex);
      m_all.push_back(std::move(g));
    };
  }
  std::size_t Count() const {
    std::lock_guard lock(m_mutex);
    return m_all.size();
  }
  Generation Last() const {
    std::lock_guard lock(m_mutex);
    return m_all.back();
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<Generation> m_all;
};

}  // namespace nx::roc::test
