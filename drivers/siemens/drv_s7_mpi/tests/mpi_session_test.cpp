// The session against the simulated adapter: the adapter's initialisation, the connection, the
// job and its data acknowledgements, a second request on the connected node, a disconnect
// indication in the set-up, item errors, a reply to another job, the adapter's error text, a
// silent adapter.
#include "drivers/siemens/drv_s7_mpi/mpi_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "drivers/siemens/tests/sim/s7/mpi_adapter.h"

namespace nx::s7mpi {
namespace {

namespace s7 = protocols::s7;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kRemote = sim::MpiAdapter::kRemoteReference;
const Bytes kReadJob{0x32, 0x01, 0x00, 0x00, 0x33, 0x01, 0x00, 0x0E, 0x00, 0x00, 0x04, 0x01,
                     0x12, 0x0A, 0x10, 0x02, 0x00, 0x02, 0x00, 0x05, 0x84, 0x00, 0x00, 0x00};

// The session against the simulated adapter, its frames fed back byte by byte; `fault`: the
// adapter's own fault on every frame it takes.
class Adapter {
 public:
  Adapter() { sim.Memory().SetArea(0x84, 5, sim::Bytes{0x12, 0x34, 0x56, 0x78}); }

  sim::MpiAdapter sim;
  std::optional<std::pair<int, int>> fault;
  int faultsLeft = 0;
  bool silent = false;
  MpiSession session{[this](std::span<const std::uint8_t> bytes, MpiLink::Sent) {
    m_fromPc.insert(m_fromPc.end(), bytes.begin(), bytes.end());
  }};

  // Runs the exchange until the PC has nothing more to say; the request's result.
  MpiResult Run() {
    MpiResult result = MpiResult::Pending;
    for (std::size_t length = 0; (length = sim.RequestLength(m_fromPc)) != 0;) {
      const Bytes request(m_fromPc.begin(), m_fromPc.begin() + static_cast<std::ptrdiff_t>(length));
      m_fromPc.erase(m_fromPc.begin(), m_fromPc.begin() + static_cast<std::ptrdiff_t>(length));
      if (silent) continue;
      std::optional<sim::Frames> frames;
      if (fault && faultsLeft > 0 && (frames = sim.AnswerInstead(fault->first, fault->second, request))) --faultsLeft;
      for (const Bytes& frame : frames ? *frames : sim.Answer(request)) {
        for (const std::uint8_t byte : frame) {
          const MpiResult fed = session.Feed(byte);
          if (fed != MpiResult::Pending) result = fed;
        }
      }
    }
    return result;
  }
  std::vector<Bytes> Received() const { return sim.Received(); }

