// The device record: defaults, setters that mirror their internal tag, the switches with
// their events and driver notice, the model, copies and the driver's custom properties.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"

namespace nx::model::records_test {
namespace {

// kDriverFlagDeviceProperties is not part of this set, so these devices have no custom properties.
// The copy test adds the flag itself.
constexpr DWORD kAllDeviceFlags = kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagAutoTagGeneration |
                                  kDriverFlagEncapsulation | kDriverFlagInterRequestDelay | kDriverFlagAutoDemotion;

// The maximum of 4 devices is what brings the device ID tag, which no flag controls. A maximum of
// 1 would make the two ID cases below stop at their null check.
DriverSpec DriverWithAllDeviceTags() {
  DriverSpec spec;
  spec.flags = kAllDeviceFlags;
  spec.models.push_back(Model(u"PLC", 4));
  return spec;
}

// Looks only in the group of the device given, so the tags of a copy have to be asked for on the
// copy.
CInternalTag* DeviceTag(CDevice& device, UINT nameId) { return FindInternalTag(device.GetInternalTagGroup(), nameId); }

class DeviceSettings : public ::testing::Test {
 protected:
  TestServer server;
};

TEST_F(DeviceSettings, NewDeviceHasTheDefaults) {
  DriverSpec spec;
  // A plain DriverSpec gives AUTODB_DELETE_ON_CREATE, as the duplicate action case further down
  // relies on. Choosing another value here shows that a new device takes this default from its
  // driver and not from a constant.
  spec.duplicateAction = AUTODB_DO_NOT_OVERWRITE;
  FixtureDriver driver(spec);
  CDevice device(&driver.Driver());
  EXPECT_TRUE(device.IsEnabled());
  EXPECT_FALSE(device.IsSimulated());
  EXPECT_FALSE(device.GetErrorState());
  // No model is chosen on its own; it stays empty until SetModel is called.
  EXPECT_EQ(std::u16string(device.GetModel()), u"");
  EXPECT_EQ(device.GetIntId(), 0);
  EXPECT_EQ(std::u16string(device.GetStringId()), u"");
  EXPECT_EQ(device.GetIdFormat(), -1);
  EXPECT_EQ(std::u16string(device.GetEncapsulationIP()), u"255.255.255.255");
  EXPECT_EQ(device.GetEncapsulationPort(), 2101);
  EXPECT_EQ(device.GetEncapsulationProtocol(), ETHERNET_PROTOCOL_TCPIP);
  EXPECT_EQ(device.GetDriverNum(), -1);
  EXPECT_EQ(device.GetAttempts(), 3);
  EXPECT_EQ(device.GetRequestTimeout(), 1000);
  EXPECT_EQ(device.GetConnectTimeout(), 3);
  EXPECT_EQ(device.GetInterRequestDelayMS(), 0);
  EXPECT_FALSE(device.GetAutoTagCreatePending());
  EXPECT_EQ(device.GetAutoTagCreateOnStart(), AUTODB_STARTUP_NEVER);
  EXPECT_EQ(device.GetAutoTagCreateAction(), AUTODB_DO_NOT_OVERWRITE);
  EXPECT_EQ(std::u16string(device.GetAutoTagCreateGroupName()), u"");
  EXPECT_EQ(device.GetAutoTagCreateAllowSubgroups(), 1);
  EXPECT_FALSE(device.GetAutoDemotionEnabled());
  EXPECT_EQ(device.GetAutoDemotionCount(), 3);
  EXPECT_EQ(device.GetAutoDemotionIntervalMS(), 10000);
  EXPECT_FALSE(device.GetAutoDemotionDiscardWrites());
  EXPECT_EQ(device.GetCustomProp(), nullptr);
  // Filling in the defaults, the driver's duplicate action among them, does not count as a change.
  EXPECT_FALSE(device.IsModified());
  EXPECT_EQ(device.GetType(), kRecordDevice);
  EXPECT_EQ(device.GetVersion(), 10);
  ASSERT_EQ(device.GetInternalGroups()->GetCount(), 1);
  // The internal tag group is the one entry of the list of internal groups, the same object
  // reached in two ways. It is kept apart from the tag group table, which starts empty.
  EXPECT_EQ(device.GetInternalGroups()->GetAt(0), device.GetInternalTagGroup());
  EXPECT_EQ(std::u16string(device.GetInternalTagGroup()->GetName()), Message(kGroupSystem));
  EXPECT_EQ(device.GetTagTable()->GetCount(), 0);
  EXPECT_EQ(device.GetTagGroupTable()->GetCount(), 0);
  EXPECT_EQ(device.GetClientTagTable()->GetCount(), 0);
}

// Every setter with a mirroring tag: an equal value changes nothing (not even a tag update),
// a new one is stored, shown by the tag and marks the device modified.
TEST_F(DeviceSettings, SettersMirrorTheirTagAndMarkModifiedOnlyOnChange) {
  // setCurrent passes the default again and setNew another value, both through the same setter.
  // tagText is how the tag must show the new value.
  struct Case {
    const char* name;
    UINT tagId;
    std::function<void(CDevice&)> setCurrent;
    std::function<void(CDevice&)> setNew;
    std::function<bool(CDevice&)> stored;
    std::u16string tagText;
  };
  // The numeric and the text ID share one tag, which shows whichever was set last: 17 in one case,
  // PLC-A in the other. For the enabled case the default is true, so the new value is false and
  // the tag goes to 0. If a default of the device changes, setCurrent has to follow, or it becomes
  // a real change and fails the first checks.
  const Case cases[] = {
      {"numeric ID", kTagDeviceId, [](CDevice& d) { d.SetId(0); }, [](CDevice& d) { d.SetId(17); },
       [](CDevice& d) { return d.GetIntId() == 17; }, u"17"},
      {"text ID", kTagDeviceId, [](CDevice& d) { d.SetId(u""); }, [](CDevice& d) { d.SetId(u"PLC-A"); },
       [](CDevice& d) { return std::u16string(d.GetStringId()) == u"PLC-A"; }, u"PLC-A"},
      {"encapsulation address", kTagEncapsulationIP, [](CDevice& d) { d.SetEncapsulationIP(u"255.255.255.255"); },
       [](CDevice& d) { d.SetEncapsulationIP(u"10.0.0.2"); },
       [](CDevice& d) { return std::u16string(d.GetEncapsulationIP()) == u"10.0.0.2"; }, u"10.0.0.2"},
      {"encapsulation port", kTagEncapsulationPort, [](CDevice& d) { d.SetEncapsulationPort(2101); },
       [](CDevice& d) { d.SetEncapsulationPort(502); }, [](CDevice& d) { return d.GetEncapsulationPort() == 502; },
       u"502"},
      {"encapsulation protocol", kTagEncapsulationProtocol,
       [](CDevice& d) { d.SetEncapsulationProtocol(ETHERNET_PROTOCOL_TCPIP); },
       [](CDevice& d) { d.SetEncapsulationProtocol(ETHERNET_PROTOCOL_UDP); },
       [](CDevice& d) { return d.GetEncapsulationProtocol() == ETHERNET_PROTOCOL_UDP; }, u"UDP"},
      {"attempts", kTagAttempts, [](CDevice& d) { d.SetAttempts(3); }, [](CDevice& d) { d.SetAttempts(5); },
       [](CDevice& d) { return d.GetAttempts() == 5; }, u"5"},
      {"request timeout", kTagRequestTimeout, [](CDevice& d) { d.SetRequestTimeout(1000); },
       [](CDevice& d) { d.SetRequestTimeout(2500); }, [](CDevice& d) { return d.GetRequestTimeout() == 2500; },
       u"2500"},
      {"connect timeout", kTagConnectTimeout, [](CDevice& d) { d.SetConnectTimeout(3); },
       [](CDevice& d) { d.SetConnectTimeout(9); }, [](CDevice& d) { return d.GetConnectTimeout() == 9; }, u"9"},
      {"inter-request delay", kTagInterRequestDelay, [](CDevice& d) { d.SetInterRequestDelayMS(0); },
       [](CDevice& d) { d.SetInterRequestDelayMS(250); }, [](CDevice& d) { return d.GetInterRequestDelayMS() == 250; },
       u"250"},
      {"auto-demotion", kTagAutoDemotionEnabled, [](CDevice& d) { d.SetAutoDemotionEnabled(false); },
       [](CDevice& d) { d.SetAutoDemotionEnabled(true); }, [](CDevice& d) { return d.GetAutoDemotionEnabled(); }, u"1"},
      {"demote after", kTagDemoteAfter, [](CDevice& d) { d.SetAutoDemotionCount(3); },
       [](CDevice& d) { d.SetAutoDemotionCount(8); }, [](CDevice& d) { return d.GetAutoDemotionCount() == 8; }, u"8"},
      {"demote for", kTagDemoteFor, [](CDevice& d) { d.SetAutoDemotionIntervalMS(10000); },
       [](CDevice& d) { d.SetAutoDemotionIntervalMS(500); },
       [](CDevice& d) { return d.GetAutoDemotionIntervalMS() == 500; }, u"500"},
      {"discard writes", kTagDiscardWrites, [](CDevice& d) { d.SetAutoDemotionDiscardWrites(false); },
       [](CDevice& d) { d.SetAutoDemotionDiscardWrites(true); },
       [](CDevice& d) { return d.GetAutoDemotionDiscardWrites(); }, u"1"},
      {"enabled", kTagEnabled, [](CDevice& d) { d.SetEnabled(true); }, [](CDevice& d) { d.SetEnabled(false); },
       [](CDevice& d) { return !d.IsEnabled(); }, u"0"},
      {"simulated", kTagSimulated, [](CDevice& d) { d.SetSimulated(false); }, [](CDevice& d) { d.SetSimulated(true); },
       [](CDevice& d) { return d.IsSimulated(); }, u"1"},
  };
  FixtureDriver driver(DriverWithAllDeviceTags());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new device for each case, so that setCurrent really meets the default and no earlier case
    // has set the modified mark.
    CDevice device(&driver.Driver());
    CInternalTag* tag = DeviceTag(device, c.tagId);
    ASSERT_NE(tag, nullptr);
    WatchingItem watcher;
    // The count below is still 0 after setCurrent, so registering the watcher must not send it an
    // update by itself.
    ASSERT_EQ(tag->AddClientItem(&watcher), 1);

    c.setCurrent(device);
    EXPECT_FALSE(device.IsModified());
    // The tag would show the same text either way. Only the watcher can tell that an equal value
    // was not pushed out again.
    EXPECT_EQ(watcher.updates, 0);

    c.setNew(device);
    EXPECT_TRUE(c.stored(device));
    EXPECT_TRUE(device.IsModified());
    // Exactly one update per change. A setter that refreshed its tag twice would store the right
    // value and still fail here.
    EXPECT_EQ(watcher.updates, 1);
    EXPECT_EQ(TextOf(tag->GetValue()), c.tagText);
    // The watcher is declared after the device and is destroyed before it. Without this call the
    // tag would be left holding a pointer to a dead object.
    tag->RemoveClientItem(&watcher);
  }
}

// The three settings belong to different features: timing, encapsulation and auto-demotion. With
// no tag to update, a setter must still store its value and mark the device modified, so it may
// not take the tag for granted.
TEST_F(DeviceSettings, SettingsWithoutTheirTagAreStoredAllTheSame) {
  FixtureDriver driver(DriverSpec{});
  CDevice device(&driver.Driver());
  device.SetAttempts(7);
  device.SetEncapsulationPort(600);
  device.SetAutoDemotionCount(9);
  EXPECT_EQ(device.GetAttempts(), 7);
  EXPECT_EQ(device.GetEncapsulationPort(), 600);
  EXPECT_EQ(device.GetAutoDemotionCount(), 9);
  EXPECT_TRUE(device.IsModified());
}

TEST_F(DeviceSettings, SettersWithoutATagMarkModifiedOnlyOnChange) {
  struct Case {
    const char* name;
    std::function<void(CDevice&)> setCurrent;
    std::function<void(CDevice&)> setNew;
  };
  // These settings have no tag, so only the modified mark is checked. The first value of the
  // duplicate action is the default of DriverSpec and not of the device, so a change there would
  // break this case.
  const Case cases[] = {
      {"ID format", [](CDevice& d) { d.SetIdFormat(-1); }, [](CDevice& d) { d.SetIdFormat(2); }},
      {"start-up mode", [](CDevice& d) { d.SetAutoTagCreateOnStart(AUTODB_STARTUP_NEVER); },
       [](CDevice& d) { d.SetAutoTagCreateOnStart(AUTODB_STARTUP_NEXT_ONLY); }},
      {"duplicate action", [](CDevice& d) { d.SetAutoTagCreateAction(AUTODB_DELETE_ON_CREATE); },
       [](CDevice& d) { d.SetAutoTagCreateAction(AUTODB_OVERWRITE); }},
      {"sub-groups", [](CDevice& d) { d.SetAutoTagCreateAllowSubgroups(1); },
       [](CDevice& d) { d.SetAutoTagCreateAllowSubgroups(0); }},
      {"group name", [](CDevice& d) { d.SetAutoTagCreateGroupName(u""); },
       [](CDevice& d) { d.SetAutoTagCreateGroupName(u"Generated"); }},
  };
  FixtureDriver driver(DriverSpec{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDevice device(&driver.Driver());
    c.setCurrent(device);
    EXPECT_FALSE(device.IsModified());
    c.setNew(device);
    EXPECT_TRUE(device.IsModified());
  }
}

TEST_F(DeviceSettings, PendingGenerationShowsInItsTagWithoutMarkingModified) {
  FixtureDriver driver(DriverWithAllDeviceTags());
  CDevice device(&driver.Driver());
  // A pending generation is a passing state and not a setting. The tag goes from 0 to 1 for
  // clients, but the device does not count as changed.
  device.SetAutoTagCreatePending(true);
  EXPECT_TRUE(device.GetAutoTagCreatePending());
  EXPECT_EQ(TextOf(DeviceTag(device, kTagGenerateTags)->GetValue()), u"1");
  EXPECT_FALSE(device.IsModified());
}

TEST_F(DeviceSettings, ModelComparesWithoutCaseAndMayNotChangeWhileReferenced) {
  FixtureDriver driver(DriverSpec{});
  CDevice device(&driver.Driver());
  device.SetModel(u"PLC-5");
  device.SetModified(false);

  // Differs only in case, so it counts as the same model: the old spelling PLC-5 stays and nothing
  // is marked.
  device.SetModel(u"plc-5");
  EXPECT_EQ(std::u16string(device.GetModel()), u"PLC-5");
  EXPECT_FALSE(device.IsModified());

  // The extra reference stands for a user of the device. While it is held, a different model is
  // refused by throwing an int, and the old one stays in place.
  device.AddRef();
  EXPECT_THROW(device.SetModel(u"SLC"), int);
  EXPECT_EQ(std::u16string(device.GetModel()), u"PLC-5");
  // The same model is accepted even now, so equality is checked before the references. An
  // exception here would fail the test.
  device.SetModel(u"PLC-5");
  // Pairs with AddRef above. The device lives on the stack, so the count has to return to where it
  // began, and the next SetModel succeeds only once the reference is gone.
  device.Release();

  device.SetModel(u"SLC");
  EXPECT_EQ(std::u16string(device.GetModel()), u"SLC");
  EXPECT_TRUE(device.IsModified());
}

TEST_F(DeviceSettings, SwitchingLogsAndTellsTheDriverOnlyOnChange) {
  FixtureDriver driver(DriverSpec{});
  // Both tests that look at enableCalls, this one and the one for the enabled tag, bind the driver
  // before they switch anything.
  driver.Bind();
  CChannel channel;
  channel.SetName(u"Channel1");
  TestDeviceTable devices(channel);
  auto* device = new CDevice(&driver.Driver());
  device->SetName(u"Device1");
  // Puts the device on the channel. The event texts need this for the full name Channel1.Device1,
  // and the driver is told the channel together with the device.
  devices.Add(device);
  server.ClearEvents();

  // A new device is enabled and not simulated, so both calls repeat the current state and must
  // cause neither an event nor a call to the driver.
  device->SetEnabled(true);
  device->SetSimulated(false);
  EXPECT_TRUE(server.eventLog.events.empty());
  EXPECT_TRUE(driver.enableCalls.empty());

  device->SetEnabled(false);
  ASSERT_EQ(driver.enableCalls.size(), 1u);
  EXPECT_EQ(driver.enableCalls[0].channel, &channel);
  EXPECT_EQ(driver.enableCalls[0].device, device);
  EXPECT_FALSE(driver.enableCalls[0].enabled);
  device->SetSimulated(true);
  // The setters log these texts in the order of the calls. A client's write to the enabled tag
  // logs kEvtDeviceEnabledByTag in place of the first.
  const std::vector<std::u16string> expected = {MessageText(kEvtDeviceEnabled, u"disabled", u"Channel1.Device1"),
                                                MessageText(kEvtDeviceSimulation, u"enabled", u"Channel1.Device1")};
  EXPECT_EQ(server.EventTexts(), expected);
  EXPECT_EQ(server.eventLog.events[0].type, 0);
}

TEST_F(DeviceSettings, DriverWithDeviceProperties) {
  DriverSpec spec;
  spec.flags = kDriverFlagDeviceProperties;
  FixtureDriver driver(spec);
  CDevice device(&driver.Driver());
  // The driver makes the object while the device is being constructed, and the device is its owner
  // from the start.
  ASSERT_EQ(driver.customPropsMade.size(), 1u);
  EXPECT_EQ(device.GetCustomProp(), driver.customPropsMade[0]);
  EXPECT_EQ(driver.customPropsMade[0]->GetOwner(), &device);

  // Replacing them neither deletes the old object nor marks the device modified.
  TestCustomProp replacement(nullptr, nullptr);
  CCustomProp* previous = device.GetCustomProp();
  device.SetCustomProp(&replacement);
  EXPECT_FALSE(device.IsModified());
  // The replacement is a local declared after the device and is destroyed first. The driver's
  // object goes back in so that the device does not end with a pointer to a dead one.
  device.SetCustomProp(previous);
}

TEST_F(DeviceSettings, DriverThatMakesNoDevicePropertiesFailsTheConstruction) {
  DriverSpec spec;
  spec.flags = kDriverFlagDeviceProperties;
  // The flag promises properties, but the driver returns none. The constructor treats this as an
  // error and throws an int, so no device exists without the properties its driver announced. A
  // null driver is refused in the same way.
  spec.makesCustomProps = false;
  FixtureDriver driver(spec);
  EXPECT_THROW(CDevice{&driver.Driver()}, int);
  EXPECT_THROW(CDevice{nullptr}, int);
}

TEST_F(DeviceSettings, CopyKeepsTheSettingsAndStartsFresh) {
  DriverSpec spec = DriverWithAllDeviceTags();
  // Adds custom properties to the full set of tags, so the copy is tested with both.
  spec.flags |= kDriverFlagDeviceProperties;
  FixtureDriver driver(spec);
  CDevice source(&driver.Driver());
  source.SetName(u"Device1");
  source.SetModel(u"PLC");
  // The settings from here on differ from the defaults, for example 6 attempts against 3 and port
  // 4001 against 2101. A member the copy forgot would show its default and fail.
  source.SetId(12);
  source.SetEncapsulationIP(u"10.0.0.7");
  source.SetEncapsulationPort(4001);
  source.SetEncapsulationProtocol(ETHERNET_PROTOCOL_UDP);
  source.SetAttempts(6);
  source.SetAutoDemotionEnabled(true);
  source.SetAutoDemotionIntervalMS(2000);
  source.SetAutoTagCreateGroupName(u"Generated");
  // This and the next three lines set state that belongs to the running source: error, disabled,
  // pending generation and driver number. The copy must not take it over.
  source.SetErrorState(true);
  source.SetEnabled(false);
  source.SetAutoTagCreatePending(true);
  source.SetDriverNum(4);
  auto* tag = new CTag(true);
  tag->SetName(u"Level");
  source.GetTagTable()->Add(tag);
  // Goes into the table for client tags, which the copy starts empty, while the tag Level in the
  // ordinary table is copied.
  source.GetClientTagTable()->Add(new CTag(false));

  CDevice copy(source, &driver.Driver());
  EXPECT_EQ(std::u16string(copy.GetName()), u"Device1");
  EXPECT_EQ(std::u16string(copy.GetModel()), u"PLC");
  EXPECT_EQ(copy.GetIntId(), 12);
  EXPECT_EQ(std::u16string(copy.GetEncapsulationIP()), u"10.0.0.7");
  EXPECT_EQ(copy.GetEncapsulationPort(), 4001);
  EXPECT_EQ(copy.GetEncapsulationProtocol(), ETHERNET_PROTOCOL_UDP);
  EXPECT_EQ(copy.GetAttempts(), 6);
  EXPECT_TRUE(copy.GetAutoDemotionEnabled());
  EXPECT_EQ(copy.GetAutoDemotionIntervalMS(), 2000);
  EXPECT_EQ(std::u16string(copy.GetAutoTagCreateGroupName()), u"Generated");
  EXPECT_FALSE(copy.GetErrorState());
  EXPECT_FALSE(copy.GetAutoTagCreatePending());
  EXPECT_EQ(copy.GetDriverNum(), -1);
  EXPECT_EQ(copy.GetClientTagTable()->GetCount(), 0);
  ASSERT_EQ(copy.GetTagTable()->GetCount(), 1);
  // A tag of the same name but another object, so the two devices do not share their tags.
  EXPECT_NE(copy.GetTagTable()->GetAt(0), tag);
  EXPECT_EQ(std::u16string(copy.GetTagTable()->GetAt(0)->GetName()), u"Level");

  // Its internal tags are its own and show its state and settings.
  ASSERT_NE(copy.GetInternalTagGroup(), nullptr);
  EXPECT_NE(copy.GetInternalTagGroup(), source.GetInternalTagGroup());
  EXPECT_EQ(TextOf(DeviceTag(copy, kTagError)->GetValue()), u"0");
  EXPECT_EQ(TextOf(DeviceTag(copy, kTagNoError)->GetValue()), u"1");
  // The source was disabled, yet the copy starts enabled. Its Enabled tag must show this and not
  // the state of the source.
  EXPECT_EQ(TextOf(DeviceTag(copy, kTagEnabled)->GetValue()), u"1");
  // Generation was pending in the source, where this tag shows 1. The copy's tag must agree with
  // its own cleared state.
  EXPECT_EQ(TextOf(DeviceTag(copy, kTagGenerateTags)->GetValue()), u"0");
  EXPECT_EQ(TextOf(DeviceTag(copy, kTagEncapsulationIP)->GetValue()), u"10.0.0.7");
  EXPECT_EQ(TextOf(DeviceTag(copy, kTagDeviceId)->GetValue()), u"12");

  // One object made for the source and one for the copy. The second is made from the first, so
  // custom settings carry over without both devices pointing to the same object.
  ASSERT_EQ(driver.customPropsMade.size(), 2u);
  EXPECT_EQ(copy.GetCustomProp(), driver.customPropsMade[1]);
  EXPECT_EQ(driver.customPropsMade[1]->copiedFrom, source.GetCustomProp());
}

}  // namespace
}  // namespace nx::model::records_test
