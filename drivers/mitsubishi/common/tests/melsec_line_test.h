// The fixture the line tests of the MELSEC programming-port and serial drivers share: the
// module on a pseudo-terminal pair with one device, its read/write tags, and the reads and
// writes every such driver goes through.
#pragma once

#include <gtest/gtest.h>

#include "drivers/test_host/write_number.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::mitsubishi {

class MelsecLineTest : public sim::PtyLineTest {
 protected:
  driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true) {
    return PtyLineTest::Tag(*device_, address, type, 1, scanned);
  }

  // Reads D100 as 1111, D200 as the Float 3.125 and M5 on, which the PLC behind `simulator`
  // holds; then writes 4321 to D101 and switches M6 on, both done. The test checks the PLC.
  void ExpectReadsAndWrites(const sim::Simulator& simulator) {
    using driver_test::LastGoodNumber;
    auto& word = Tag(u"D100", DATATYPE_WORD);
    auto& real = Tag(u"D200", DATATYPE_FLOAT);
    auto& relay = Tag(u"M5", DATATYPE_BOOLEAN);
    ASSERT_TRUE(RunUntil([&] { return LastGoodNumber(word) && LastGoodNumber(real) && LastGoodNumber(relay); }))
        << simulator.Record().Dump();
    EXPECT_EQ(LastGoodNumber(word), 1111.0);
    EXPECT_EQ(LastGoodNumber(real), 3.125);
    EXPECT_EQ(LastGoodNumber(relay), -1.0);

    auto& written = Tag(u"D101", DATATYPE_WORD, false);
    ASSERT_TRUE(driver_test::WriteNumber(*host_, written, VT_UI2, 4321));
    auto& coil = Tag(u"M6", DATATYPE_BOOLEAN, false);
    ASSERT_TRUE(driver_test::WriteNumber(*host_, coil, VT_BOOL, -1));
    ASSERT_TRUE(RunUntil([&] { return written.writes.Count() == 1 && coil.writes.Count() == 1; }));
    EXPECT_NE(written.writes.Events().front().result, 0);
    EXPECT_NE(coil.writes.Events().front().result, 0);
  }

  driver_test::FakeDevice* device_ = nullptr;
};

}  // namespace nx::mitsubishi
