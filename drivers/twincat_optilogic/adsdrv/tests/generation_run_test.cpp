// Tag generation through the real module on the channel's device thread: from a symbol file and
// from the symbols the simulated controller uploads, and the texts of failed uploads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "drivers/protocols/ads/ams_frames.h"
#include "drivers/test_host/device_settings_xml.h"
#include "drivers/twincat_optilogic/adsdrv/tests/ads_rig.h"
#include "tests/sim/fault_plan.h"

namespace nx::adsdrv {
namespace {

using namespace std::chrono_literals;

// Starts tag generation through the module's entry point and checks the result handed to the
// channel. Generate makes the request and then waits, because the work runs on the device thread.
// A device with a symbol file gets its tags from that file; the one from Online has none and asks
// the simulated controller. Results collect in the channel, so a test that generates twice clears
// them in between.
class GenerationRunTest : public rig::AdsRig {
 protected:
  // The channel's one generation, once handed over.
  driver_test::GeneratedTags Generate(driver_test::FakeDevice& device) {
    host->Entry().AutoGenerateTagDatabase(channel, &device);
    // Waits for a count of 1, so a result left over from an earlier run would end the wait at once
    // and be returned in place of the new one.
    EXPECT_TRUE(channel->generatedTags.WaitForCount(1, 10s));
    // After a timeout there may be no result; the default keeps the test running, with the failure
    // above already recorded.
    return channel->generatedTags.Last().value_or(driver_test::GeneratedTags{});
  }

  // Returns a device that is already started. With a single attempt, a silent controller fails the
  // upload after one timeout.
  driver_test::FakeDevice& Online() {
    auto& device = AddDevice(u"PLC", u"5.12.34.56.1.1");
    device.attempts = 1;
    Start();
    return device;
  }
};

TEST_F(GenerationRunTest, ASymbolFileGivesItsTags) {
  std::ofstream(folder.Os("plc.tpy"))
      << R"(<?xml version="1.0"?><PlcProjectInfo><DataTypes><DataType><Name>E</Name><BitSize>16</BitSize></DataType></DataTypes><Symbols>
  <Symbol><Name>MAIN.nCount</Name><Type>INT</Type><IGroup>16448</IGroup><IOffset>0</IOffset><BitSize>16</BitSize></Symbol>
  <Symbol><Name>MAIN.p</Name><Type Pointer="true">INT</Type><IGroup>16448</IGroup><IOffset>4</IOffset><BitSize>32</BitSize></Symbol>
</Symbols></PlcProjectInfo>)";
  auto& device = AddDevice(u"BC", u"5.12.34.56.1.1", u"BC/BX Controller");
  ASSERT_TRUE(driver_test::LoadDeviceSettings(
      device, u"<Database><ImportFile><FileName>" + folder.Wide("plc.tpy") + u"</FileName></ImportFile></Database>"));
  Start();
  const auto generated = Generate(device);
  EXPECT_FALSE(generated.failed);
  // Addresses from a symbol file are in upper case, while the log text below keeps the spelling
  // "MAIN.p". The pointer loses its own tag but does not fail the run.
  EXPECT_EQ(generated.addresses, std::vector<std::u16string>{u"MAIN.NCOUNT"});
  EXPECT_EQ(Logged(u"Unable to generate tag 'MAIN.p' on device 'Channel1.BC'.  Data type 'POINTER'  is not supported "
                   u"by the server."),
            1u);
}

TEST_F(GenerationRunTest, TheControllersUploadGivesItsTags) {
  // STRING(20) takes 21 bytes with its closing zero, but the address ends in the 20 characters.
  // Uploaded names keep their case.
  first.target.AddSymbol({"MAIN.sName", rig::kMemory, 0, 21, "STRING(20)", 30});
  first.target.AddSymbol({"MAIN.nCount", rig::kMemory, 22, 2, "INT", 2});
  const auto generated = Generate(Online());
  EXPECT_FALSE(generated.failed);
  EXPECT_EQ(generated.addresses, (std::vector<std::u16string>{u"MAIN.sName/20", u"MAIN.nCount"}));
}

TEST_F(GenerationRunTest, AFailedUploadSaysWhy) {
  first.target.Refuse(nx::ads::kGroupSymbolUploadInfo2, 1808);
  auto& device = Online();
  const auto refused = Generate(device);
  EXPECT_TRUE(refused.failed);
  EXPECT_EQ(refused.message, u"Device returned Error Code '1808'.");

  // Code 0 lifts the refusal, so that silence is the cause of the second failure.
  first.target.Refuse(nx::ads::kGroupSymbolUploadInfo2, 0);
  // One attempt of 200 ms ends well within the 10 s that Generate waits.
  device.requestTimeoutMs = 200;
  first.simulator.SetPlan(sim::FaultPlan().From(1, {.kind = sim::FaultKind::Silent}));
  channel->generatedTags.Clear();
  const auto silent = Generate(device);
  EXPECT_TRUE(silent.failed);
  EXPECT_EQ(silent.message, u"Device is not responding.");
}

}  // namespace
}  // namespace nx::adsdrv
