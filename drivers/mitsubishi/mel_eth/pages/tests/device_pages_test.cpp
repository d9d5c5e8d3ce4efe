// The module's device pages, driven headless by control ID as the server's sheet and wizard ask
// for them: the word order and the communications, the port each protocol brings, the port's
// range, the clock's synchronisation by series and method with the interval's range, and the
// pages fixed while the device is in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drivers/mitsubishi/common/tests/melsec_pages_test.h"
#include "drivers/mitsubishi/mel_eth/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::mitsubishi::mel_eth::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Each test starts from a new Q Series device and checks what was stored in the bytes of Saved(),
// so a page that shows a value without storing it is caught. The offsets follow from the record:
// four bytes of header, then the word order flag at 4, the port at 5, the request size at 7, the
// protocol at 9, the interval at 13, the method at 17 and the SYSTEMTIME from 21.
class MelEthPagesTest : public MelsecPagesTest {
 protected:
  MelEthPagesTest() : MelsecPagesTest(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"Q Series"); }
  // The record after the settings header: FirstWordLow, port, request size, protocol.
  bool FirstWordLow() { return Saved().at(4) != 0; }
  // Low byte first: 5001 is 0x1389, stored as 0x89 and then 0x13. The shift binds tighter than the
  // or, so no parentheses are needed.
  int Port() {
    const auto record = Saved();
    return record.at(5) | record.at(6) << 8;
  }
  // Reads the low byte of a four-byte field, which is enough for the two protocol values 0 and 1.
  int Protocol() { return Saved().at(9); }
  // The interval, the method, and the daily time's hour and minute (in its SYSTEMTIME).
  std::vector<int> Sync() {
    const auto record = Saved();
    // The hour is the fifth word of the SYSTEMTIME, 21 + 8 = 29, and the minute the sixth, at 31.
    // Both fit in their low byte, while an interval of up to 1440 needs two bytes.
    return {record.at(13) | record.at(14) << 8, record.at(17), record.at(29), record.at(31)};
  }
};

TEST_F(MelEthPagesTest, TheWizardStoresTheWordOrderProtocolAndPort) {
  // An ASSERT that fails inside the callback leaves the callback alone, so the checks after the
  // walk still run.
  const WizardWalk walk = WalkChoosingOnce([&](CPropertyPage& page) {
    switch (page.GetTemplateId()) {
      case kWordOrderWizard:
        EXPECT_TRUE(ControlChecked(page, kFirstWordLow));
        // The box starts checked, so a single click clears it; a second one would set it again.
        ASSERT_TRUE(user::Click(page, static_cast<int>(kFirstWordLow)));
        break;
      case kCommunicationsWizard:
        EXPECT_EQ(ControlText(page, kProtocol), u"UDP");
        EXPECT_EQ(ControlText(page, kPort), u"5000");
        EXPECT_EQ(ControlText(page, kRequestSize), u"0");
        // The position in the list is not the stored value: item 0 is TCP/IP, which the record
        // keeps as 1.
        ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kProtocol), 0));
        EXPECT_EQ(ControlText(page, kPort), u"5001") << "TCP/IP brings its port";
        break;
      default:
        break;
    }
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kWordOrderWizard, kCommunicationsWizard, kTimeSyncWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kTimeSyncWizard, kCommunicationsWizard, kWordOrderWizard}));
  EXPECT_FALSE(FirstWordLow());
  EXPECT_EQ(Port(), 5001);
  EXPECT_EQ(Protocol(), 1);
}

TEST_F(MelEthPagesTest, APortOutOfRangeIsRefused) {
  ScriptedMessageBoxes boxes;
  // Both entries are made in one opening of the sheet. 65536 is one more than a 16-bit port can
  // hold, so the first OK must leave the sheet open for the second.
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(1));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"65536"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"6000"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u) << "the range check's message";
  EXPECT_EQ(Port(), 6000);
}

