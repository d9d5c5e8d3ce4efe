// ICMP echo against this computer, and in a network namespace of the test's own against an
// address no host answers (a dummy interface's network) and one without a route.
#include "platform/icmp/icmp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/last_error.h"

namespace {

IPAddr Address(const char* text) {
  in_addr address{};
  inet_pton(AF_INET, text, &address);
  return address.s_addr;
}

struct Echo {
  DWORD replies = 0;
  DWORD error = 0;
  ULONG status = 0;
  ULONG roundTrip = 0;
  USHORT dataSize = 0;
  bool dataMatches = false;
};

Echo SendEcho(const char* destination, DWORD timeoutMs, IP_OPTION_INFORMATION* options = nullptr) {
  Echo echo;
  const HANDLE handle = IcmpCreateFile();
  if (handle == INVALID_HANDLE_VALUE) {
    echo.error = GetLastError();
    return echo;
  }
  std::array<char, 32> data{};
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
  std::vector<std::uint8_t> reply(sizeof(ICMP_ECHO_REPLY) + data.size() + 8);
  SetLastError(0);
  echo.replies = IcmpSendEcho(handle, Address(destination), data.data(), static_cast<WORD>(data.size()), options,
                              reply.data(), static_cast<DWORD>(reply.size()), timeoutMs);
  echo.error = GetLastError();
  const auto& record = *reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
  echo.status = record.Status;
  echo.roundTrip = record.RoundTripTime;
  echo.dataSize = record.DataSize;
  echo.dataMatches = record.DataSize == data.size() && std::memcmp(record.Data, data.data(), data.size()) == 0;
  IcmpCloseHandle(handle);
  return echo;
}

// iputils' ping's round-trip time in ms to the address; negative when it got no answer or is
// missing.
double IputilsPingMs(const char* address) {
  const std::string command = std::string("LC_ALL=C ping -n -c 1 -W 1 ") + address + " 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return -1;
  double ms = -1;
  char line[512];
  while (fgets(line, sizeof(line), out) != nullptr) {
    if (const char* time = std::strstr(line, "time=")) ms = std::atof(time + 5);
  }
  pclose(out);
  return ms;
}

TEST(IcmpEcho, ThisComputerAnswersAsItAnswersPing) {
  IP_OPTION_INFORMATION options{.Ttl = 5, .Tos = 0x10, .Flags = 0, .OptionsSize = 0, .OptionsData = nullptr};
  const Echo echo = SendEcho("127.0.0.1", 1000, &options);
  ASSERT_EQ(echo.replies, 1u) << "error " << echo.error;
  EXPECT_EQ(echo.status, IP_SUCCESS);
  EXPECT_TRUE(echo.dataMatches);
  const double ping = IputilsPingMs("127.0.0.1");
  if (ping < 0) GTEST_SKIP() << "no answer to iputils' ping (package iputils-ping)";
  // Whole milliseconds against ping's fractions, on a machine others share.
  EXPECT_LE(static_cast<double>(echo.roundTrip), ping + 20.0);
}

TEST(IcmpEcho, RefusesStaleHandlesAndSmallBuffers) {
  const HANDLE handle = IcmpCreateFile();
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  std::array<std::uint8_t, sizeof(ICMP_ECHO_REPLY) + 7> small{};
  char data[1] = {'x'};
  EXPECT_EQ(IcmpSendEcho(handle, Address("127.0.0.1"), data, 1, nullptr, small.data(), small.size(), 100), 0u);
  EXPECT_EQ(GetLastError(), IP_BUF_TOO_SMALL);
  EXPECT_TRUE(IcmpCloseHandle(handle));
  EXPECT_FALSE(IcmpCloseHandle(handle));
  std::array<std::uint8_t, 256> reply{};
  EXPECT_EQ(IcmpSendEcho(handle, Address("127.0.0.1"), data, 1, nullptr, reply.data(), reply.size(), 100), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Runs in a child in a new network namespace: a pair of virtual interfaces, one of them on
// 10.99.0.1/24, where no host answers for 10.99.0.2; 10.1.2.3 has no route. Then the
// namespace admits every group to ICMP datagram sockets, and this computer answers over one.
TEST(IcmpEcho, AbsentAndUnroutedHostsFail) {
  int results[2];
  ASSERT_EQ(pipe(results), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(results[0]);
    std::array<Echo, 3> echoes{};
    int ready = unshare(CLONE_NEWNET) == 0 &&
                std::system(
                    "ip link add v0 type veth peer name v1 && ip addr add 10.99.0.1/24 dev v0 && ip link set v0 up && "
                    "ip link set v1 up") == 0;
    if (ready != 0) {
      echoes[0] = SendEcho("10.99.0.2", 300);
      echoes[1] = SendEcho("10.1.2.3", 300);
      ready = std::system("ip link set lo up && echo 0 2147483647 >/proc/sys/net/ipv4/ping_group_range") == 0;
      echoes[2] = SendEcho("127.0.0.1", 1000);
    }
    const bool written = write(results[1], &ready, sizeof(ready)) == sizeof(ready) &&
                         write(results[1], echoes.data(), sizeof(echoes)) == sizeof(echoes);
    _exit(written ? 0 : 1);
  }
  close(results[1]);
  int ready = 0;
  std::array<Echo, 3> echoes{};
  const bool read1 = read(results[0], &ready, sizeof(ready)) == sizeof(ready);
  const bool read2 = read(results[0], echoes.data(), sizeof(echoes)) == sizeof(echoes);
  close(results[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(read1 && read2);
  if (ready == 0) GTEST_SKIP() << "no network namespace of our own";
  EXPECT_EQ(echoes[0].replies, 0u);
  EXPECT_EQ(echoes[0].error, IP_REQ_TIMED_OUT);
  EXPECT_EQ(echoes[0].status, IP_REQ_TIMED_OUT);
  EXPECT_EQ(echoes[1].replies, 1u);
  EXPECT_EQ(echoes[1].status, IP_DEST_HOST_UNREACHABLE);
  ASSERT_EQ(ready, 1);
  EXPECT_EQ(echoes[2].replies, 1u);
  EXPECT_EQ(echoes[2].status, IP_SUCCESS);
  EXPECT_TRUE(echoes[2].dataMatches);
}

}  // namespace
