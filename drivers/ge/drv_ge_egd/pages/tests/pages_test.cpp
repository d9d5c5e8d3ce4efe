// The EGD device pages and their dialogs driven headless by control ID through the driver
// module: the pages by index and the wizard's steps, the proposed exchange ID, the checks of
// the exchange, range and alias dialogs with their messages, the 1400-byte image and the list
// capacities, name resolution through the stored alias table only, and Apply while the device
// is in use.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drivers/ge/drv_ge_egd/device_prop.h"
#include "drivers/ge/drv_ge_egd/ip_text.h"
#include "drivers/ge/drv_ge_egd/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/text/utf.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"

namespace nx::ge::egd::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

enum Page : std::size_t { kNamesPage, kExchangesPage };
enum Reference : int { kAI = 0, kI = 3, kR = 6 };

using Edits = std::vector<std::pair<UINT, std::u16string>>;

std::u16string Number(int value) { return text::Utf8ToUtf16(std::to_string(value)); }

class EgdPagesTest : public DevicePagesFixture {
 protected:
  EgdPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"EGD"); }

  CEgdDeviceProp& Prop() { return *static_cast<CEgdDeviceProp*>(device_->CustomProp()); }

  static std::vector<std::u16string> Texts(const ScriptedMessageBoxes& boxes) {
    std::vector<std::u16string> texts;
    for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }
  // The dialog's edits filled in, then OK.
  static void FillAndOk(CWnd& dialog, const Edits& edits) {
    for (const auto& [id, text] : edits) ASSERT_TRUE(user::ReplaceText(dialog, static_cast<int>(id), text));
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }
  static std::u16string Cell(CWnd& page, UINT list, int row, int column) {
    auto* control = page.GetDlgItemAs<CListCtrl>(static_cast<int>(list));
    EXPECT_NE(control, nullptr);
    return control != nullptr ? std::u16string(std::u16string_view(control->GetItemText(row, column))) : u"";
  }
  static int Rows(CWnd& page, UINT list) {
    auto* control = page.GetDlgItemAs<CListCtrl>(static_cast<int>(list));
    return control != nullptr ? control->GetItemCount() : -1;
  }
  static bool ShowProducers(CWnd& page) {
    CWnd* tabs = page.GetDlgItem(static_cast<int>(kExchangeTabs));
    return tabs != nullptr && user::ClickTab(tabs->GetSafeHwnd(), 1);
  }
  // A range added through the dialog to the selected exchange (Add Range, or Insert Range
  // before the selected range).
  static void AddRange(CWnd& page, int reference, int low, int high, UINT button = kAddRange) {
    ScriptedDialogs dialog{[&](CWnd& box) {
      ASSERT_TRUE(user::ChooseItem(box, static_cast<int>(kReferenceList), reference));
      FillAndOk(box, {{kLowPointEdit, Number(low)}, {kHighPointEdit, Number(high)}});
    }};
    ASSERT_TRUE(user::Click(page, static_cast<int>(button)));
  }
  void SetConsumers(std::initializer_list<int> ids) {
    Consumers list;
    for (const int id : ids) {
      auto consumer = std::make_unique<CEgdConsumerExchange>();
      consumer->id = id;
      consumer->exchangeNumber = 7;
      consumer->producerId = CString((u"10.0.0." + Number(id + 1)).c_str());
      consumer->groupId = 0;
      consumer->consumedPeriod = 100;
      consumer->updateTimeout = 50;
      list.push_back(std::move(consumer));
    }
    ASSERT_TRUE(Prop().SetConsumers(list));
  }
};

TEST_F(EgdPagesTest, TwoDevicePagesAndTheWizardGoesFromNamesToExchanges) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kNamesSheet, kExchangesSheet}));
  const WizardWalk walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kNamesWizard, kExchangesWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kExchangesWizard, kNamesWizard}));
}

TEST_F(EgdPagesTest, AddExchangeProposesTheFirstFreeIdFromTheListsSize) {
  const struct {
    std::initializer_list<int> ids;
    const char16_t* proposed;
  } kCases[] = {{{}, u"0"}, {{0, 1, 3}, u"4"}, {{5, 6, 7}, u"3"}};
  for (const auto& c : kCases) {
    SetConsumers(c.ids);
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& page = Show(sheet, pages[kExchangesPage]);
      ScriptedDialogs dialog{[&](CWnd& box) {
        EXPECT_EQ(ControlText(box, kIdEdit), c.proposed);
        EXPECT_EQ(ControlText(box, kPeriodEdit), u"10");
        ASSERT_TRUE(user::Click(box, IDCANCEL));
      }};
      ASSERT_TRUE(user::Click(page, static_cast<int>(kAddExchange)));
      EXPECT_EQ(dialog.Shown(), (std::vector<std::u16string>{u"Consumer Exchange Properties"}));
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
  }
}

