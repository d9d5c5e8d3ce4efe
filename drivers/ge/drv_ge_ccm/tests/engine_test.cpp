// The CCM driver in the test host against a simulated controller on the fake port, on the
// simulated tick: the enquiry, header and data blocks of a block read, a register bit read
// before its first write, the bit writes of Series Six, Series Five and the group forms, a bad
// data checksum reported once, and NAK and EOT answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ge/tests/sim/ge/ge_ccm_controller.h"
#include "drivers/protocols/ge/ccm_frames.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::ge::ccm {
namespace {

using driver_test::FakeTag;
using sim::Bytes;
using sim::Direction;
using sim::GeCcmController;

constexpr const WCHAR* kModule = u"drv_ge_ccm_fakeport_u.dll";

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// SOH, the ID "01", command, memory type, the eight address and length characters, "00", ETB
// and the checksum of the 14 characters.
Bytes HeaderFrame(std::string_view fields) {
  Bytes frame{protocols::ge::kCcmSoh};
  const Bytes text = Text(fields);
  frame.insert(frame.end(), text.begin(), text.end());
  frame.push_back(protocols::ge::kCcmEtb);
  // The span skips SOH and stops before ETB, so the checksum covers exactly the fields. They must
  // be 14 characters long, or the sum would cover the wrong bytes.
  frame.push_back(protocols::ge::CcmChecksum(std::span(frame).subspan(1, 14)));
  return frame;
}

class CcmEngineTest : public sim::FakePortEngineTest {
 protected:
  CcmEngineTest()
      : FakePortEngineTest(sim_, {.module = kModule, .portFactoryExport = "GeCcmSetPortFactory", .station = 1}) {}

  // Waits for a completion newer than the call by comparing with the count taken before it. False
  // covers three outcomes: the write was not accepted, no completion came in time, or it completed
  // with a failure.
  bool WriteDone(FakeTag& tag, VARIANT value) {
    const std::size_t before = tag.writes.Count();
    if (!Write(tag, value)) return false;
    if (!RunUntil([&] { return tag.writes.Count() > before; })) return false;
    return tag.writes.Events().back().result != 0;
  }
  std::vector<Bytes> Headers() const {
    std::vector<Bytes> headers;
    for (const auto& f : sim_.Record().Events()) {
      // Length and first byte together single out the headers: SOH, 14 characters, ETB and the
      // checksum make 17 bytes. Enquiries and frames from the controller are left out.
      if (f.direction == Direction::ToDevice && f.bytes.size() == 17 && f.bytes[0] == protocols::ge::kCcmSoh)
        headers.push_back(f.bytes);
    }
    return headers;
  }
  std::size_t Logged(std::u16string_view text) const {
    return host_->Log().CountIf(
        [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; });
  }

  // Declared before the simulator because members are built in this order and the simulator is
  // built from the controller.
  GeCcmController plc_{1};
  sim::Simulator sim_{plc_};
};

TEST_F(CcmEngineTest, ABlockOfTenRegistersIsAnEnquiryAHeaderAndTwentyBytes) {
  // Each register gets a different value, so data placed at a wrong offset would show; R10 holds
  // 110.
  for (std::uint16_t r = 1; r <= 10; ++r) plc_.SetRegister(r, static_cast<std::uint16_t>(r * 11));
  Start(u"9030 - 341");
  std::vector<FakeTag*> tags;
  for (int r = 1; r <= 10; ++r) {
    const std::u16string address = u"R" + std::u16string(1, static_cast<char16_t>(u'0' + r % 10));
    // The expression above makes a single digit and would give "R0" for the tenth register, hence
    // the literal.
    tags.push_back(&Tag(r == 10 ? u"R10" : address.c_str(), DATATYPE_WORD));
  }
  ASSERT_TRUE(RunUntil([&] {
    for (FakeTag* t : tags) {
      if (!LastGood(*t)) return false;
    }
    return true;
  })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(*tags[9]), 110.0);
  const auto frames = sim_.Record().Events();
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[0].bytes, (Bytes{'N', 0x21, protocols::ge::kCcmEnq}));
  const auto headers = Headers();
  ASSERT_FALSE(headers.empty());
  // Reads as ID 01, command 0, memory type 1, address 0001, length 0014 and the closing 00. The
  // length is hexadecimal: 20 bytes for ten registers, which proves that the ten tags share one
  // request.
  EXPECT_EQ(headers[0], HeaderFrame("010100010014"
                                    "00"))
      << sim_.Record().Dump();
}

