/*
 * Checks the bytes of the request header, first whole for a fetch and a send, then the last two
 * bytes alone for each mix of coordination flag and CPU number.
 */
#include "drivers/protocols/s5/request_header.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using namespace nx::protocols::s5;
using Header = std::array<std::uint8_t, kRequestHeaderSize>;

TEST(S5RequestHeader, FetchAndSendHeaders) {
  RequestHeader fetch;
  fetch.areaLetter = 'D';
  fetch.dataBlock = 10;
  fetch.start = 20;
  // The two bytes differ so that a swapped order would show; the command is left at its default,
  // 'E'.
  fetch.length = 0x0102;
  EXPECT_EQ(EncodeRequestHeader(fetch), (Header{0, 0, 'E', 'D', 10, 20, 0x01, 0x02, 0xFF, 0xFF}));

  RequestHeader send;
  send.command = kSendExtendedCommand;
  send.areaLetter = 'X';
  send.dataBlock = 12;
  send.start = 8;
  send.length = 2;
  EXPECT_EQ(EncodeRequestHeader(send), (Header{0, 0, 'O', 'X', 12, 8, 0, 2, 0xFF, 0xFF}));
}

TEST(S5RequestHeader, CoordinationFlagAndCpu) {
  struct Case {
    const char* what;
    std::optional<Handshake> handshake;
    std::optional<std::uint8_t> cpu;
    std::uint8_t byte8;
    std::uint8_t byte9;
  };
  // Byte 9 holds the CPU in its high nibble and the flag's bit number in its low one. A missing
  // flag fills the low nibble with F, but a missing CPU beside a flag gives 0. Only four bits of
  // each are kept: 0x12 and 0x1F make 0x2F.
  const Case kCases[] = {
      {"neither", std::nullopt, std::nullopt, 0xFF, 0xFF},       {"CPU only", std::nullopt, 3, 0xFF, 0x3F},
      {"flag only", Handshake{100, 7}, std::nullopt, 100, 0x07}, {"both", Handshake{100, 7}, 4, 100, 0x47},
      {"high bits dropped", Handshake{1, 0x1F}, 0x12, 1, 0x2F},
  };
  for (const Case& c : kCases) {
    RequestHeader header;
    header.handshake = c.handshake;
    header.cpu = c.cpu;
    const Header bytes = EncodeRequestHeader(header);
    EXPECT_EQ(bytes[8], c.byte8) << c.what;
    EXPECT_EQ(bytes[9], c.byte9) << c.what;
  }
}

}  // namespace
