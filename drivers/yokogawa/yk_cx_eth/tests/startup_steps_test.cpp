// The CX start-up's order by what the recorder reported (math, the range source, external
// loops), which configuration reads decide, and the commands of the steps and the block reads.
#include "drivers/yokogawa/yk_cx_eth/startup_steps.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/yokogawa/yk_cx_eth/read_commands.h"
#include "drivers/yokogawa/yk_cx_eth/tables.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

std::vector<std::string> Configuration(const DeviceData& data) {
  std::vector<std::string> queries;
  for (std::optional<CxConfigurationStep> step = CxConfigurationStep{}; step;
       step = NextConfigurationStep(*step, data)) {
    queries.push_back(StepQuery(step->step, data, step->commDataNumber).value_or("?"));
  }
  return queries;
}

TEST(CxStartUpTest, TheConfigurationIsReadInTheOrderOfWhatTheRecorderHas) {
  DeviceData plain;
  EXPECT_EQ(Configuration(plain),
            (std::vector<std::string>{"FE1,01,212\r\n", "HM?\r\n", "ST?\r\n", "SR?\r\n", "CR?\r\n", "FN\r\n"}));
  DeviceData rich;
  rich.family = 1;
  rich.mathOption = true;
  rich.rangeSource = true;
  rich.math = {.first = 31, .last = 32};
  rich.external = {.first = 1, .last = 2};
  EXPECT_EQ(Configuration(rich),
            (std::vector<std::string>{"FE1,01,248\r\n", "HM?\r\n", "GJ?\r\n", "ST?\r\n", "SR?\r\n", "SO?\r\n",
                                      "CM C01?\r\n", "CM C02?\r\n", "MT?\r\n", "GH?\r\n", "FN\r\n"}));
  // The identity reads the range source with math only.
  EXPECT_EQ(NextIdentityStep(CxStep::SerialNumber, plain), std::nullopt);
  EXPECT_EQ(NextIdentityStep(CxStep::SerialNumber, rich), CxStep::RangeSource);
  // The internal loops' ranges decide where no external loops were reported.
  EXPECT_TRUE(DecidesConfiguration(CxStep::LoopRanges, plain));
  EXPECT_FALSE(DecidesConfiguration(CxStep::LoopRanges, rich));
  EXPECT_FALSE(DecidesConfiguration(CxStep::CommData, plain));
  EXPECT_TRUE(DecidesConfiguration(CxStep::ExternalRanges, rich));
}

TEST(CxStartUpTest, BlockReadsNameTheirNumbers) {
  struct Case {
    int request;
    int first;
    int last;
    const char* bytes;
    ReplyForm form;
  };
  const Case cases[] = {
      {kMeasured, 1, 20, "FD1,001,020\r\n", ReplyForm::CompactBinary},
      {kMeasured, 101, 103, "FD1,101,103\r\n", ReplyForm::CompactBinary},
      {kAlarmSetpoints, 1, 60, "SA?\r\n", ReplyForm::Listing},
      {kLoopNumbers, 2, 2, "FP2\r\n", ReplyForm::Listing},
      {kLoopModes, 3, 3, "FM3\r\n", ReplyForm::Listing},
      {kDigital, 1, 1, "FN\r\n", ReplyForm::CompactBinary},
      {kRampDown, 1, 1, "HL?\r\n", ReplyForm::Listing},
  };
  for (const Case& c : cases) {
    const std::optional<ReadCommand> read = ReadCommandOf(c.request, c.first, c.last);
    ASSERT_TRUE(read) << c.bytes;
    EXPECT_EQ(read->bytes, c.bytes);
    EXPECT_EQ(read->form, c.form) << c.bytes;
  }
  // The items answered from what the device said send nothing.
  EXPECT_EQ(ReadCommandOf(kDateTime, 0, 0), std::nullopt);
}

}  // namespace
}  // namespace nx::yokogawa::yk_cx_eth
