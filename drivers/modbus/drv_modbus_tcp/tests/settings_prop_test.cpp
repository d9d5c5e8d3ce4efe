// The channel and device settings objects: binary records of every version, XML per model,
// the driver-global server settings and the description texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/modbus/drv_modbus_tcp/channel_prop.h"
#include "drivers/modbus/drv_modbus_tcp/device_prop.h"
#include "drivers/modbus/drv_modbus_tcp/global_settings.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::modbus_tcp {
namespace {

using tables::records::Write;

// A channel reduced to what the property objects need: somewhere to keep the channel's settings,
// plus the use count inherited from `CChannel`.
class TestChannel final : public CChannel {
 public:
  TestChannel() : CChannel(false, kChannelRecordVersion) {}
  CCustomProp* GetCustomProp() override { return m_prop.get(); }
  // Takes ownership: the object passed in is deleted with the channel or when another replaces it,
  // so it must come from `new` and must not be deleted by the caller.
  void SetCustomProp(CCustomProp* prop) override { m_prop.reset(prop); }

 private:
  std::unique_ptr<CCustomProp> m_prop;
};

// Supplies the model, the id and the parent channel. The strings are copied, so the returned
// pointers stay valid as long as the device. The channel is only borrowed and has to outlive it;
// null means the device has no parent.
class TestDevice final : public CDevice {
 public:
  TestDevice(const WCHAR* model, const WCHAR* id, CChannel* channel = nullptr)
      : CDevice(false, kDeviceRecordVersion), m_model(model), m_id(id), m_channel(channel) {}
  const WCHAR* GetModel() override { return m_model.c_str(); }
  const WCHAR* GetStringId() override { return m_id.c_str(); }
  CTableObj* GetParent() override { return m_channel; }

