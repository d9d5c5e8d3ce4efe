// Device IDs on a channel: the driver's judgement of the ID and its explanation, and each
// model's limit on the devices of one channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "platform/ui/message_box.h"
#include "server/model/channel_runtime/channel_runtime_texts.h"
#include "server/model/channel_runtime/tests/channel_runtime_test_support.h"
#include "server/model/devices/device_table.h"
#include "server/model/devices/device_table_texts.h"

namespace nx::model::records_test {
namespace {

// A maxDevices of 0 stands for no limit, which ModelWithoutMaximumTakesAnyNumber relies on. The ID
// bounds are the two numbers quoted in the out-of-range message.
CModelInfo IdModel(const WCHAR* name, int maxDevices, int minId, int maxId) {
  CModelInfo model = Model(name, maxDevices);
  model.SetMinID(minId);
  model.SetMaxID(maxId);
  return model;
}

// One model for each kind of limit: none, alone on the channel, at most four devices with a wide
// ID range, and at most four devices whose range 1 to 1 leaves them a single ID to share.
DriverSpec IdSpec(DWORD flags = 0) {
  DriverSpec spec;
  spec.flags = flags;
  spec.models = {IdModel(u"Any", 0, 0, 255), IdModel(u"Solo", 1, 0, 255), IdModel(u"Four", 4, 0, 255),
                 IdModel(u"Shared", 4, 1, 1)};
  return spec;
}

// The members are destroyed in reverse order, so the candidates and the channel go before the
// driver module they were made with.
class ChannelDeviceIds : public ::testing::Test {
 protected:
  explicit ChannelDeviceIds(DWORD flags = 0) : fixture(IdSpec(flags)) { channel.SetDriver(&fixture.Driver()); }

  // Puts the device straight into the table, without the checks under test, and so sets up what
  // the channel already holds.
  CDevice* Present(const WCHAR* name, const WCHAR* model) {
    CDevice* device = NewDevice(fixture.Driver(), name, model);
    channel.GetDeviceTable()->Add(device);
    return device;
  }
  // The candidate never enters the table, so the fixture owns it and the channel has to judge it
  // as a device that is not yet there.
  CDevice* Candidate(const WCHAR* model) {
    candidates.emplace_back(NewDevice(fixture.Driver(), u"New", model));
    return candidates.back().get();
  }
  // The one box shown, or empty.
  std::u16string Box() const {
    // Several boxes give a marker text that matches no expected message, so a check that reports
    // its refusal twice fails the comparison.
    const std::vector<ui::MessageBoxRequest> shown = boxes.Boxes();
    return shown.size() == 1 ? shown[0].text : std::u16string(shown.empty() ? u"" : u"<several boxes>");
  }

