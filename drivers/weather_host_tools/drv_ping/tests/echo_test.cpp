// The echo of a ping device over the system's ICMP echo, and over echo functions that give no
// reply: only a reply with a success status answers.
#include "drivers/weather_host_tools/drv_ping/echo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace nx::ping {
namespace {

// 127.0.0.1 in network byte order.
IPAddr Loopback() {
  const std::uint8_t bytes[4] = {127, 0, 0, 1};
  IPAddr address = 0;
  std::memcpy(&address, bytes, sizeof(address));
  return address;
}

const IcmpFunctions kSystem{&IcmpCreateFile, &IcmpCloseHandle, &IcmpSendEcho};

TEST(PingEcho, ThisComputerAnswers) {
  kit::BlockingRequest request{nullptr};
  const EchoOutcome outcome = EchoHost(kSystem, Loopback(), 3, 1000, request);
  EXPECT_TRUE(outcome.answered);
  EXPECT_EQ(outcome.replies, 1u);
  EXPECT_EQ(outcome.status, IP_SUCCESS);
  EXPECT_LT(outcome.roundTripMs, 1000u);
  EXPECT_EQ(outcome.dataSize, kEchoDataSize);
}

TEST(PingEcho, NoAttemptIsNoAnswer) {
  kit::BlockingRequest request{nullptr};
  const EchoOutcome outcome = EchoHost(kSystem, Loopback(), 0, 1000, request);
  EXPECT_FALSE(outcome.answered);
  EXPECT_EQ(outcome.status, IP_REQ_TIMED_OUT);
}

// Echo functions whose echoes never return a reply, leaving the reply area cleared.
int g_sends = 0;
int g_closes = 0;
HANDLE FakeCreate() { return reinterpret_cast<HANDLE>(std::uintptr_t{7}); }
BOOL FakeClose(HANDLE) {
  ++g_closes;
  return TRUE;
}
DWORD SilentSend(HANDLE, IPAddr, void*, WORD, IP_OPTION_INFORMATION* options, void*, DWORD, DWORD) {
  ++g_sends;
  return options != nullptr && options->Ttl == kEchoTtl ? 0 : 0xBAD;
}
HANDLE FailedCreate() { return INVALID_HANDLE_VALUE; }

TEST(PingEcho, NoReplyIsNoAnswerAfterEveryAttempt) {
  kit::BlockingRequest request{nullptr};
  g_sends = 0;
  g_closes = 0;
  const EchoOutcome outcome = EchoHost({&FakeCreate, &FakeClose, &SilentSend}, Loopback(), 3, 10, request);
  EXPECT_FALSE(outcome.answered);
  EXPECT_EQ(outcome.replies, 0u);
  EXPECT_EQ(g_sends, 3);
  EXPECT_EQ(g_closes, 1);

  g_sends = 0;
  EXPECT_FALSE(EchoHost({&FailedCreate, &FakeClose, &SilentSend}, Loopback(), 3, 10, request).answered);
  EXPECT_EQ(g_sends, 0);
}

}  // namespace
}  // namespace nx::ping
