// The npm nodepccc client against the PCCC responder behind a minimal EtherNet/IP endpoint of
// this test: nodepccc's typed reads are the library's bytes for the same addresses, and what it
// writes (word and float writes 0xAA, bit writes 0xAB) and reads is the responder's table; two
// connections at once read neighbouring words and bits, and a read past a file is refused.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "common/values/datatype.h"
#include "drivers/protocols/pccc/address_rules.h"
#include "drivers/protocols/pccc/model_limits.h"
#include "drivers/protocols/pccc/tag_messages.h"
#include "drivers/protocols/pccc/tests/nodepccc_client.h"
#include "platform/bytes/byte_reader.h"
#include "tests/sim/pccc/pccc_responder.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::pccc {
namespace {

using sim::Bytes;
using sim::Frames;

constexpr std::size_t kEncapsulationHeader = 24;
constexpr std::uint16_t kRegisterSession = 0x65;
constexpr std::uint16_t kSendRRData = 0x6F;
constexpr std::uint8_t kExecutePccc = 0x4B;
constexpr std::uint32_t kSession = 0x11223344;

void PutU16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Register Session, and SendRRData whose unconnected data item holds Execute PCCC: the PCCC
// command after the requestor ID goes to the responder (with DST and SRC in front), its reply
// comes back after the same requestor ID.
class EnipPcccEndpoint final : public sim::Codec {
 public:
  explicit EnipPcccEndpoint(sim::PcccResponder& plc) : m_plc(plc) {}

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override {
    if (input.size() < kEncapsulationHeader) return 0;
    const std::size_t length = kEncapsulationHeader + (input[2] | (input[3] << 8));
    return input.size() >= length ? length : 0;
  }

  Frames Answer(std::span<const std::uint8_t> request) override {
    bytes::ByteReader r(request);
    std::uint16_t command = 0, length = 0;
    r.u16le(command);
    r.u16le(length);
    if (command == kRegisterSession) return {Wrap(request, kSession, Bytes{1, 0, 0, 0})};
    if (command != kSendRRData) return {};
    r.skip(kEncapsulationHeader - 4 + 4 + 2);  // rest of the header, interface handle, time-out
    std::uint16_t items = 0, nullType = 0, nullLength = 0, dataType = 0, dataLength = 0;
    std::uint8_t service = 0, pathWords = 0, idLength = 0;
    if (!r.u16le(items) || !r.u16le(nullType) || !r.u16le(nullLength) || !r.u16le(dataType) || !r.u16le(dataLength) ||
        !r.u8(service) || !r.u8(pathWords) || !r.skip(2u * pathWords) || !r.u8(idLength) || idLength == 0) {
      return {};
    }
    const std::size_t idAt = r.position() - 1;
    if (service != kExecutePccc || !r.skip(idLength - 1u)) return {};
    Bytes pccc{0, 0};  // DST and SRC, which PCCC in CIP leaves out
    pccc.insert(pccc.end(), request.begin() + static_cast<std::ptrdiff_t>(r.position()), request.end());
    {
      std::lock_guard lock(m_mutex);
      m_requests.push_back(pccc);
    }
    const Frames answer = m_plc.Answer(pccc);
    if (answer.size() != 1 || answer[0].size() < 2) return {};
    Bytes cip{kExecutePccc | 0x80, 0, 0, 0};
    cip.insert(cip.end(), request.begin() + static_cast<std::ptrdiff_t>(idAt),
               request.begin() + static_cast<std::ptrdiff_t>(idAt + idLength));
    cip.insert(cip.end(), answer[0].begin() + 2, answer[0].end());
    Bytes data{0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0xB2, 0};
    PutU16(data, static_cast<std::uint16_t>(cip.size()));
    data.insert(data.end(), cip.begin(), cip.end());
    return {Wrap(request, kSession, data)};
  }

  std::vector<Bytes> Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
  }

 private:
  // The encapsulation header of the request, with the session, status 0 and `data`'s length.
  static Bytes Wrap(std::span<const std::uint8_t> request, std::uint32_t session, const Bytes& data) {
    Bytes out(request.begin(), request.begin() + kEncapsulationHeader);
    out[2] = static_cast<std::uint8_t>(data.size() & 0xFF);
    out[3] = static_cast<std::uint8_t>(data.size() >> 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(session >> (8 * i));
    std::fill(out.begin() + 8, out.begin() + 12, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
  }

  sim::PcccResponder& m_plc;
  mutable std::mutex m_mutex;
  std::vector<Bytes> m_requests;
};

void SetFloat(sim::PcccResponder& plc, unsigned file, std::size_t element, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  plc.SetWord(file, 2 * element, static_cast<std::uint16_t>(bits & 0xFFFF));
  plc.SetWord(file, 2 * element + 1, static_cast<std::uint16_t>(bits >> 16));
}

float FloatAt(const sim::PcccResponder& plc, unsigned file, std::size_t element) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(plc.Word(file, 2 * element)) |
                              (static_cast<std::uint32_t>(plc.Word(file, 2 * element + 1)) << 16));
}