  TestServer server;
  ui::ScriptedMessageBoxes boxes;
  FixtureDriver fixture;
  RuntimeDriverCalls driver;
  CChannel channel;
  std::vector<std::unique_ptr<CDevice>> candidates;
};

TEST_F(ChannelDeviceIds, ModelAloneOnItsChannelRefusesAnyOtherDevice) {
  Present(u"First", u"Solo");
  EXPECT_EQ(channel.IsDeviceIDValid(Candidate(u"Solo"), u"Solo", 1, true), 0);
  EXPECT_EQ(Box(), MessageText(kMsgModelAloneOnChannel, u"Solo"));
}

// The newcomer's model "Any" has no limit of its own; the refusal comes from the limit of the
// model already present. The message names the newcomer's model first.
TEST_F(ChannelDeviceIds, ModelAloneOnItsChannelCannotJoinOrBeJoinedByAnotherModel) {
  CDevice* solo = Present(u"First", u"Solo");
  EXPECT_EQ(channel.IsDeviceIDValid(Candidate(u"Any"), u"Any", 1, true), 0);
  EXPECT_EQ(Box(), MessageText(kMsgModelsCannotShare, u"Any", u"Solo"));
  // The lone device itself keeps a valid ID.
  EXPECT_EQ(channel.IsDeviceIDValid(solo, u"Solo", 2, false), 1);
}

// With D1 to D4 present the limit of four is used up. A fifth device is refused, but D1 is already
// counted among the four and may still take the new ID 9.
TEST_F(ChannelDeviceIds, ModelOfFourRefusesAFifthNewDeviceButNotAChangedId) {
  CDevice* existing = Present(u"D1", u"Four");
  for (const WCHAR* name : {u"D2", u"D3", u"D4"}) Present(name, u"Four");
  EXPECT_EQ(channel.IsDeviceIDValid(Candidate(u"Four"), u"Four", 9, true), 0);
  CString channelName(channel.GetName());
  EXPECT_EQ(Box(), MessageText(kMsgTooManyDevices, static_cast<const WCHAR*>(channelName)));
  EXPECT_EQ(channel.IsDeviceIDValid(existing, u"Four", 9, true), 1);
}

TEST_F(ChannelDeviceIds, ModelWithoutMaximumTakesAnyNumber) {
  for (const WCHAR* name : {u"D1", u"D2", u"D3", u"D4", u"D5"}) Present(name, u"Any");
  EXPECT_EQ(channel.IsDeviceIDValid(Candidate(u"Any"), u"Any", 9, true), 1);
  EXPECT_EQ(Box(), u"");
}

// The refusal comes from the driver each time; only the explanation changes. The driver's own text
// has priority, then the model's range for a numeric ID, then a message without a range for an ID
// given as text.
TEST_F(ChannelDeviceIds, DriversRefusalIsExplainedByItsTextElseByTheModelsRange) {
  driver.acceptIds = false;
  driver.idError = u"Not an ID.";
  EXPECT_EQ(channel.IsDeviceIDValid(Candidate(u"Four"), u"Four", 300, true), 0);
  EXPECT_EQ(Box(), u"Not an ID.");
  // The driver gets the ID as text even when the caller passes a number: 300 arrives as "300".
  EXPECT_EQ(driver.checkedIds.back(), u"300");

  driver.idError.clear();
  // A new set of scripted boxes for each case starts with an empty list, so the count of one
  // covers this call alone.
  ui::ScriptedMessageBoxes numeric;
  EXPECT_EQ(channel.IsDeviceIDValid(Candidate(u"Four"), u"Four", 300, true), 0);
  ASSERT_EQ(numeric.Boxes().size(), 1u);
  CString range;
  range.Format(RecordTextFormat(kMsgDeviceIdOutOfRange), u"Four", 0, 255);
  EXPECT_EQ(numeric.Boxes()[0].text, std::u16string(static_cast<const WCHAR*>(range)));

  ui::ScriptedMessageBoxes text;
  // "X1" is not a number that could be held against 0 to 255, so the message names the model only.
  CString id(u"X1");
  EXPECT_EQ(channel.IsDeviceIDValid(Candidate(u"Four"), u"Four", id, true), 0);
  ASSERT_EQ(text.Boxes().size(), 1u);
  EXPECT_EQ(text.Boxes()[0].text, MessageText(kMsgDeviceIdInvalid, u"Four"));

  // With false as the last argument the ID is refused just the same, but without a box.
  ui::ScriptedMessageBoxes quiet;
  EXPECT_EQ(channel.IsDeviceIDValid(Candidate(u"Four"), u"Four", 300, false), 0);
  EXPECT_TRUE(quiet.Boxes().empty());
}

// Repeats the set-up with a driver that carries kDriverFlagEncapsulation, under which devices with
// the same ID are accepted on one channel.
class SharedIdDeviceIds : public ChannelDeviceIds {
 protected:
  SharedIdDeviceIds() : ChannelDeviceIds(kDriverFlagEncapsulation) {}
};

// All devices use ID 1, so the ID cannot tell them apart and the count decides. With three present
// the candidate would be the fourth and passes; with four present it would be the fifth and is
// refused. D1 keeps its ID because it is one of the four.
TEST_F(SharedIdDeviceIds, DevicesThatShareOneIdAreLimitedByTheirCount) {
  CDevice* existing = Present(u"D1", u"Shared");
  Present(u"D2", u"Shared");
  Present(u"D3", u"Shared");
  EXPECT_EQ(channel.IsDeviceIDValid(Candidate(u"Shared"), u"Shared", 1, false), 1);
  Present(u"D4", u"Shared");
  EXPECT_EQ(channel.IsDeviceIDValid(Candidate(u"Shared"), u"Shared", 1, true), 0);
  CString channelName(channel.GetName());
  EXPECT_EQ(Box(), MessageText(kMsgTooManyDevices, static_cast<const WCHAR*>(channelName)));
  EXPECT_EQ(channel.IsDeviceIDValid(existing, u"Shared", 1, false), 1);
}

}  // namespace
}  // namespace nx::model::records_test
