// Third-party S7 clients (npm) against the listener. node-snap7's S7Client (tests/snap7_client):
// what it writes to DB1, the flags, inputs and outputs, tags read from the image; what tags
// wrote, its reads see. nodes7 (tests/nodes7_client): its TPDU size of 1024 and PDU of 960 are
// accepted, and a read of 600 bytes comes back in one job.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "drivers/siemens/drv_s7_listen/s7_listener.h"
#include "drivers/siemens/drv_s7_listen/tag_image.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::s7listen {
namespace {

// Runs real S7 clients as node processes against an S7Listener and checks both directions through
// the image they share. Each test fills the image first, runs the client script to its end,
// compares the JSON line it prints, then reads from the image what the client wrote. The order
// matters: the client reads the prepared values, and its own writes are complete once it has
// exited. A client package that is not installed skips its test.
bool Installed(const char* script, const char* package) {
  return std::filesystem::exists(std::filesystem::path(script).parent_path() / "node_modules" / package);
}

// Blocks until the client ends, as fgets reads to the end of its output and pclose waits for the
// process. 2>&1 mixes its error messages into the output, so a failed comparison prints them. If
// the process cannot be started the result is empty and the comparison fails.
std::string RunClient(const char* script, std::uint16_t port) {
  const std::string command = std::string("node ") + script + " " + std::to_string(port) + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}

// A refused address is recorded with EXPECT_, since ASSERT_ cannot be used in a function that
// returns a value.
ListenAddress At(std::u16string_view text, int type) {
  ListenAddress address;
  EXPECT_EQ(CheckAddress(text, kModelName, type, -1, address), 0);
  return address;
}

TEST(Snap7ClientPeer, ReadsAndWritesTheImageThatTagsShare) {
  if (!std::filesystem::exists(std::filesystem::path(NX_SNAP7_CLIENT_SCRIPT).parent_path() /
                               "node_modules/node-snap7")) {
    GTEST_SKIP() << "node-snap7 is not installed (scripts/setup-deps)";
  }
  const auto image = std::make_shared<VirtualS7Image>();
  S7Listener listener([&](std::uint8_t rack, std::uint8_t slot) { return rack == 0 && slot == 2 ? image : nullptr; });
  // Port 0 lets the system choose a free port; Port() tells the client which one.
  ASSERT_TRUE(listener.Start(0, net::kNoTimeLimit, {}));
  CVariantValue written;
  written.SetDWord(0xCAFEF00D);
  ASSERT_TRUE(WriteTagValue(*image, At(u"DB1:DBD100", DATATYPE_DWORD), written));
  // As an S5 time, 123000 ms is 123 steps of 1 s: base code 2 and the BCD digits 123, stored as
  // 0x2123. The client sees 2123 after the cafef00d of DBD100.
  written.SetLong(123000);
  ASSERT_TRUE(WriteTagValue(*image, At(u"DB1:KT104", DATATYPE_LONG), written));

  const std::string output = RunClient(NX_SNAP7_CLIENT_SCRIPT, listener.Port());
  EXPECT_NE(output.find(R"({"db":"11223344","mb":"aabb","eb":"5a","ab":"a5","tags":"cafef00d21230000","pdu":480})"),
            std::string::npos)
      << output;

  CVariantValue value;
  ASSERT_TRUE(ReadTagValue(*image, At(u"DB1:DBD0", DATATYPE_DWORD), value));
  EXPECT_EQ(value.GetDWord(), 0x11223344u);
  ASSERT_TRUE(ReadTagValue(*image, At(u"MW10", DATATYPE_WORD), value));
  EXPECT_EQ(value.GetWord(), 0xAABB);
  ASSERT_TRUE(ReadTagValue(*image, At(u"IB0", DATATYPE_BYTE), value));
  EXPECT_EQ(value.GetByte(), 0x5A);
  // The client's output byte 0xA5 is 1010 0101 in binary, so bit 5 is set.
  ASSERT_TRUE(ReadTagValue(*image, At(u"Q3.5", DATATYPE_BOOLEAN), value));
  EXPECT_TRUE(value.GetBool());
}

TEST(Nodes7Peer, NegotiatesAPduOf960AndReadsMoreThan512Bytes) {
  if (!Installed(NX_NODES7_CLIENT_SCRIPT, "nodes7")) GTEST_SKIP() << "nodes7 is not installed (scripts/setup-deps)";
  const auto image = std::make_shared<VirtualS7Image>();
  S7Listener listener([&](std::uint8_t rack, std::uint8_t slot) { return rack == 0 && slot == 2 ? image : nullptr; });
  ASSERT_TRUE(listener.Start(0, net::kNoTimeLimit, {}));
  std::vector<std::uint8_t> block(600);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i);
  // 0x3000 is the start of data block 1, so the block lies at its bytes 100 to 699, clear of the
  // word at 0 that the client writes.
  ASSERT_TRUE(image->Write(0x3000 + 100, block));

  const std::string output = RunClient(NX_NODES7_CLIENT_SCRIPT, listener.Port());
  // The bytes run from 0 to 255 twice and then from 0 to 87: 2 * 32640 + 3828 = 69108. A wrong,
  // missing or repeated byte would normally change the sum.
  EXPECT_NE(output.find(R"({"int":4660,"mb":90,"bytes":600,"sum":69108,"pdu":960})"), std::string::npos) << output;
  CVariantValue value;
  ASSERT_TRUE(ReadTagValue(*image, At(u"DB1:DBW0", DATATYPE_WORD), value));
  EXPECT_EQ(value.GetWord(), 4660);
  ASSERT_TRUE(ReadTagValue(*image, At(u"MB4", DATATYPE_BYTE), value));
  EXPECT_EQ(value.GetByte(), 90);
}

}  // namespace
}  // namespace nx::s7listen