 private:
  std::u16string m_model;
  std::u16string m_id;
  CChannel* m_channel;
};

DWORD NoRegistry(const WCHAR*, DWORD defaultValue) { return defaultValue; }
// Stands for a registry in which one value is set to 1; any other name still gets the caller's
// default.
DWORD PvetSingleSet(const WCHAR* name, DWORD defaultValue) {
  return std::u16string_view(name) == u"UsepvetSingle" ? 1 : defaultValue;
}

// A record opens with two 16-bit words, a zero and then its version, which decides the fields that
// follow.
void WriteHeader(CMemFile& file, WORD version) {
  Write<WORD>(&file, 0);
  Write<WORD>(&file, version);
}

// Each flag takes one byte, in the order given, so the order of the list is the order in the
// record.
void WriteFlags(CMemFile& file, std::initializer_list<BYTE> flags) {
  for (BYTE flag : flags) Write<BYTE>(&file, flag);
}

// A record under another name isn't an error: `Load` returns 1, keeps the defaults and puts the
// position back to where it began, so the bytes can still be read as something else. An empty file
// is treated alike.
TEST(ModbusTcpChannelProp, RecordWithoutItsNameLeavesDefaultsAndPosition) {
  CMemFile file;
  WriteFileString(&file, u"other_Prop");
  Write<DWORD>(&file, 7);
  file.SeekToBegin();
  CModbusEthernetChannelProp prop(nullptr, nullptr);
  // The return value alone doesn't tell whether a record was found, because 1 is also the answer
  // when nothing was taken.
  EXPECT_EQ(prop.Load(&file), 1);
  EXPECT_EQ(file.GetPosition(), 0u);
  const ChannelSettings s = prop.Get();
  EXPECT_TRUE(s.useMultipleSockets);
  EXPECT_EQ(s.maxSocketsPerDevice, 1);

  CMemFile empty;
  EXPECT_EQ(prop.Load(&empty), 1);
  EXPECT_EQ(empty.GetPosition(), 0u);
}

TEST(ModbusTcpChannelProp, RecordsOfEveryVersionLoad) {
  struct Case {
    WORD version;
    BYTE multiple;
    DWORD legacy;
    std::int32_t max;
    DWORD wantLegacy;
    std::int32_t wantMax;
  };
  // Version 1 holds only the flag, version 2 adds the legacy time-out and version 4 the socket
  // count. Older records therefore keep a count of 1. From version 4, 25 is cut to 10, and 4
  // becomes 1 when multiple sockets are off.
  const Case cases[] = {
      {1, 1, 0, 0, 0, 1}, {2, 1, 30, 0, 30, 1}, {4, 1, 5, 25, 5, 10}, {4, 0, 5, 4, 5, 1}, {4, 1, 0, 3, 0, 3}};
  for (const Case& c : cases) {
    CMemFile file;
    // The name is matched without regard to case; the time-out test further down loads a channel
    // record that spells it differently.
    WriteFileString(&file, u"DRV_MODBUS_TCP_CHANNEL_PROP");
    WriteHeader(file, c.version);
    Write<BYTE>(&file, c.multiple);
    if (c.version >= 2) Write<DWORD>(&file, c.legacy);
    if (c.version >= 4) Write<std::int32_t>(&file, c.max);
    file.SeekToBegin();
    CModbusEthernetChannelProp prop(nullptr, nullptr);
    ASSERT_EQ(prop.Load(&file), 1);
    // Ending exactly at the end shows that the fields read match the record's version. One field
    // too many or too few would throw off whatever follows in a longer file.
    EXPECT_EQ(file.GetPosition(), file.GetLength()) << c.version;
    int max = 0;
    // The flag is the return value and the socket count comes back through the reference.
    EXPECT_EQ(prop.IsMultipleSockets(max), c.multiple != 0);
    EXPECT_EQ(max, c.wantMax) << c.version;
    EXPECT_EQ(prop.GetLegacyTimeout(), c.wantLegacy);
    // The object reports the current version whatever version it loaded, since that is the layout
    // it saves.
    EXPECT_EQ(prop.GetVersion(), CModbusEthernetChannelProp::kVersion);
  }
}

TEST(ModbusTcpChannelProp, SavedRecordLoadsBackAndUsageIsRefusedWhileInUse) {
  TestChannel channel;
  CModbusEthernetChannelProp prop(&channel, nullptr);
  // The count of 4 differs from the default of 1, so a save or load that lost the field would
  // show.
  EXPECT_TRUE(prop.SetSocketUsage(true, 4));
  CMemFile file;
  prop.Save(&file);
  file.SeekToBegin();
  CModbusEthernetChannelProp loaded(nullptr, nullptr);
  loaded.Load(&file);
  EXPECT_EQ(loaded.Get().maxSocketsPerDevice, 4);

  // A reference on the channel marks it as in use, and from then on a change of socket usage is
  // refused and the old setting stays. The matching `Release` below restores the count before the
  // channel is destroyed.
  channel.AddRef();
  EXPECT_FALSE(prop.SetSocketUsage(false, 1));
  EXPECT_TRUE(prop.Get().useMultipleSockets);
  channel.Release();
}

// A version 9 record with every setting away from its default.
std::vector<BYTE> FullRecord() {
  CMemFile file;
  WriteHeader(file, 9);
  // The sizes lie within the clamping limits and the coil sizes are multiples of 8. Otherwise the
  // values would be adjusted and the record couldn't be saved back byte for byte.
  for (DWORD size : {64u, 16u, 100u, 20u}) Write<DWORD>(&file, size);  // output, input, holding, internal
  WriteFlags(file, {0, 0, 0, 1});                                      // zero-based, word low, mask, Modicon
  Write<DWORD>(&file, 2);                                              // privileges
  Write<DWORD>(&file, 0);                                              // UDP
  WriteFlags(file, {0, 0, 0, 0});                                      // byte order, 06, zero bits, dword low
  Write<DWORD>(&file, 45);                                             // time-out
  Write<BYTE>(&file, 0);                                               // 05
  Write<DWORD>(&file, 0);                                              // deactivate
  Write<DWORD>(&file, 1);                                              // block strings
  Write<BYTE>(&file, 1);                                               // bad until write
  Write<DWORD>(&file, 1502);                                           // port
  WriteFileString(&file, u"plant.txt");
  Write<DWORD>(&file, 0);
  return file.Detach();
}

// Checks chosen fields by value and then the whole record by its bytes, so a field that is written
// in the wrong place fails even if no expectation names it.
TEST(ModbusTcpDeviceProp, VersionNineRecordLoadsAndSavesTheSameBytes) {
  TestDevice device(u"Modbus", u"<10.0.0.1>.1");
  CModbusEthernetDeviceProp prop(&device, nullptr, NoRegistry);
  const std::vector<BYTE> record = FullRecord();
  CMemFile file;
  file.Write(record.data(), static_cast<UINT>(record.size()));
  file.SeekToBegin();
  ASSERT_EQ(prop.Load(&file), 1);
  const DeviceSettings s = prop.Get();
  EXPECT_EQ(s.outputCoilBlock, 64u);
  EXPECT_EQ(s.holdingBlock, 100u);
  EXPECT_TRUE(s.modiconBits);
  EXPECT_FALSE(s.tcp);
  EXPECT_FALSE(s.function06);
  EXPECT_EQ(prop.GetCommTimeout(), 45u);
  EXPECT_TRUE(s.blockStrings);
  EXPECT_TRUE(s.badUntilWrite);
  EXPECT_EQ(s.port, 1502u);
  EXPECT_EQ(s.importFile, u"plant.txt");

  CMemFile saved;
  prop.Save(&saved);
  // Holds only while version 9 is the layout that `Save` writes; a new field in the record changes
  // the expected bytes.
  EXPECT_EQ(saved.Detach(), record);
}

TEST(ModbusTcpDeviceProp, VersionThreeRecordTakesFunction06FromTheRegistry) {
  // The record is the same in both rounds and only the registry lookup differs, so a difference in
  // the result can only come from there.
  for (const auto registry : {NoRegistry, PvetSingleSet}) {
    CMemFile file;
    WriteHeader(file, 3);
    for (DWORD size : {32u, 32u, 32u, 32u}) Write<DWORD>(&file, size);
    // In order: zero-based addressing, first word low, mask writes and Modicon bit order. The
    // privileges, the port, the import file and one more number follow.
    WriteFlags(file, {1, 1, 1, 0});
    Write<DWORD>(&file, 0);
    Write<DWORD>(&file, 503);
    WriteFileString(&file, u"*.txt");
    Write<DWORD>(&file, 1);
    file.SeekToBegin();
    TestDevice device(u"Modbus", u"<10.0.0.1>.1");
    CModbusEthernetDeviceProp prop(&device, nullptr, registry);
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(file.GetPosition(), file.GetLength());
    const DeviceSettings s = prop.Get();
    // Version 3 stores neither the protocol nor the byte order, so both keep their defaults.
    EXPECT_TRUE(s.tcp);
    EXPECT_TRUE(s.modbusByteOrder);
    // Function 06 has no field in this record either. It is off when the registry has no value and
    // on when UsepvetSingle is 1.
    EXPECT_EQ(s.function06, registry == PvetSingleSet);
    EXPECT_EQ(s.port, 503u);
  }
}

// A version 4 device record has no time-out of its own, so the device takes the 25 seconds its
// channel read from an older record. Once the device has been saved, the value is part of its own
// record.
TEST(ModbusTcpDeviceProp, VersionFourRecordInheritsTheChannelsLegacyTimeoutOnce) {
  CMemFile channelFile;
  WriteFileString(&channelFile, u"drv_modbus_tcp_Channel_Prop");
  // Version 2 is the earliest channel record with a time-out field.
  WriteHeader(channelFile, 2);
  Write<BYTE>(&channelFile, 1);
  Write<DWORD>(&channelFile, 25);
  channelFile.SeekToBegin();
  TestChannel channel;
  auto* channelProp = new CModbusEthernetChannelProp(&channel, nullptr);
  channelProp->Load(&channelFile);
  // The channel owns the property from here on. It has to be attached before the device record is
  // loaded, or the device has no channel time-out to find.
  channel.SetCustomProp(channelProp);

  CMemFile file;
  WriteHeader(file, 4);
  for (DWORD size : {32u, 32u, 32u, 32u}) Write<DWORD>(&file, size);
  WriteFlags(file, {1, 1, 1, 0});
  Write<DWORD>(&file, 0);
  // A 1 in the protocol field means TCP and a 0 means UDP.
  Write<DWORD>(&file, 1);
  // Version 4 puts these four flags between the protocol and the port: byte order, function 06,
  // zero-based bits and first double word low. The next number is already the port, with no
  // time-out before it.
  WriteFlags(file, {1, 1, 1, 1});
  Write<DWORD>(&file, 502);
  WriteFileString(&file, u"*.txt");
  Write<DWORD>(&file, 1);
  file.SeekToBegin();
  TestDevice device(u"Modbus", u"<127.0.0.1>.5", &channel);
  CModbusEthernetDeviceProp prop(&device, nullptr, NoRegistry);
  ASSERT_EQ(prop.Load(&file), 1);
  EXPECT_EQ(prop.GetCommTimeout(), 25u);
  // The times are in milliseconds and the limit itself counts as elapsed: 26000 - 1000 is exactly
  // 25 seconds, while 25999 is one millisecond short.
  EXPECT_TRUE(prop.CommTimeoutElapsed(1000, 26000));
  EXPECT_FALSE(prop.CommTimeoutElapsed(1000, 25999));
  // The tick count wraps at 32 bits. From 0xFFFFF000 it takes 4096 ms to reach zero and 25000 more
  // to the second time, so 29096 ms have passed; comparing the two times directly would see the
  // clock run backwards.
  EXPECT_TRUE(prop.CommTimeoutElapsed(0xFFFFF000u, 25000)) << "across the tick's wrap";

  CMemFile saved;
  prop.Save(&saved);
  saved.SeekToBegin();
  CModbusEthernetDeviceProp loaded(&device, nullptr, NoRegistry);
  loaded.Load(&saved);
  EXPECT_EQ(loaded.GetCommTimeout(), 25u) << "saved as the device's own";

  // A user's edit of an inherited time-out is the device's own from then on.
  file.SeekToBegin();
  CModbusEthernetDeviceProp edited(&device, nullptr, NoRegistry);
  ASSERT_EQ(edited.Load(&file), 1);
  DeviceSettings settings = edited.Get();
  // `Get` returns the inherited 25, not the setting's own default, so an editor that shows the
  // settings and sets them again works with the value in force.
  EXPECT_EQ(settings.communicationsTimeoutS, 25u) << "shown inherited";
  // After this edit the channel's 25 must no longer win, neither when the device is saved nor when
  // the record is loaded again.
  settings.communicationsTimeoutS = 40;
  ASSERT_TRUE(edited.Set(settings));
  CMemFile savedEdit;
  edited.Save(&savedEdit);
  savedEdit.SeekToBegin();
  CModbusEthernetDeviceProp reloaded(&device, nullptr, NoRegistry);
  reloaded.Load(&savedEdit);
  EXPECT_EQ(reloaded.GetCommTimeout(), 40u);
}

// `Set` isn't all or nothing. On a device in use it applies the port, the import file and `flags`,
// refuses the rest, and returns false because something was refused.
TEST(ModbusTcpDeviceProp, WhileTheDeviceIsInUseOnlyThePortAndImportSettingsChange) {
  TestDevice device(u"Modbus", u"<10.0.0.1>.1");
  CModbusEthernetDeviceProp prop(&device, nullptr, NoRegistry);
  // The reference is what marks the device as in use; without it the same call would accept every
  // change.
  device.AddRef();
  DeviceSettings s = prop.Get();
  s.port = 1502;
  s.importFile = u"plant.txt";
  s.flags = 0;
  s.holdingBlock = 10;
  s.tcp = false;
  EXPECT_FALSE(prop.Set(s)) << "the block size and protocol are refused";
  const DeviceSettings now = prop.Get();
  EXPECT_EQ(now.port, 1502u);
  EXPECT_EQ(now.importFile, u"plant.txt");
  EXPECT_EQ(now.flags, 0u);
  EXPECT_EQ(now.holdingBlock, kDefaultBlock);
  EXPECT_TRUE(now.tcp);
  // The object counts as modified although `Set` returned false, because the accepted part still
  // has to be saved.
  EXPECT_TRUE(prop.IsModified());
  device.Release();
}

// Gives the tests a way to see the XML an object writes and to feed it XML written by hand, in
// both cases under one Root element.
class ModbusTcpPropXmlTest : public ::testing::Test {
 protected:
  // `save` receives the open file and the root element and returns whether it succeeded. The
  // result is the text of the finished file, which stays on disk so a test can open it again.
  template <typename Save>
  std::string SaveText(Save save) {
    const auto path = dir_.Wide("out.xml");
    {
      // The inner scope destroys the XML file object before the text is read, so reading doesn't
      // compete with a file that is still open for writing.
      CXmlFile xml;
      EXPECT_TRUE(xml.Open(path.c_str(), IXmlFile::modeWrite, nullptr));
      void* root = xml.WriteElement(nullptr, nullptr, u"Root", false, u"");
      EXPECT_TRUE(save(xml, root));
    }
    return dir_.ReadAll("out.xml");
  }
  // `body` is placed inside a Root element, so it may hold several elements side by side or be
  // empty. `load` gets that root, as it would with a real file.
  template <typename Load>
  void LoadText(const char16_t* body, Load load) {
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment((std::u16string(u"<Root>") + body + u"</Root>").c_str()));
    load(xml, xml.GetElement(nullptr, nullptr, u"Root", false));
  }