TEST_F(EgdPagesTest, ConsumerDialogRefusesUsedIdsBadProducersAndUsedExchangeNumbersInOrder) {
  SetConsumers({1});  // exchange 7 of 10.0.0.2
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[kExchangesPage]);
    ScriptedDialogs dialog{[&](CWnd& box) {
      FillAndOk(box, {{kIdEdit, u"1"}, {kProducerIdEdit, u"10.0.0.2"}, {kExchangeNumberEdit, u"7"}});
      FillAndOk(box, {{kIdEdit, u"2"}, {kProducerIdEdit, u"10.0.0.256"}});
      FillAndOk(box, {{kProducerIdEdit, u"10.0.0.2"}});
      FillAndOk(box, {{kProducerIdEdit, u"10.0.0.3"}, {kGroupEdit, u"33"}});
      FillAndOk(box, {{kGroupEdit, u"4"}, {kPeriodEdit, u"100"}, {kTimeoutEdit, u"50"}});
    }};
    ASSERT_TRUE(user::Click(page, static_cast<int>(kAddExchange)));
    EXPECT_EQ(Rows(page, kConsumerList), 2);
    EXPECT_EQ(Cell(page, kConsumerList, 1, 2), u"10.0.0.3");
    EXPECT_EQ(Cell(page, kConsumerList, 1, 3), u"4");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  const std::vector<std::u16string> texts = Texts(boxes);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], u"The unique ID is already in use.  Please use another unique ID.");
  EXPECT_EQ(texts[1], u"Please enter a valid producer ID.");
  EXPECT_EQ(texts[2], u"The exchange number is already in use.  Please use another exchange number.");
  EXPECT_NE(texts[3].find(u"32"), std::u16string::npos)
      << "the framework's range message: " << text::Utf16ToUtf8(texts[3]);
  const Consumers stored = Prop().CopyConsumers();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1]->id, 2);
  EXPECT_EQ(stored[1]->exchangeNumber, 7);
  EXPECT_EQ(stored[1]->producerId, CString(u"10.0.0.3"));
  EXPECT_EQ(stored[1]->groupId, 4);
  EXPECT_EQ(stored[1]->consumedPeriod, 100);
}

TEST_F(EgdPagesTest, ProducerNamesResolveThroughTheStoredAliasTableOnly) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& names = Show(sheet, pages[kNamesPage]);
    ScriptedDialogs alias{[](CWnd& box) { FillAndOk(box, {{kAliasEdit, u"Line1"}, {kAddressEdit, u"10.0.0.9"}}); }};
    ASSERT_TRUE(user::Click(names, static_cast<int>(kAddAlias)));
    CPropertyPage& page = Show(sheet, pages[kExchangesPage]);
    ASSERT_TRUE(ShowProducers(page));
    ScriptedDialogs producer{[](CWnd& box) {
      ASSERT_TRUE(user::ChooseItem(box, static_cast<int>(kConsumedTypeList), 2));
      EXPECT_FALSE(box.GetDlgItem(static_cast<int>(kAddressEdit))->IsWindowVisible());
      FillAndOk(box, {});
      ASSERT_TRUE(user::Click(box, IDCANCEL));
    }};
    ASSERT_TRUE(user::Click(page, static_cast<int>(kAddExchange)));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Texts(boxes), (std::vector<std::u16string>{u"Please enter a valid consumed address."}));
  // Stored, the alias names the producer's destination.
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[kExchangesPage]);
    ASSERT_TRUE(ShowProducers(page));
    ScriptedDialogs producer{[](CWnd& box) {
      ASSERT_TRUE(user::ChooseItem(box, static_cast<int>(kConsumedTypeList), 2));
      FillAndOk(box, {{kExchangeNumberEdit, u"5"}, {kIntervalEdit, u"100"}});
    }};
    ASSERT_TRUE(user::Click(page, static_cast<int>(kAddExchange)));
    EXPECT_EQ(Cell(page, kProducerList, 0, 2), u"Name");
    EXPECT_EQ(Cell(page, kProducerList, 0, 3), u"Line1");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  const Producers producers = Prop().CopyProducers();
  ASSERT_EQ(producers.size(), 1u);
  EXPECT_EQ(producers[0]->consumedType, ConsumedType::Name);
  EXPECT_EQ(producers[0]->destination, IpTextToAddress(u"10.0.0.9"));
  EXPECT_EQ(producers[0]->producerInterval, 100);
}

