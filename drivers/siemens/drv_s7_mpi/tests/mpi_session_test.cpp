// The session against a scripted adapter that answers frames as the link wants them: the
// adapter's initialisation, the connection, the job and its data acknowledgements, a second
// request on the connected node, a disconnect indication in the set-up, an item error, a
// reply to another job, a silent adapter.
#include "drivers/siemens/drv_s7_mpi/mpi_session.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "drivers/protocols/s5/link_3964.h"

namespace nx::s7mpi {
namespace {

namespace s7 = protocols::s7;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kRemote = 0x14;
const Bytes kReadJob{0x32, 0x01, 0x00, 0x00, 0x33, 0x01, 0x00, 0x0E, 0x00, 0x00, 0x04, 0x01,
                     0x12, 0x0A, 0x10, 0x02, 0x00, 0x02, 0x00, 0x05, 0x84, 0x00, 0x00, 0x00};

// The reply message to a read: return code, transport, length in bits, data.
Bytes ReadReply(std::uint8_t code, const Bytes& data, std::uint8_t reference = 0x33) {
  const auto length = static_cast<std::uint8_t>(data.size() + 4);
  Bytes message{0x32,   0x03, 0x00, 0x00, reference, 0x01, 0x00, 0x02, 0x00,
                length, 0x00, 0x00, 0x04, 0x01,      code, 0x04, 0x00, static_cast<std::uint8_t>(data.size() * 8)};
  message.insert(message.end(), data.begin(), data.end());
  return message;
}

class Adapter {
 public:
  // What the adapter sends after a frame of the PC's (unframed); the default answers as a
  // controller at `kRemote` would.
  std::function<std::vector<Bytes>(const Bytes&)> answer = [this](const Bytes& frame) { return Answer(frame); };
  Bytes replyMessage = ReadReply(0xFF, {0x12, 0x34});
  bool silent = false;
  std::vector<Bytes> received;  // the PC's frames, unframed

  MpiSession session{
      [this](std::span<const std::uint8_t> bytes) { m_fromPc.emplace_back(bytes.begin(), bytes.end()); }};

  // Runs the exchange until the PC has nothing more to say; the request's result.
  MpiResult Run() {
    MpiResult result = MpiResult::Pending;
    while (!m_fromPc.empty()) {
      const Bytes chunk = m_fromPc.front();
      m_fromPc.pop_front();
      for (const std::uint8_t byte : React(chunk)) {
        const MpiResult fed = session.Feed(byte);
        if (fed != MpiResult::Pending) result = fed;
      }
    }
    return result;
  }

 private:
  std::vector<Bytes> Answer(const Bytes& frame) {
    if (frame.size() > 2 && frame[0] == 0x01 && frame[1] == 0x03 && frame[2] == 0x02) {
      return {{0x01, 0x03, 0x20, 'V', '0', '0'}};
    }
    if (frame.size() < 6) return {};
    const std::uint8_t local = frame[3];
    if (frame[1] == 0x0D && frame[4] == 0xE0) return {{0x00, 0x0C, local, kRemote, 0x05, 0x01}};
    if (frame[4] != 0xF1) return {};  // the connection's and the data acknowledgements
    const Bytes ack{0x00, 0x0C, local, kRemote, 0xB0, 0x01, frame[5]};
    Bytes reply{0x00, 0x0C, local, kRemote, 0xF1, frame[5]};
    const Bytes message = frame[5] == 0 ? Bytes{0x32, 0x03, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x08, 0x00, 0x00,
                                                0x00, 0x00, 0xF0, 0x00, 0x00, 0x03, 0x00, 0x03, 0x00, 0xF0}
                                        : replyMessage;
    reply.insert(reply.end(), message.begin(), message.end());
    return {ack, reply};
  }

  Bytes React(const Bytes& chunk) {
    if (silent) return {};
    if (chunk == Bytes{s7::kMpiStx}) return {s7::kMpiDle};
    if (chunk == Bytes{s7::kMpiDle}) {
      if (m_dlesDue > 0 && --m_dlesDue == 0) return NextFrame();
      return {};
    }
    received.push_back(Unframed(chunk));
    for (const Bytes& frame : answer(received.back())) m_queue.push_back(frame);
    Bytes bytes{s7::kMpiDle};
    const Bytes next = NextFrame();
    bytes.insert(bytes.end(), next.begin(), next.end());
    return bytes;
  }