  TempFolder dir_;
};

// This model's fixed settings are left out when saving and overruled when loading: the XML asks
// for first word low and a swapped byte order, and neither takes effect.
TEST_F(ModbusTcpPropXmlTest, RoxarOmitsAndFixesItsWordOrder) {
  TestDevice device(u"Roxar RFM", u"<10.0.0.1>.1");
  CModbusEthernetDeviceProp prop(&device, nullptr, NoRegistry);
  const std::string text = SaveText([&](CXmlFile& xml, void* root) { return prop.Save(&xml, root, nullptr); });
  EXPECT_EQ(text.find("FirstWordLow32BitDataTypes"), std::string::npos) << text;
  EXPECT_EQ(text.find("DefaultModbusByteOrder"), std::string::npos);
  EXPECT_EQ(text.find("ZeroBasedAddressing"), std::string::npos);
  EXPECT_EQ(text.find("<Protocol>"), std::string::npos);
  LoadText(
      u"<Settings><FirstWordLow32BitDataTypes>true</FirstWordLow32BitDataTypes>"
      u"<DefaultModbusByteOrder>false</DefaultModbusByteOrder></Settings>",
      [&](CXmlFile& xml, void* root) { ASSERT_TRUE(prop.Load(&xml, root, nullptr)); });
  EXPECT_FALSE(prop.Get().firstWordLow);
  EXPECT_TRUE(prop.Get().modbusByteOrder);
}

