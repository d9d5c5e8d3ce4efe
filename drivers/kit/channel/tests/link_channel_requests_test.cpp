// How a link channel takes the framework's requests on an idle tick: while its driver takes
// them, up to the channel's number per tick, and AfterRequests when none started an exchange.
// The framework's request queue is this test's own.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace {

std::deque<CScanTag*> g_waiting;

}  // namespace

CScanTag* FwGetNextRequest(CChannelContext*, int) {
  if (g_waiting.empty()) return nullptr;
  CScanTag* record = g_waiting.front();
  g_waiting.pop_front();
  return record;
}

namespace nx::kit {
namespace {

struct HeldExchange {
  void ReleaseRequests() {}
};

class QuietLink {
 public:
  QuietLink(EventLoop&, CChannel*, LinkHandlers) {}
  void Close() {}
};

// Lists the requests it is given, up to `most`, and none while `holding`.
class ListChannel final : public LinkChannel<HeldExchange, QuietLink> {
 public:
  explicit ListChannel(const Rules& rules) : LinkChannel(ChannelSlot{}, rules) {}

  std::vector<CScanTag*> listed;
  std::size_t most = 0;
  bool holding = false;
  int afterRequests = 0;

 private:
  void Serve(CScanTag& record) override { listed.push_back(&record); }
  bool TakesRequests() override { return !holding && listed.size() < most; }
  void AfterRequests() override { ++afterRequests; }
  bool SendAttempt(HeldExchange&, QuietLink&) override { return false; }
  void JudgeReply(std::span<const std::uint8_t>) override {}
  void OnSpent(HeldExchange) override {}
};

TEST(LinkChannelRequests, AreTakenWhileTheDriverTakesThemAndUpToTheNumberOfATick) {
  std::vector<CScanTag> records(8);
  g_waiting.clear();
  for (CScanTag& record : records) g_waiting.push_back(&record);
  LinkChannelRules rules;
  rules.requestsPerTick = 4;
  ListChannel channel(rules);
  const struct {
    const char* name;
    bool holding;
    std::size_t most;
    std::size_t listed;
    int afterRequests;
  } kTicks[] = {
      {"held back", true, 8, 0, 1},
      {"up to the driver's list", false, 2, 2, 2},
      {"up to the tick's number", false, 8, 6, 3},
      {"the rest", false, 8, 8, 4},
  };
  for (const auto& tick : kTicks) {
    SCOPED_TRACE(tick.name);
    channel.holding = tick.holding;
    channel.most = tick.most;
    channel.Tick(10);
    EXPECT_EQ(channel.listed.size(), tick.listed);
    EXPECT_EQ(channel.afterRequests, tick.afterRequests);
  }
  EXPECT_TRUE(g_waiting.empty());
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(channel.listed.at(i), &records[i]);
}

}  // namespace
}  // namespace nx::kit