TEST_F(EgdPagesTest, RangesFillTheImageUpTo1400BytesAndRefusedChangesLeaveTheExchange) {
  SetConsumers({0});
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[kExchangesPage]);
    EXPECT_FALSE(ControlEnabled(page, kAddRange));
    ASSERT_TRUE(user::ClickListItem(page, static_cast<int>(kConsumerList), 0));
    EXPECT_TRUE(ControlEnabled(page, kAddRange));
    EXPECT_FALSE(ControlEnabled(page, kInsertRange));
    AddRange(page, kI, 1, 8);
    AddRange(page, kR, 1, 696);  // 1392 bytes: 1393
    AddRange(page, kI, 9, 64);   // 7 bytes: 1400
    EXPECT_TRUE(boxes.Boxes().empty());
    AddRange(page, kI, 65, 72);
    EXPECT_EQ(Texts(boxes), (std::vector<std::u16string>{u"Unable to add the range."}));
    ASSERT_EQ(Rows(page, kConsumerRangeList), 3);
    EXPECT_EQ(Cell(page, kConsumerRangeList, 1, 1), u"1");
    EXPECT_EQ(Cell(page, kConsumerRangeList, 2, 1), u"1393");
    EXPECT_EQ(Cell(page, kConsumerRangeList, 2, 2), u"%I");
    // %I1-8 made %I1-16 would take a byte more.
    ASSERT_TRUE(user::ClickListItem(page, static_cast<int>(kConsumerRangeList), 0));
    EXPECT_TRUE(ControlEnabled(page, kInsertRange));
    ScriptedDialogs edit{[](CWnd& box) {
      EXPECT_EQ(ControlText(box, kLowPointEdit), u"1");
      FillAndOk(box, {{kHighPointEdit, u"16"}});
    }};
    ASSERT_TRUE(user::DoubleClickListItem(page, static_cast<int>(kConsumerRangeList), 0));
    EXPECT_EQ(Texts(boxes).back(), u"Unable to edit the range.");
    EXPECT_EQ(Cell(page, kConsumerRangeList, 0, 4), u"8");
    AddRange(page, kI, 65, 72, kInsertRange);
    EXPECT_EQ(Texts(boxes).back(), u"Unable to insert the range.");
    // Room made by deleting the last range: the insertion goes before the selected one.
    ASSERT_TRUE(user::ClickListItem(page, static_cast<int>(kConsumerRangeList), 2));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kDeleteRange)));
    ASSERT_EQ(Rows(page, kConsumerRangeList), 2);
    ASSERT_TRUE(user::ClickListItem(page, static_cast<int>(kConsumerRangeList), 0));
    AddRange(page, kI, 65, 72, kInsertRange);
    ASSERT_EQ(Rows(page, kConsumerRangeList), 3);
    EXPECT_EQ(Cell(page, kConsumerRangeList, 0, 3), u"65");
    EXPECT_EQ(Cell(page, kConsumerRangeList, 1, 1), u"1");
    EXPECT_EQ(Cell(page, kConsumerRangeList, 2, 1), u"2");
    EXPECT_EQ(boxes.Boxes().size(), 3u);
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  const Consumers stored = Prop().CopyConsumers();
  ASSERT_EQ(stored.size(), 1u);
  ASSERT_EQ(stored[0]->Ranges().size(), 3u);
  EXPECT_EQ(stored[0]->Ranges()[0].low, 65);
  EXPECT_EQ(stored[0]->DataLength(), 1394);
}

TEST_F(EgdPagesTest, RangeDialogChecksBitPointsAndTheirOrder) {
  SetConsumers({0});
  const struct {
    int reference;
    const char16_t* low;
    const char16_t* high;
    const char16_t* message;  // null: accepted
  } kCases[] = {
      {kI, u"9", u"16", nullptr},
      {kI, u"10", u"16",
       u"Please enter a valid low point address for a bit reference.  Valid low point addresses are multiples of 8 "
       u"starting at 1 (e.g., 1, 9, 17...)"},
      {kI, u"9", u"12",
       u"Please enter a valid high point address for a bit reference.  Valid high point addresses are multiples of 8 "
       u"starting at 8 (e.g., 8, 16, 24...)"},
      {kR, u"20", u"10",
       u"The high point must be equal or greater than the low point.  Please enter a valid high point address."},
      {kAI, u"0", u"99", nullptr},
  };
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[kExchangesPage]);
    ASSERT_TRUE(user::ClickListItem(page, static_cast<int>(kConsumerList), 0));
    for (const auto& c : kCases) {
      SCOPED_TRACE(text::Utf16ToUtf8(std::u16string(c.low) + u".." + c.high));
      ScriptedMessageBoxes boxes;
      ScriptedDialogs dialog{[&](CWnd& box) {
        EXPECT_EQ(ControlText(box, kReferenceList), u"%AI");
        ASSERT_TRUE(user::ChooseItem(box, static_cast<int>(kReferenceList), c.reference));
        FillAndOk(box, {{kLowPointEdit, c.low}, {kHighPointEdit, c.high}});
      }};
      ASSERT_TRUE(user::Click(page, static_cast<int>(kAddRange)));
      EXPECT_EQ(Texts(boxes),
                c.message != nullptr ? std::vector<std::u16string>{c.message} : std::vector<std::u16string>{});
    }
    EXPECT_EQ(Rows(page, kConsumerRangeList), 2);
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_TRUE(Prop().CopyConsumers()[0]->Ranges().empty()) << "cancelled";
}