TEST_F(MelEthPagesTest, TheWizardStoresTheDailyTimePicked) {
  WalkDeviceWizard([&](CPropertyPage& page) {
    // Once a method is chosen the text is no longer "Disabled", so a later call for this page
    // returns here and leaves the choice alone.
    if (page.GetTemplateId() != kTimeSyncWizard || ControlText(page, kSyncMethod) != u"Disabled") return;
    EXPECT_FALSE(ControlEnabled(page, kInterval));
    EXPECT_FALSE(ControlEnabled(page, kSyncTime));
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kSyncMethod), 2));
    EXPECT_FALSE(ControlEnabled(page, kInterval));
    EXPECT_FALSE(ControlEnabled(page, kIntervalSpin));
    ASSERT_TRUE(ControlEnabled(page, kSyncTime));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kSyncTime), u"01:05 PM"));
  });
  // The interval keeps its default of 5, the method is 2, and 01:05 PM is stored as hour 13,
  // minute 5.
  EXPECT_EQ(Sync(), (std::vector<int>{5, 2, 13, 5}));
}

TEST_F(MelEthPagesTest, AnIntervalOutOfRangeKeepsThePageWith4610) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    ASSERT_EQ(pages.size(), 3u);
    CPropertyPage& page = Show(sheet, pages.at(2));
    EXPECT_EQ(ControlText(page, kInterval), u"5");
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kSyncMethod), 1));
    EXPECT_TRUE(ControlEnabled(page, kIntervalSpin));
    EXPECT_FALSE(ControlEnabled(page, kSyncTime));
    ASSERT_TRUE(user::Spin(page, static_cast<int>(kIntervalSpin), 2));
    EXPECT_EQ(ControlText(page, kInterval), u"15") << "steps of 5";
    // One past each end of the allowed range of 5 to 1440.
    for (const char16_t* refused : {u"1441", u"4"}) {
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kInterval), refused));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      EXPECT_EQ(sheet.GetActivePage(), &page) << "the page stays open";
    }
    // The upper limit itself is accepted, so no third message follows the two refusals.
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kInterval), u"1440"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Please enter an interval between 5 and 1440 minutes.");
  EXPECT_EQ(Sync().at(0), 1440);
  EXPECT_EQ(Sync().at(1), 1);
}

// An older record's interval of 0 with the synchronisation disabled does not hold the page.
TEST_F(MelEthPagesTest, AnUnusedIntervalOutOfRangeIsKept) {
  std::vector<BYTE> record = Saved();
  // Bytes 13 to 16 are the interval. The header keeps its version, so the conversion of version 1
  // records in FixUpRecord does not turn the 0 into 5, and the schema's clamp lets 0 through.
  std::fill(record.begin() + 13, record.begin() + 17, BYTE{0});
  CMemFile file(record.data(), static_cast<UINT>(record.size()));
  ASSERT_EQ(device_->CustomProp()->Load(&file), 1);
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(2));
    EXPECT_FALSE(ControlEnabled(page, kInterval));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(Sync().at(0), 0);
}

// Only a "Q Series" PLC's clock is set: other series keep the method disabled.
TEST_F(MelEthPagesTest, OtherSeriesCannotChooseAMethod) {
  for (const char16_t* model : {u"A Series", u"FX3U"}) {
    OpenDevice(model);
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& page = Show(sheet, pages.at(2));
      for (UINT id : {kSyncMethod, kInterval, kIntervalSpin, kSyncTime})
        EXPECT_FALSE(ControlEnabled(page, id)) << std::string(model, model + 2) << " control " << id;
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(Sync().at(1), 0);
  }
}

TEST_F(MelEthPagesTest, InUseThePagesAreFixed) {
  // The extra reference makes the device count as in use for both openings of the sheet; the
  // Release at the end balances it.
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    EXPECT_FALSE(ControlEnabled(Show(sheet, pages.at(0)), kFirstWordLow));
    CPropertyPage& page = Show(sheet, pages.at(1));
    EXPECT_FALSE(ControlEnabled(page, kPort));
    EXPECT_FALSE(ControlEnabled(page, kProtocol));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_TRUE(FirstWordLow());
  EXPECT_EQ(Port(), 5000);
  // A change made anyway is refused with 2011 and the stored values come back.
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(2));
    EXPECT_FALSE(ControlEnabled(page, kSyncMethod));
    // SetDlgItemText changes the text of a disabled control too, so the page meets a changed value
    // that its fixed controls would not let a user enter.
    page.SetDlgItemText(static_cast<int>(kInterval), u"60");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
  // The default of 5 is still stored, not the 60.
  EXPECT_EQ(Sync().at(0), 5);
  device_->Release();
}

}  // namespace
}  // namespace nx::mitsubishi::mel_eth::pages