 private:
  Bytes m_fromPc;
};

TEST(MpiSession, FirstReadInitialisesConnectsAndAcknowledgesTheReply) {
  Adapter adapter;
  adapter.session.Configure({.localStation = 0, .highest = s7::MpiHighestStation::Hsa31, .onlyMaster = true});
  adapter.session.Start(2, false, kReadJob);
  EXPECT_EQ(adapter.Run(), MpiResult::Success);
  EXPECT_EQ(adapter.session.Data(), (Bytes{0x12, 0x34}));
  const std::vector<Bytes> frames = adapter.Received();
  ASSERT_EQ(frames.size(), 7u);
  const Bytes init = s7::MpiAdapterInit(0, s7::MpiHighestStation::Hsa31, true);
  EXPECT_EQ(frames[0], Bytes(init.begin(), init.end() - 3));
  EXPECT_EQ(frames[1], s7::MpiConnectRequest(3, 2));
  EXPECT_EQ(frames[2], s7::MpiConnectAck(kRemote, 3));
  EXPECT_EQ(frames[3], s7::MpiSetupCommunication(kRemote, 3));
  EXPECT_EQ(frames[4], s7::MpiDataAck(kRemote, 3, 0));
  EXPECT_EQ(frames[5], s7::MpiJob(kRemote, 3, 1, kReadJob));
  EXPECT_EQ(frames[6], s7::MpiDataAck(kRemote, 3, 1));
  EXPECT_TRUE(adapter.session.Connected(2));

  // The connected node: the job at once, with the next sequence number.
  adapter.session.Start(2, false, kReadJob);
  EXPECT_EQ(adapter.Run(), MpiResult::Success);
  const std::vector<Bytes> again = adapter.Received();
  ASSERT_EQ(again.size(), 9u);
  EXPECT_EQ(again[7], s7::MpiJob(kRemote, 3, 2, kReadJob));
  EXPECT_EQ(again[8], s7::MpiDataAck(kRemote, 3, 2));
}

TEST(MpiSession, DisconnectInTheSetUpRetriesWithTheNextLocalReference) {
  Adapter adapter;
  adapter.fault = {{sim::MpiAdapter::kDisconnectFault, 0}};
  adapter.faultsLeft = 1;
  adapter.session.Start(5, false, kReadJob);
  EXPECT_EQ(adapter.Run(), MpiResult::Success);
  const std::vector<Bytes> frames = adapter.Received();
  ASSERT_GE(frames.size(), 3u);
  EXPECT_EQ(frames[1], s7::MpiConnectRequest(3, 5));
  EXPECT_EQ(frames[2], s7::MpiConnectRequest(4, 5));
  EXPECT_EQ(adapter.session.Node().local, 4);
}

TEST(MpiSession, RepliesThatEndTheRequestOrLeaveItToItsTimeout) {
  Bytes otherReference = kReadJob;
  otherReference[4] = 0x44;
  Bytes missingBlock = kReadJob;
  missingBlock[19] = 9;
  struct Case {
    const char* name;
    Bytes job;
    std::optional<std::pair<int, int>> fault;
    MpiResult result;
    bool connectedAfter;
  };
  const Case cases[] = {
      {"item code 0x0A", kReadJob, {{sim::MpiAdapter::kItemErrorFault, 0x0A}}, MpiResult::AddressError, true},
      {"item code 0x05", kReadJob, {{sim::MpiAdapter::kItemErrorFault, 0x05}}, MpiResult::AddressError, true},
      {"no such data block", missingBlock, std::nullopt, MpiResult::AddressError, true},
      {"a wrong PDU reference", otherReference, std::nullopt, MpiResult::Pending, false},
  };
  for (const Case& c : cases) {
    Adapter adapter;
    adapter.fault = c.fault;
    adapter.faultsLeft = 1;
    adapter.session.Start(2, false, c.job);
    EXPECT_EQ(adapter.Run(), c.result) << c.name;
    EXPECT_TRUE(adapter.session.Data().empty()) << c.name;
    EXPECT_EQ(adapter.session.Connected(2), c.connectedAfter) << c.name;
  }
}

TEST(MpiSession, WriteRepliesGiveSuccessOrAnAddressError) {
  const Bytes write{0x32, 0x01, 0x00, 0x00, 0x44, 0x01, 0x00, 0x0E, 0x00, 0x06, 0x05, 0x01, 0x12, 0x0A, 0x10,
                    0x02, 0x00, 0x02, 0x00, 0x05, 0x84, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x10, 0xAB, 0xCD};
  Bytes missingBlock = write;
  missingBlock[19] = 9;
  Adapter adapter;
  adapter.session.Start(2, true, write);
  EXPECT_EQ(adapter.Run(), MpiResult::Success);
  EXPECT_EQ(adapter.sim.Memory().Area(0x84, 5), (Bytes{0xAB, 0xCD, 0x56, 0x78}));
  adapter.session.Start(2, true, missingBlock);
  EXPECT_EQ(adapter.Run(), MpiResult::AddressError);
}

TEST(MpiSession, AdapterErrorTextIsKeptAndTheSetUpWaits) {
  Adapter adapter;
  adapter.fault = {{sim::MpiAdapter::kErrorTextFault, 0}};
  adapter.faultsLeft = 1;
  adapter.session.Start(2, false, kReadJob);
  EXPECT_EQ(adapter.Run(), MpiResult::Pending);
  EXPECT_TRUE(adapter.session.AdapterError());
  EXPECT_TRUE(adapter.session.Connecting());
}

TEST(MpiSession, SilentAdapterIsInitialisedAgainOnEachRetry) {
  Adapter adapter;
  adapter.silent = true;
  adapter.session.Start(2, false, kReadJob);
  EXPECT_EQ(adapter.Run(), MpiResult::Pending);
  EXPECT_TRUE(adapter.session.Connecting());
  ASSERT_TRUE(adapter.session.Retry());
  adapter.silent = false;
  EXPECT_EQ(adapter.Run(), MpiResult::Success);
  EXPECT_EQ(adapter.Received().front().front(), 0x01);  // the initialisation first
}

}  // namespace
}  // namespace nx::s7mpi