TEST_F(EgdPagesTest, AliasDialogTakesNameCharactersAndChecksBothFields) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[kNamesPage]);
    ScriptedDialogs dialog{[](CWnd& box) {
      FillAndOk(box, {{kAddressEdit, u"10.0.0.9"}});
      ASSERT_TRUE(user::Type(box.GetDlgItem(static_cast<int>(kAliasEdit))->GetSafeHwnd(), u"Line-1 a.b"));
      EXPECT_EQ(ControlText(box, kAliasEdit), u"Line1ab");
      FillAndOk(box, {{kAddressEdit, u"10.0.0"}});
      FillAndOk(box, {{kAddressEdit, u" 10.0.0.9"}});
    }};
    ASSERT_TRUE(user::Click(page, static_cast<int>(kAddAlias)));
    ASSERT_EQ(Rows(page, kAliasList), 1);
    EXPECT_EQ(Cell(page, kAliasList, 0, 0), u"1");
    EXPECT_EQ(Cell(page, kAliasList, 0, 1), u"Line1ab");
    EXPECT_EQ(Cell(page, kAliasList, 0, 2), u" 10.0.0.9");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Texts(boxes),
            (std::vector<std::u16string>{u"Please enter an alias name.", u"Please enter a valid IP address."}));
  ASSERT_EQ(Prop().CopyAliases().size(), 1u);
  // Remove needs a selection and deletes without asking.
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[kNamesPage]);
    EXPECT_FALSE(ControlEnabled(page, kRemoveAlias));
    ASSERT_TRUE(user::ClickListItem(page, static_cast<int>(kAliasList), 0));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kRemoveAlias)));
    EXPECT_EQ(Rows(page, kAliasList), 0);
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_TRUE(Prop().CopyAliases().empty());
}

TEST_F(EgdPagesTest, FullListsRefuseAdditionsWithoutADialog) {
  ASSERT_TRUE(Prop().SetAliases(std::vector<CEgdAlias>(kMaxAliases, {CString(u"A"), CString(u"10.0.0.1")})));
  Consumers full;
  for (std::size_t i = 0; i < kMaxExchanges; ++i) {
    full.push_back(std::make_unique<CEgdConsumerExchange>());
    full.back()->id = static_cast<std::int32_t>(i);
  }
  ASSERT_TRUE(Prop().SetConsumers(full));
  ScriptedMessageBoxes boxes;
  ScriptedDialogs none;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    ASSERT_TRUE(user::Click(Show(sheet, pages[kNamesPage]), static_cast<int>(kAddAlias)));
    ASSERT_TRUE(user::Click(Show(sheet, pages[kExchangesPage]), static_cast<int>(kAddExchange)));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(Texts(boxes),
            (std::vector<std::u16string>{u"The name resolution table is full: it holds at most 1024 aliases.",
                                         u"The exchange list is full: it holds at most 16383 exchanges."}));
}

TEST_F(EgdPagesTest, ApplyWhileTheDeviceIsInUseShows2011AndKeepsTheLists) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[kExchangesPage]);
    ScriptedDialogs dialog{[](CWnd& box) { FillAndOk(box, {{kProducerIdEdit, u"10.0.0.2"}}); }};
    ASSERT_TRUE(user::Click(page, static_cast<int>(kAddExchange)));
    EXPECT_EQ(Rows(page, kConsumerList), 1);
    device_->AddRef();  // a client's tags became active meanwhile
    ASSERT_TRUE(user::Click(sheet, IDOK));
    device_->Release();
  });
  EXPECT_EQ(
      Texts(boxes),
      (std::vector<std::u16string>{u"Items on this page may not be changed while the driver is processing tags."}));
  EXPECT_TRUE(Prop().CopyConsumers().empty());
}

}  // namespace
}  // namespace nx::ge::egd::pages
