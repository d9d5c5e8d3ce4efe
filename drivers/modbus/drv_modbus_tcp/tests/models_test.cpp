/*
 * The tests cover model lookup by name, the device kind that follows from a model and a parsed ID,
 * and the address hints that AddModelHints puts into a CModelInfo. The last test ties the hints to
 * the address parser by feeding the start of each one to CheckAddress, so a change to a model's
 * address areas has to keep both in step.
 */
#include "drivers/modbus/drv_modbus_tcp/models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/contract/model_info.h"
#include "drivers/modbus/drv_modbus_tcp/addresses.h"
#include "drivers/modbus/drv_modbus_tcp/model_hints.h"

namespace nx::modbus_tcp {
namespace {

TEST(ModbusTcpModels, IndexByNameInAnyCase) {
  EXPECT_EQ(ModelIndex(u"Modbus"), 0);
  EXPECT_EQ(ModelIndex(u"MAILBOX"), 1);
  EXPECT_EQ(ModelIndex(u"instromet"), 2);
  EXPECT_EQ(ModelIndex(u"roxar rfm"), 3);
  EXPECT_EQ(ModelIndex(u"Fluenta FGM"), 4);
  // The whole name must match; the beginning of "Fluenta FGM" is not enough, and an unknown or
  // empty name gives -1.
  EXPECT_EQ(ModelIndex(u"Fluenta"), -1);
  EXPECT_EQ(ModelIndex(u""), -1);
}

TEST(ModbusTcpModels, KindFollowsModelAndId) {
  const LocalHost local{.address = u"10.1.2.3", .name = u"host"};
  // Dereferenced unchecked, so both texts must stay valid IDs.
  const auto localId = *ParseDeviceId(u"127.0.0.1.5");
  const auto remoteId = *ParseDeviceId(u"10.9.9.9.5");
  // Loopback makes a local slave of a Modbus device only: an Instromet device at the same address
  // stays Remote, and a Mailbox is a Mailbox wherever its ID points.
  EXPECT_EQ(KindOfDevice(Model::Modbus, localId, local), DeviceKind::LocalSlave);
  EXPECT_EQ(KindOfDevice(Model::Mailbox, localId, local), DeviceKind::Mailbox);
  EXPECT_EQ(KindOfDevice(Model::Instromet, localId, local), DeviceKind::Remote);
  EXPECT_EQ(KindOfDevice(Model::Modbus, remoteId, local), DeviceKind::Remote);
  EXPECT_EQ(KindOfDevice(Model::Mailbox, remoteId, local), DeviceKind::Mailbox);
}

}  // namespace
}  // namespace nx::modbus_tcp

namespace nx::modbus_tcp {
namespace {

// Returns the hint texts in the order they were added. They are copied into strings because info,
// which supplies them, ends with this function.
std::vector<std::u16string> HintTexts(Model model) {
  CModelInfo info;
  AddModelHints(model, info);
  std::vector<std::u16string> texts;
  for (UINT i = 0; i < info.GetNumHints(); ++i) texts.emplace_back(info.GetHint(i).GetText());
  return texts;
}

bool Has(const std::vector<std::u16string>& texts, std::u16string_view text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(ModbusTcpModelHints, EachModelOffersItsAreasAndThePortTag) {
  const std::vector<std::u16string> modbus = HintTexts(Model::Modbus);
  ASSERT_FALSE(modbus.empty());
  EXPECT_EQ(modbus.front(), u"000001-065536 Boolean");
  for (const char16_t* text : {u"100001#01-165536#01...100001#16-165536#16 Word", u"300001-365535 Float",
                               u"400001.0-465536.0...400001.15-465536.15 Boolean", u"400001-465533 Double",
                               u"400001.2H-465536.2H...400001.240H-465536.240H String"}) {
    EXPECT_TRUE(Has(modbus, text)) << std::string(text, text + std::char_traits<char16_t>::length(text));
  }
  const std::vector<std::u16string> mailbox = HintTexts(Model::Mailbox);
  EXPECT_TRUE(Has(mailbox, u"400001-465536 Word"));
  // Checked over the whole list, so a hint added for another area, or for strings or doubles,
  // fails here even if its text is not listed above.
  for (const std::u16string& text : mailbox) {
    EXPECT_TRUE(text.starts_with(u"4") || text.starts_with(u"PORT")) << "holding registers only";
    EXPECT_EQ(text.find(u"String"), std::u16string::npos);
    EXPECT_EQ(text.find(u"Double"), std::u16string::npos);
  }
  EXPECT_TRUE(Has(HintTexts(Model::Instromet), u"400200-400399 DWord"));
  EXPECT_TRUE(Has(HintTexts(Model::RoxarRfm), u"409000-409999 Float"));
  EXPECT_TRUE(Has(HintTexts(Model::FluentaFgm), u"433000-433999 Double"));
  for (int index = 0; index < kModelCount; ++index) {
    CModelInfo info;
    AddModelHints(static_cast<Model>(index), info);
    // The count is unsigned: with fewer than four hints the subtraction below would wrap round to
    // a huge index.
    ASSERT_GE(info.GetNumHints(), 4u);
    // The port tag's hints are the last four, starting with Word and ending with Long. With 10
    // hints, port is 6 and the Long hint is number 9.
    const UINT port = info.GetNumHints() - 4;
    EXPECT_EQ(std::u16string(info.GetHint(port).GetText()), u"PORT Word");
    EXPECT_EQ(std::u16string(info.GetHint(port + 3).GetText()), u"PORT Long");
    EXPECT_TRUE(info.GetHint(port).IsReadWrite());
  }
}

// The first address of every hint is a valid address of its type on a device of the model.
TEST(ModbusTcpModelHints, EveryHintStartsAtAValidAddress) {
  for (int index = 0; index < kModelCount; ++index) {
    const auto model = static_cast<Model>(index);
    // The device has to suit the model before its addresses are checked: a Mailbox gets its own
    // kind, the other models count as Remote, and the settings follow the model's rules.
    DeviceContext device;
    device.model = model;
    device.kind = model == Model::Mailbox ? DeviceKind::Mailbox : DeviceKind::Remote;
    device.settings.ApplyModelRules(model);
    CModelInfo info;
    AddModelHints(model, info);
    for (UINT i = 0; i < info.GetNumHints(); ++i) {
      const std::u16string text(info.GetHint(i).GetText());
      // Cuts at the first dash or space: "400001.2H-465536.2H...400001.240H-465536.240H String"
      // gives 400001.2H, and "PORT Word", which has no range, gives PORT.
      const std::u16string first = text.substr(0, text.find_first_of(u"- "));
      int dataType = info.GetHint(i).GetDataType();
      int access = -1;
      // Code 0 means the address was accepted with the hint's own data type.
      EXPECT_EQ(CheckAddress(CString(first.c_str()), device, dataType, access).code, 0)
          << index << ": " << std::string(text.begin(), text.end());
    }
  }
}

}  // namespace
}  // namespace nx::modbus_tcp
