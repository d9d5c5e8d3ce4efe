// The driver module as it ships, with the framework's serial port on one end of a socat
// pseudo-terminal pair, against pymodbus's ASCII serial server on the other: every data type
// is written and read back over the line.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "drivers/modbus/drv_modbus_ascii/tests/peer_fixture.h"
#include "platform/com/variant.h"
#include "tests/peers/pymodbus_server.h"

namespace nx::modbus_ascii {
namespace {

using nx::driver_test::FakeTag;

// Driver time handed to Advance on each pass of RunUntil, a fixed step that does not follow the
// wall clock.
constexpr DWORD kPassMs = 10;

class AsciiPymodbusTest : public AsciiPeerHostTest {
 protected:
  void SetUp() override {
    AsciiPeerHostTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this test the server
    // would be started on a pair that never came up.
    if (IsSkipped()) return;
    server_ = std::make_unique<nx::modbus::test::PymodbusServer>(NX_PYMODBUS_SERVER_SCRIPT, socat_.PathB());
    ASSERT_TRUE(server_->Started());
    // The driver starts last, so that its first request already finds a server at the other end.
    StartDriver(1000, 3);
  }
  void TearDown() override {
    // The base class destroys the host first, so the driver is gone before its peer is.
    AsciiPeerHostTest::TearDown();
    server_.reset();
  }

  bool RunUntil(const std::function<bool()>& done) {
    // The limit is real time: 15 s leaves room for a request that uses up all 3 attempts of 1000
    // ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline || !host_->Advance(kPassMs)) return false;
    }
    return true;
  }
  // Looks at the newest report alone: if its quality is bad the result is empty, even after
  // earlier good ones, and an empty result equals no number, so waits go on.
  static std::optional<double> Last(const FakeTag& tag) {
    const auto reports = tag.reports.Events();
    if (reports.empty() || !reports.back().good) return std::nullopt;
    return reports.back().number;
  }
  int WriteAndWait(FakeTag& tag, VARTYPE type, double value) {
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_R8;
    number.dblVal = value;
    VARIANT typed;
    VariantInit(&typed);
    VariantChangeType(&typed, &number, 0, type);
    // Counted before the write is queued, so a completion that arrives at once is still seen as
    // new.
    const std::size_t before = tag.writes.Count();
    const bool queued = host_->Entry().WriteTag(&tag, &typed, 1) != 0;
    VariantClear(&typed);
    if (!queued || !RunUntil([&] { return tag.writes.Count() > before; })) return -1;
    return tag.writes.Events().back().result;
  }

  std::unique_ptr<nx::modbus::test::PymodbusServer> server_;
};

// The seeded register proves the line works before anything is written. The register addresses are
// spaced by the size of each type, so no write disturbs another: the Double at 400019 fills four
// registers, up to 400022, and the BCD follows at 400023.
TEST_F(AsciiPymodbusTest, EveryDataTypeReadsAndWrites) {
  FakeTag& seeded = Tag(u"400001", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Last(seeded) == 100; })) << "holding register 0 holds 100";
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    VARTYPE vt;
    double value;
  };
  const Case cases[] = {
      {u"400011", DATATYPE_WORD, VT_UI2, 4242},      {u"400012", DATATYPE_SHORT, VT_I2, -5},
      {u"400013", DATATYPE_LONG, VT_I4, -123456},    {u"400015", DATATYPE_DWORD, VT_UI4, 3000000000.0},
      {u"400017", DATATYPE_FLOAT, VT_R4, 1.5},       {u"400019", DATATYPE_DOUBLE, VT_R8, -2.25},
      {u"400023", DATATYPE_BCD, VT_UI2, 1234},       {u"400024", DATATYPE_LBCD, VT_UI4, 12345678},
      {u"400030.3", DATATYPE_BOOLEAN, VT_BOOL, -1},  {u"000005", DATATYPE_BOOLEAN, VT_BOOL, 0},
      {u"000017#12", DATATYPE_WORD, VT_UI2, 0x0ABC},
  };
  for (const Case& c : cases) {
    const std::string name(c.address, c.address + std::u16string_view(c.address).size());
    FakeTag& tag = Tag(c.address, c.type);
    EXPECT_EQ(WriteAndWait(tag, c.vt, c.value), 1) << name;
    EXPECT_TRUE(RunUntil([&] { return Last(tag) == c.value; })) << name << " reads " << Last(tag).value_or(-999);
  }
  FakeTag& input = Tag(u"300002", DATATYPE_WORD, 0);
  EXPECT_TRUE(RunUntil([&] { return Last(input) == 1001; }));
}

}  // namespace
}  // namespace nx::modbus_ascii
