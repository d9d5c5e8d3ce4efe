// Batches of the system monitor's passes: one device per batch, QuerySize at most, held-over
// requests first, writes failed at once.
#include "drivers/weather_host_tools/drv_sysmon/batch.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/weather_host_tools/drv_sysmon/counter_messages.h"

namespace nx::sysmon {
namespace {

// A scripted source: requests go out in the order they were queued, null tells the batch that none
// are left, and failed writes are recorded in order. It only borrows the records, so they must
// outlive the gathering.
class Queue : public RequestSource {
 public:
  CScanTag* NextRequest() override {
    if (requests.empty()) return nullptr;
    CScanTag* next = requests.front();
    requests.pop_front();
    return next;
  }
  void FailWrite(CScanTag* record) override { failed.push_back(record); }
  // at() throws for a device without an entry, so a test must give a size for each device it
  // queues.
  int QuerySize(const CDevice* device) override { return sizes.at(device); }

  std::deque<CScanTag*> requests;
  std::vector<CScanTag*> failed;
  std::map<const CDevice*, int> sizes;
};

// Stand-ins for two devices: only their addresses are compared.
CDevice* const kDeviceA = reinterpret_cast<CDevice*>(0x1000);
CDevice* const kDeviceB = reinterpret_cast<CDevice*>(0x2000);

// Gathers until a batch comes back empty, which is the sign that neither the queue nor the
// held-over request has anything left.
std::vector<std::size_t> BatchSizes(RequestBatch& batch, Queue& queue) {
  std::vector<std::size_t> sizes;
  for (auto members = batch.Gather(queue); !members.empty(); members = batch.Gather(queue)) {
    sizes.push_back(members.size());
  }
  return sizes;
}

TEST(SysMonBatch, SplitsDueTagsByQuerySizeAndDevice) {
  struct Case {
    int querySize;
    int tagsOfA;
    int tagsOfB;
    std::vector<std::size_t> batches;
  };
  // With 50, 2, 3 the third request belongs to the other device: it closes the first batch at two
  // and is held over to open the next, which therefore still has three. A size of 0 works as 1,
  // and 500 works as 100.
  const Case cases[] = {
      {100, 150, 0, {100, 50}},
      {1, 3, 0, {1, 1, 1}},
      {50, 2, 3, {2, 3}},
      // A setting out of range still fills no more than 100.
      {500, 120, 0, {100, 20}},
      {0, 2, 0, {1, 1}},
  };
  for (const Case& c : cases) {
    // Sized once up front, because the queue holds pointers to the elements and growing the vector
    // would invalidate them.
    std::vector<CScanTag> records(static_cast<std::size_t>(c.tagsOfA + c.tagsOfB));
    Queue queue;
    queue.sizes = {{kDeviceA, c.querySize}, {kDeviceB, c.querySize}};
    for (std::size_t i = 0; i < records.size(); ++i) {
      records[i].device = static_cast<int>(i) < c.tagsOfA ? kDeviceA : kDeviceB;
      queue.requests.push_back(&records[i]);
    }
    RequestBatch batch;
    EXPECT_EQ(BatchSizes(batch, queue), c.batches) << c.querySize << " " << c.tagsOfA << " " << c.tagsOfB;
    // A request held over at a change of device must have been used by the following batch, not
    // left behind.
    EXPECT_EQ(batch.ReleaseHeldOver(), nullptr);
  }
}

TEST(SysMonBatch, FailsWritesAndHandsBackTheHeldOverRequest) {
  CScanTag write;
  write.device = kDeviceA;
  write.flags.writeRequest = true;
  CScanTag readA;
  readA.device = kDeviceA;
  CScanTag heldWrite;
  heldWrite.device = kDeviceB;
  heldWrite.flags.writeRequest = true;
  CScanTag readB;
  readB.device = kDeviceB;
  Queue queue;
  queue.sizes = {{kDeviceA, 50}, {kDeviceB, 50}};
  // The order sets up both ways a write is met: the first comes up while a batch is being
  // gathered, the second is the request whose other device ends that batch.
  queue.requests = {&write, &readA, &heldWrite, &readB};
  RequestBatch batch;
  auto members = batch.Gather(queue);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0], &readA);
  // heldWrite is not in the list yet: its device ended the batch before it was handled as a write.
  EXPECT_EQ(queue.failed, std::vector<CScanTag*>{&write});
  // The held-over write is failed when the next batch takes it.
  members = batch.Gather(queue);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0], &readB);
  EXPECT_EQ(queue.failed, (std::vector<CScanTag*>{&write, &heldWrite}));

  CScanTag lastA;
  lastA.device = kDeviceA;
  CScanTag other;
  other.device = kDeviceB;
  queue.requests = {&lastA, &other};
  ASSERT_EQ(batch.Gather(queue).size(), 1u);
  // Handing the request back also empties the slot, so the second call gives null and the same
  // request cannot be released twice.
  EXPECT_EQ(batch.ReleaseHeldOver(), &other);
  EXPECT_EQ(batch.ReleaseHeldOver(), nullptr);
}

TEST(SysMonCounterMessages, ChooseTheMessageByStatus) {
  struct Case {
    std::uint32_t status;
    CounterMessageId id;
    bool logged;
  };
  // A missing status gives the same message as 0x800007D3. The three negative-value statuses,
  // 0x800007D6 to 0x800007D8, still choose a message but are marked as not logged.
  const Case cases[] = {
      {0x800007D0u, kMsgNoMachine, true},
      {0x800007D1u, kMsgNoInstance, true},
      {0x800007D3u, kMsgNotValid, true},
      {kNoStatus, kMsgNotValid, true},
      {0x800007D6u, kMsgNegativeDenominator, false},
      {0x800007D7u, kMsgNegativeTimebase, false},
      {0x800007D8u, kMsgNegativeValue, false},
      {0xC0000BB8u, kMsgNoObject, true},
      {0xC0000BB9u, kMsgNoCounter, true},
      {0xC0000BBAu, kMsgInvalidData, true},
  };
  for (const Case& c : cases) {
    const CounterMessage message = CounterMessageFor(c.status);
    EXPECT_EQ(message.id, c.id) << std::hex << c.status;
    EXPECT_EQ(message.logged, c.logged) << std::hex << c.status;
    EXPECT_FALSE(message.withStatus);
  }
  // This status has no row above, so it falls to the general message, the only counter text with a
  // second placeholder for the status; hence withStatus is true here and false for the rows.
  const CounterMessage other = CounterMessageFor(0xC0000BC0u);
  EXPECT_EQ(other.id, kMsgOtherError);
  EXPECT_TRUE(other.logged);
  EXPECT_TRUE(other.withStatus);
}

}  // namespace
}  // namespace nx::sysmon