TEST_F(CcmEngineTest, ARegisterBitIsReadBeforeItsFirstWriteAndThenWrittenFromTheTag) {
  // A bit outside the mask is already set, so the expected 0x0108 shows that the write kept it.
  plc_.SetRegister(100, 0x0100);
  Start(u"9030 - 341");
  FakeTag& bit = Tag(u"R100.3", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(WriteDone(bit, Number(VT_BOOL, 1))) << sim_.Record().Dump();
  EXPECT_EQ(plc_.Register(100), 0x0108);
  auto headers = Headers();
  // Exactly two headers: the read that fetches the other bits of the register, then the write.
  // Both name register 100 as 0064 and a length of two bytes.
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0], HeaderFrame("0101006400"
                                    "02"
                                    "00"))
      << "a one-register read of R100";
  EXPECT_EQ(headers[1], HeaderFrame("0181006400"
                                    "02"
                                    "00"));
}

TEST_F(CcmEngineTest, BitsOfInputsAndOutputsGoAsEachModelWantsThem) {
  struct Case {
    const WCHAR* model;
    const WCHAR* address;
    bool on;
    std::string header;  // the ID and the 12 characters after it
    Bytes data;
  };
  // After the ID come command, memory type, address and length. On Series Six and the 9030,
  // command 8 sets a bit and 9 clears it. Series Five uses 8 for both and tells them apart in the
  // data, where 0x02, 0x01 is byte 258 and the last byte is the mask 0x02 or its complement 0xFD.
  // I0+17 goes out as address 0011, which is 17.
  const Case cases[] = {
      {u"Series Six", u"I5", true, "018D00050002", {0, 0}},
      {u"9030 - 311", u"I5", false, "019100050001", {0}},
      {u"9030 - 311", u"Q9", true, "018E00090001", {1}},
      {u"Series Five", u"I10", true, "018606000005", {'D', '2', 0x02, 0x01, 0x02}},
      {u"Series Five", u"I10", false, "018606000005", {'E', '2', 0x02, 0x01, 0xFD}},
      {u"Series Six", u"Q0+1", true, "018E00010002", {0, 0}},
      {u"Series Six", u"Q0+1", false, "019200010002", {0, 0}},
      {u"Series Six", u"I0+17", true, "018D00110002", {0, 0}},
  };
  for (const Case& c : cases) {
    // The old host goes first, so that it cannot add frames to the record after it is cleared.
    host_.reset();
    sim_.Record().Clear();
    Start(c.model);
    FakeTag& tag = Tag(c.address, DATATYPE_BOOLEAN, false);
    ASSERT_TRUE(WriteDone(tag, Number(VT_BOOL, c.on ? 1 : 0))) << sim_.Record().Dump();
    const auto headers = Headers();
    ASSERT_FALSE(headers.empty());
    // The last header is the write's, whatever the driver sent before it.
    EXPECT_EQ(headers.back(), HeaderFrame(c.header + "00")) << sim_.Record().Dump();
    EXPECT_EQ(plc_.WriteData().back(), c.data);
  }
}

TEST_F(CcmEngineTest, ABadDataChecksumIsReportedOnceAndTheTagInvalidated) {
  Start(u"9030 - 341");
  sim_.SetPlan(
      sim::FaultPlan().From(1, {.kind = sim::FaultKind::OwnFault, .custom = GeCcmController::kBadChecksumFault}));
  FakeTag& array = Tag(u"R1 [4]", DATATYPE_WORD_ARRAY);
  // Waiting for three headers lets the fault repeat, so a count of one shows that later failures
  // were not logged again.
  ASSERT_TRUE(RunUntil([&] { return Headers().size() >= 3; })) << sim_.Record().Dump();
  EXPECT_EQ(Logged(u"Framing error."), 1u);
  ASSERT_FALSE(array.reports.Events().empty());
  EXPECT_FALSE(array.reports.Events().back().good);
}

TEST_F(CcmEngineTest, ANakStartsOverWithAnEnquiryAndAnEotAbortsTheRequest) {
  plc_.SetRegister(1, 7);
  Start(u"9030 - 341");
  // The fault hits one request alone, so the value 7 can arrive only if the driver tries again
  // after the NAK.
  sim_.SetPlan(sim::FaultPlan().On(2, {.kind = sim::FaultKind::OwnFault, .custom = GeCcmController::kNakFault}));
  FakeTag& r1 = Tag(u"R1", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(r1) == 7.0; })) << sim_.Record().Dump();
  FakeTag& r2 = Tag(u"R2", DATATYPE_WORD, false);
  // Starts after the requests already counted and has no end, so a repeated attempt cannot make
  // the write succeed.
  sim_.SetPlan(sim::FaultPlan().From(sim_.Requests() + 1,
                                     {.kind = sim::FaultKind::OwnFault, .custom = GeCcmController::kEotFault}));
  EXPECT_FALSE(WriteDone(r2, Number(VT_UI2, 5)));
  // The write, read and block texts all end in these words, so the count covers the three of them.
  EXPECT_EQ(Logged(u"Invalid request."), 1u);
}

}  // namespace
}  // namespace nx::ge::ccm