TEST_F(ModbusTcpPropXmlTest, ModbusDeviceRoundTripsAndMissingElementsTakeDefaults) {
  TestDevice device(u"Modbus", u"<10.0.0.1>.1");
  CModbusEthernetDeviceProp prop(&device, nullptr, NoRegistry);
  DeviceSettings s = prop.Get();
  // The values differ from the defaults, so a setting lost between saving and loading shows up in
  // the comparison of the two objects.
  s.tcp = false;
  s.port = 1502;
  s.inputCoilBlock = 64;
  s.blockStrings = true;
  s.communicationsTimeoutS = 9;
  s.deactivateOnIllegalAddress = false;
  ASSERT_TRUE(prop.Set(s));
  const std::string text = SaveText([&](CXmlFile& xml, void* root) { return prop.Save(&xml, root, nullptr); });
  EXPECT_NE(text.find("<Protocol>UDP</Protocol>"), std::string::npos) << text;

  CModbusEthernetDeviceProp loaded(&device, nullptr, NoRegistry);
  CXmlFile xml;
  // Reads the file that `SaveText` left in the test's temporary folder.
  ASSERT_TRUE(xml.Open(dir_.Wide("out.xml").c_str(), IXmlFile::modeRead, nullptr));
  ASSERT_TRUE(loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Root", false), nullptr));
  EXPECT_EQ(loaded.Get(), prop.Get());

  // `loaded` still holds UDP and port 1502 at this point. A load replaces the settings and doesn't
  // merge into them, so the absent elements go back to their defaults, and the given 33 is rounded
  // down to 32.
  LoadText(u"<BlockSizes><Output>33</Output></BlockSizes>",
           [&](CXmlFile& file, void* root) { ASSERT_TRUE(loaded.Load(&file, root, nullptr)); });
  const DeviceSettings back = loaded.Get();
  EXPECT_EQ(back.outputCoilBlock, 32u);
  EXPECT_TRUE(back.tcp);
  EXPECT_EQ(back.port, 502u);
  EXPECT_TRUE(back.maskWrites);
  EXPECT_TRUE(back.deactivateOnIllegalAddress);
}

TEST_F(ModbusTcpPropXmlTest, ChannelAndGlobalSettings) {
  TestChannel channel;
  CModbusEthernetChannelProp prop(&channel, nullptr);
  prop.SetSocketUsage(true, 3);
  const std::string text = SaveText([&](CXmlFile& xml, void* root) { return prop.Save(&xml, root, nullptr); });
  EXPECT_NE(text.find("<MaxSocketsPerDevice>3</MaxSocketsPerDevice>"), std::string::npos) << text;
  // The stored count of 5 doesn't survive, because switching multiple sockets off forces it to 1.
  LoadText(u"<UseMultipleSockets>false</UseMultipleSockets><MaxSocketsPerDevice>5</MaxSocketsPerDevice>",
           [&](CXmlFile& xml, void* root) { ASSERT_TRUE(prop.Load(&xml, root, nullptr)); });
  EXPECT_FALSE(prop.Get().useMultipleSockets);
  EXPECT_EQ(prop.Get().maxSocketsPerDevice, 1);

  struct Case {
    const char16_t* body;
    ServerProtocol protocol;
    DWORD port;
  };
  // The protocol name is accepted in either case, and each missing element takes its default: TCP
  // for the protocol and 502 for the port.
  const Case cases[] = {{u"<GlobalUnsolicitedProtocol>udp</GlobalUnsolicitedProtocol>", ServerProtocol::Udp, 502},
                        {u"<GlobalUnsolicitedProtocol>TCP</GlobalUnsolicitedProtocol>"
                         u"<GlobalUnsolicitedPort>1502</GlobalUnsolicitedPort>",
                         ServerProtocol::Tcp, 1502},
                        {u"", ServerProtocol::Tcp, 502}};
  for (const Case& c : cases) {
    GlobalSettings globals;
    // Starting from UDP makes the empty case meaningful: TCP afterwards can only come from the
    // load.
    globals.SetProtocol(ServerProtocol::Udp);
    LoadText(c.body, [&](CXmlFile& xml, void* root) { globals.Load(&xml, root, nullptr); });
    EXPECT_EQ(globals.Get().protocol, c.protocol);
    EXPECT_EQ(globals.Get().port, c.port);
  }
}

TEST(ModbusTcpGlobalSettings, SettersMarkChangesAndBinaryRoundTrips) {
  GlobalSettings globals;
  // Setting the value already in place returns false and leaves the object unchanged, so only real
  // differences mark the settings for saving.
  EXPECT_FALSE(globals.SetPort(502));
  EXPECT_FALSE(globals.IsChanged());
  EXPECT_TRUE(globals.SetProtocol(ServerProtocol::Udp));
  EXPECT_TRUE(globals.SetPort(1502));
  EXPECT_TRUE(globals.IsChanged());
  CMemFile file;
  globals.Save(&file);
  // The record is just the protocol and the port, four bytes each, with neither a name nor a
  // version in front.
  EXPECT_EQ(file.GetLength(), 8u);
  file.SeekToBegin();
  GlobalSettings loaded;
  loaded.Load(&file);
  EXPECT_EQ(loaded.Get().protocol, ServerProtocol::Udp);
  EXPECT_EQ(loaded.Get().port, 1502u);
}

TEST(ModbusTcpSettingsText, DescribesChannelAndDevice) {
  TestChannel channel;
  CModbusEthernetChannelProp channelProp(&channel, nullptr);
  CString channelText;
  channelProp.GetSettingsText(channelText);
  // Comparing the whole text also fixes the blank lines and the order. The port and protocol of
  // the driver-wide server follow the channel's own line.
  EXPECT_EQ(
      std::u16string(static_cast<const WCHAR*>(channelText)),
      u"\r\nUse up to 1 socket(s) for each device on this channel\r\n\r\nPort Number: 502\r\nIP Protocol: TCP/IP\r\n");

  struct Case {
    const WCHAR* model;
    const WCHAR* id;
    bool privileges;
    bool slave;
  };
  // The privileges line belongs to the Mailbox model, and the line about startup quality to a
  // Modbus device whose id holds the loopback address.
  const Case cases[] = {{u"Modbus", u"<10.0.0.1>.1", false, false},
                        {u"Mailbox", u"<10.0.0.1>.1", true, false},
                        {u"Modbus", u"<127.0.0.1>.4", false, true}};
  for (const Case& c : cases) {
    TestDevice device(c.model, c.id);
    CModbusEthernetDeviceProp prop(&device, nullptr, NoRegistry);
    CString text;
    prop.GetSettingsText(text);
    const std::u16string all(static_cast<const WCHAR*>(text));
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(all.rfind(u"\r\nPort Number: 502\r\nIP Protocol: TCP/IP\r\n\r\nData Access Options:\r\n"
                        u"Using zero based addressing\r\n",
                        0),
              0u);
    // Comparing presence with the flag checks both directions: the line has to appear where it
    // applies and be absent elsewhere.
    EXPECT_EQ(all.find(u"Mailbox Privileges: Read Only\r\n") != std::u16string::npos, c.privileges);
    EXPECT_EQ(all.find(u"OPC item qualities: Good on startup") != std::u16string::npos, c.slave);
    EXPECT_NE(all.find(u"Holding Register Block Size: 32\r\n"), std::u16string::npos);
    EXPECT_NE(all.find(u"\r\nDeactivate tags on illegal address exception\r\n"), std::u16string::npos);
  }
}

}  // namespace
}  // namespace nx::modbus_tcp