class PcccNodepccc : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(NX_NODE_PROGRAM).empty() || !std::filesystem::exists(NX_NODEPCCC_DIR "/node_modules/nodepccc")) {
      GTEST_SKIP() << "no Node.js or nodepccc (scripts/setup-deps installs it)";
    }
    ASSERT_TRUE(server.Listening());
  }

  // nodepccc's JSON line for `operations`.
  std::string Run(const std::string& operations) {
    return test::NodepcccClientRun(NX_NODE_PROGRAM, NX_NODEPCCC_DIR, server.Endpoint().address, server.Port(),
                                   operations);
  }

  sim::PcccResponder plc;
  EnipPcccEndpoint endpoint{plc};
  sim::Simulator simulator{endpoint};
  sim::TcpServer server{simulator, sim::TestLoopbackAddress()};
};

TEST_F(PcccNodepccc, ReadsAndWritesAnSlcAsTheLibraryAddressesIt) {
  plc.AddFile(3, 4);
  plc.AddFile(7, 16);
  plc.AddFile(8, 16, 2);
  plc.SetWord(7, 0, 4321);
  SetFloat(plc, 8, 0, 1.25f);

  const std::string json = Run("write:N7:1=123 write:B3:0/5=1 write:F8:1=2.5 read:N7:0 read:F8:0 read:B3:0/5");
  EXPECT_NE(json.find("\"writeOk\":true"), std::string::npos) << json;
  EXPECT_NE(json.find("\"readOk\":true"), std::string::npos) << json;
  EXPECT_EQ(test::NodepcccValue(json, "N7:0"), "4321") << json;
  EXPECT_EQ(test::NodepcccValue(json, "F8:0"), "1.25") << json;
  EXPECT_EQ(test::NodepcccValue(json, "B3:0/5"), "true") << json;
  EXPECT_EQ(plc.Word(7, 1), 123);
  EXPECT_EQ(plc.Word(3, 0), 0x0020);
  EXPECT_EQ(FloatAt(plc, 8, 1), 2.5f);

  // Its typed reads are the library's reads of the same addresses, from the function code on.
  int reads = 0;
  for (const Bytes& request : endpoint.Requests()) {
    if (request.size() < 7 || request[6] != fnc::kTypedRead) continue;
    ++reads;
    const char16_t* address = request[8] == 7 ? u"N7:0" : request[8] == 8 ? u"F8:0" : u"B3:0/5";
    int type = DATATYPE_DEFAULT;
    int writable = -1;
    PcccAddress a;
    ASSERT_EQ(ValidatePcccAddress(address, {kModelSlc505, RequestSize::Small, {}}, type, writable, a),
              AddressCode::Valid);
    const Bytes ours = BuildAddressRead({0, 0, static_cast<std::uint16_t>(request[4] | (request[5] << 8))}, a,
                                        BlockReadSpan(a, a.blockOffset, a.readSize), {});
    EXPECT_EQ(Bytes(request.begin() + 6, request.end()), Bytes(ours.begin() + 6, ours.end()));
  }
  EXPECT_EQ(reads, 3);
}

TEST_F(PcccNodepccc, TwoClientsReadNeighboursAndBitsAtOnceAndAreRefusedPastAFile) {
  plc.AddFile(3, 4);
  plc.AddFile(7, 16);
  plc.SetWord(7, 0, 4321);
  plc.SetWord(7, 1, 0xFFFB);
  plc.SetWord(7, 2, 7);
  plc.SetWord(3, 1, 0x0060);  // B3:1/5 and B3:1/6
  const std::string json = Run("clients:2 read:N7:0 read:N7:1 read:N7:2 read:B3:1/5 read:B3:1/6 read:B3:1/7");
  EXPECT_NE(json.find("\"readOk\":true"), std::string::npos) << json << simulator.Record().Dump();
  EXPECT_NE(json.find("\"agree\":true"), std::string::npos) << json;
  EXPECT_EQ(test::NodepcccValue(json, "N7:0"), "4321") << json;
  EXPECT_EQ(test::NodepcccValue(json, "N7:1"), "-5") << json;
  EXPECT_EQ(test::NodepcccValue(json, "N7:2"), "7") << json;
  EXPECT_EQ(test::NodepcccValue(json, "B3:1/5"), "true") << json;
  EXPECT_EQ(test::NodepcccValue(json, "B3:1/6"), "true") << json;
  EXPECT_EQ(test::NodepcccValue(json, "B3:1/7"), "false") << json;
  EXPECT_EQ(server.mostOpen.load(), 2) << "the two connections were open at once";

  // N7 has 16 elements: the controller refuses the read of N7:20, and nodepccc marks it bad.
  const std::string beyond = Run("read:N7:20");
  EXPECT_NE(beyond.find("\"readOk\":false"), std::string::npos) << beyond << simulator.Record().Dump();
  EXPECT_NE(beyond.find("\"N7:20\":\"BAD"), std::string::npos) << beyond;
}

}  // namespace
}  // namespace nx::pccc
