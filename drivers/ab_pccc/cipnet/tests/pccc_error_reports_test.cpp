/*
 * Feeds error records to ReportPcccFailure and checks the failure it returns: message number,
 * device error and the parts that name the address. The call changes two of its arguments: it
 * resets the record to NoReply and keeps the caller's logged flag, which holds back a repeated
 * local node message. The last test checks the helpers that turn a file code and element number
 * back into address text.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_error_reports.h"

#include <gtest/gtest.h>

#include "drivers/ab_pccc/cipnet/settings/models.h"

namespace nx::cipnet {
namespace {

using K = PcccErrorKind;

// The message depends on three things together: the kind and status of the record, read or write,
// and data file or function file. Status 0x10 alone gives four numbers, 2550 to 2553.
TEST(PcccErrorReports, MessageByRecordAndFile) {
  const PcccFailedTag n7{kEniSlcModular, 0x89, 7, 5, 0, 1, {}};
  // The low byte of the code, 0xE4, is the file number 228; this tag stands for the function
  // files, n7 for the data files.
  const PcccFailedTag rtc{kMicroLogix1400, 0xC0E4, 228, 0, 0, 8, {}};
  struct Case {
    PcccErrorRecord record;
    bool write;
    const PcccFailedTag& tag;
    // 0 means there is nothing to log, as for NoReply, which still puts the device in error.
    unsigned message;
    bool deviceError;
  } cases[] = {
      {{K::Status, 0x10}, true, n7, 2552, false},    {{K::Status, 0x10}, false, n7, 2550, false},
      {{K::Status, 0x10}, true, rtc, 2553, false},   {{K::Status, 0x10}, false, rtc, 2551, false},
      {{K::Status, 0xF0, 6}, true, n7, 2548, false}, {{K::Status, 0xF0, 6}, false, rtc, 2545, false},
      {{K::Frame}, true, n7, 2542, false},           {{K::Frame}, false, n7, 2538, false},
      {{K::Frame}, true, rtc, 2543, false},          {{K::Status, 0x02}, true, n7, 2564, true},
      {{K::Status, 0x02}, true, rtc, 2563, true},    {{K::NoReply}, false, n7, 0, true},
  };
  for (const Case& c : cases) {
    // A copy, because the call overwrites the record.
    PcccErrorRecord record = c.record;
    // Starts false for each row; carried over, the first 0x02 row would silence the second, which
    // expects 2563.
    bool logged = false;
    const PcccFailure failure = ReportPcccFailure(record, c.write, c.tag, logged);
    EXPECT_EQ(failure.message, c.message) << c.message;
    EXPECT_EQ(failure.deviceError, c.deviceError) << c.message;
    EXPECT_EQ(record.kind, K::NoReply) << "the record is cleared";
  }
  // STS 0x10 on a write to N7:5 names N, 7, 5 and the status.
  PcccErrorRecord record{K::Status, 0x10};
  bool logged = false;
  const PcccFailure failure = ReportPcccFailure(record, true, n7, logged);
  EXPECT_EQ(failure.letters, u"N");
  EXPECT_EQ(failure.fileNumber, 7u);
  EXPECT_EQ(failure.element, u"5");
  EXPECT_EQ(failure.status, 0x10);
  record = {K::NoReply};
  EXPECT_TRUE(ReportPcccFailure(record, false, n7, logged).timedOut);
}

// The flag belongs to the caller: the first report sets it, and the caller clears it after a
// success.
TEST(PcccErrorReports, LocalNodeErrorIsLoggedOnceUntilASuccess) {
  const PcccFailedTag n7{kDhPlusSlc504, 0x89, 7, 0, 0, 1, {}};
  bool logged = false;
  PcccErrorRecord record{K::Status, 0x02};
  EXPECT_EQ(ReportPcccFailure(record, false, n7, logged).message, kMessagePcccLocalNode);
  // Has to be filled again, since the previous report left it as NoReply.
  record = {K::Status, 0x02};
  const PcccFailure again = ReportPcccFailure(record, false, n7, logged);
  EXPECT_EQ(again.message, 0u);
  // Only the message is held back; the device error is reported each time.
  EXPECT_TRUE(again.deviceError);
  logged = false;  // a request of the device succeeded
  record = {K::Status, 0x02};
  EXPECT_EQ(ReportPcccFailure(record, false, n7, logged).message, kMessagePcccLocalNode);
}

// Octal applies to PLC-5 image files alone: input 15 reads "17", while N element 18 stays "18".
TEST(PcccErrorReports, FileLettersAndElementTexts) {
  pccc::SlcSlotTable slots{};
  // Input element 5 passes the 4 words of slot 1 and the empty slot 2, leaving word 1 of slot 3,
  // "3.1". Output 3 passes 2 words and also ends at "3.1".
  slots[0] = {1, 4, 2};
  slots[2] = {2, 2, 2};  // slot 2 is empty
  struct Case {
    int model;
    std::uint16_t code;
    unsigned element;
    // Part of the letters for CS, giving CS0 or CS1; RTC is written without it.
    unsigned instance;
    std::u16string letters;
    std::u16string text;
  } cases[] = {
      {kDhPlusPlc5, 0x83, 15, 0, u"I", u"17"},       {kEniPlc5, 0x82, 8, 0, u"O", u"10"},
      {kDhPlusSlc504, 0x83, 5, 0, u"I", u"3.1"},     {kEniSlcModular, 0x82, 1, 0, u"O", u"1.1"},
      {kEniSlcModular, 0x82, 3, 0, u"O", u"3.1"},    {kEniSlcFixed, 0x83, 1, 0, u"I", u"1"},
      {kDhPlusPlc5, 0x89, 18, 0, u"N", u"18"},       {kDhPlusPlc5, 0x8086, 2, 0, u"T", u"2"},
      {kMicroLogix1100, 0x4048, 5, 1, u"CS1", u"5"}, {kMicroLogix1100, 0x4048, 5, 0, u"CS0", u"5"},
      {kEniMicroLogix, 0xC0E4, 0, 0, u"RTC", u"0"},  {kEniSlcModular, 0x808D, 3, 0, u"ST", u"3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PcccFileLetters(c.code, c.instance), c.letters);
    EXPECT_EQ(PcccElementText(c.model, c.code, c.element, slots), c.text) << c.code << " " << c.element;
  }
}

}  // namespace
}  // namespace nx::cipnet