  Bytes NextFrame() {
    if (m_queue.empty()) return {};
    Bytes bytes{s7::kMpiStx};
    const Bytes framed = s7::MpiFramed(m_queue.front());
    m_queue.pop_front();
    bytes.insert(bytes.end(), framed.begin(), framed.end());
    m_dlesDue = 2;  // the answer to the STX and the acknowledgement
    return bytes;
  }

  static Bytes Unframed(const Bytes& wire) {
    // The initialisation goes framed already, as the other frames do.
    protocols::s5::TelegramReceiver receiver(protocols::s5::BlockCheck::Bcc, 1024);
    for (const std::uint8_t byte : wire) {
      if (receiver.Feed(byte) != protocols::s5::TelegramReceiver::Progress::More) break;
    }
    return receiver.payload();
  }

  std::deque<Bytes> m_fromPc;
  std::deque<Bytes> m_queue;
  int m_dlesDue = 0;
};

TEST(MpiSession, FirstReadInitialisesConnectsAndAcknowledgesTheReply) {
  Adapter adapter;
  adapter.session.Configure({.localStation = 0, .highest = s7::MpiHighestStation::Hsa31, .onlyMaster = true});
  adapter.session.Start(2, false, kReadJob);
  EXPECT_EQ(adapter.Run(), MpiResult::Success);
  EXPECT_EQ(adapter.session.Data(), (Bytes{0x12, 0x34}));
  const std::vector<Bytes>& frames = adapter.received;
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
  adapter.received.clear();
  adapter.session.Start(2, false, kReadJob);
  EXPECT_EQ(adapter.Run(), MpiResult::Success);
  ASSERT_EQ(adapter.received.size(), 2u);
  EXPECT_EQ(adapter.received[0], s7::MpiJob(kRemote, 3, 2, kReadJob));
  EXPECT_EQ(adapter.received[1], s7::MpiDataAck(kRemote, 3, 2));
}

TEST(MpiSession, DisconnectInTheSetUpRetriesWithTheNextLocalReference) {
  Adapter adapter;
  bool disconnected = false;
  adapter.answer = [&disconnected, defaults = adapter.answer](const Bytes& frame) {
    if (!disconnected && frame.size() > 4 && frame[1] == 0x0D && frame[4] == 0xE0) {
      disconnected = true;
      return std::vector<Bytes>{{0x00, 0x0C, frame[3], 0x00, 0x80}};
    }
    return defaults(frame);
  };
  adapter.session.Start(5, false, kReadJob);
  EXPECT_EQ(adapter.Run(), MpiResult::Success);
  ASSERT_GE(adapter.received.size(), 3u);
  EXPECT_EQ(adapter.received[1], s7::MpiConnectRequest(3, 5));
  EXPECT_EQ(adapter.received[2], s7::MpiConnectRequest(4, 5));
  EXPECT_EQ(adapter.session.Node().local, 4);
}

TEST(MpiSession, RepliesThatEndTheRequestOrLeaveItToItsTimeout) {
  struct Case {
    const char* name;
    Bytes reply;
    MpiResult result;
    bool connectedAfter;
  };
  const Case cases[] = {
      {"item code 0x0A", ReadReply(0x0A, {}), MpiResult::AddressError, true},
      {"item code 0x05", ReadReply(0x05, {}), MpiResult::AddressError, true},
      {"another job's reply", ReadReply(0xFF, {0x01}, 0x44), MpiResult::Pending, false},
  };
  for (const Case& c : cases) {
    Adapter adapter;
    adapter.replyMessage = c.reply;
    adapter.session.Start(2, false, kReadJob);
    EXPECT_EQ(adapter.Run(), c.result) << c.name;
    EXPECT_EQ(adapter.session.Connected(2), c.connectedAfter) << c.name;
  }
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
  EXPECT_EQ(adapter.received.front().front(), 0x01);  // the initialisation first
}

}  // namespace
}  // namespace nx::s7mpi
