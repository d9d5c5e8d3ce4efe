// The rack's modules on their own: what each writes, reads back and decodes, on records placed
// from their addresses as the driver places them.
#include "drivers/twincat_optilogic/optidrv/rack/rack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drivers/protocols/opti/base_definition.h"
#include "drivers/twincat_optilogic/optidrv/addresses.h"
#include "drivers/twincat_optilogic/optidrv/rack/serial_port.h"
#include "drivers/twincat_optilogic/optidrv/tag_fields.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::optilogic {
namespace {

namespace opti = protocols::opti;
using Bytes = std::vector<std::uint8_t>;

class RackTest : public ::testing::Test {
 protected:
  void Define(std::vector<opti::ModuleEntry> slots, std::uint8_t panel = 0) {
    const opti::Bytes data = opti::BaseDefinitionData(
        {.baseType = 1, .major = 1, .minor = 0, .slots = std::move(slots), .panel = {.type = panel, .subtype = 1}});
    const opti::ReplySection section{.address = opti::kBaseAddress,
                                     .moduleType = 0,
                                     .command = opti::kReadBaseDefinition,
                                     .status = opti::kAck,
                                     .data = data};
    ASSERT_TRUE(rack_.ApplyBaseDefinition(std::span(&section, 1)));
  }
  CScanTag& Tag(const char16_t* address, int type = DATATYPE_DEFAULT) {
    auto record = std::make_unique<CScanTag>();
    int access = kAccessDriverChooses;
    OptiAddress parsed;
    EXPECT_EQ(CheckOptiAddress(address, type, access, parsed), kAddressValid);
    record->dataType = static_cast<DATATYPE>(type);
    PlaceOptiTag(*record, parsed, 0);
    records_.push_back(std::move(record));
    return *records_.back();
  }
  // The write's one section and its data; the module takes its ACK.
  Bytes Written(CScanTag& record, std::uint8_t expectedCommand) {
    record.flags.writeRequest = true;
    opti::RequestPayload payload;
    EXPECT_EQ(rack_.BuildWrite(record, payload), WriteBuilt::Section);
    const auto bytes = payload.Bytes();
    if (bytes.size() < opti::kRequestSectionHead) return {};
    EXPECT_EQ(bytes[2], expectedCommand);
    const opti::ReplySection ack{
        .address = bytes[0], .moduleType = bytes[1], .command = bytes[2], .status = opti::kAck, .data = {}};
    EXPECT_EQ(rack_.Dispatch(std::span(&ack, 1), &record), Dispatched::Taken);
    return Bytes(bytes.begin() + opti::kRequestSectionHead, bytes.end());
  }
  // A read's ACK of one section for the module at `address`.
  void Read(std::uint8_t address, std::uint8_t type, std::uint8_t command, const Bytes& data) {
    const opti::ReplySection ack{
        .address = address, .moduleType = type, .command = command, .status = opti::kAck, .data = data};
    ASSERT_EQ(rack_.Dispatch(std::span(&ack, 1), nullptr), Dispatched::Taken);
  }
  double Value(CScanTag& record) {
    rack_.ModuleOf(record)->Decode(record);
    return record.value.GetDouble();
  }

  OptiRack rack_;
  std::vector<std::unique_ptr<CScanTag>> records_;
};

TEST_F(RackTest, DiscreteModules) {
  Define({{.type = 5, .subtype = 1}, {.type = 9, .subtype = 1}, {.type = 2, .subtype = 1}, {.type = 3, .subtype = 1}});
  Read(0, 5, opti::kReadDiscrete, {0xFF});
  EXPECT_NE(Value(Tag(u"S0:DI3", DATATYPE_BOOLEAN)), 0) << "a 4-point module keeps its low bits";
  EXPECT_EQ(Value(Tag(u"S0:DI4", DATATYPE_BOOLEAN)), 0);
  Read(1, 9, opti::kReadDiscrete, {0x81});
  CScanTag& point = Tag(u"S1:DO3", DATATYPE_BOOLEAN);
  point.writeValue.SetBool(TRUE);
  EXPECT_EQ(Written(point, opti::kWriteDiscrete), (Bytes{0x89}));
  EXPECT_EQ(Value(Tag(u"S1:DO0", DATATYPE_BYTE)), 0x89) << "the ACK's echo";
  EXPECT_FALSE(rack_.ValidateTag(Tag(u"S2:DI2", DATATYPE_BYTE), false)) << "16 points have bytes 0-1";
  Read(3, 3, opti::kReadDiscrete, {0x12, 0x34, 0x56});
  EXPECT_EQ(Value(Tag(u"S3:DI2", DATATYPE_BYTE)), 0x12);
  EXPECT_EQ(Value(Tag(u"S3:DI1", DATATYPE_WORD)), 0x12);
  EXPECT_EQ(Value(Tag(u"S3:DI0", DATATYPE_DWORD)), 0x123456);
  const opti::ReplySection shortReply{
      .address = 3, .moduleType = 3, .command = opti::kReadDiscrete, .status = opti::kAck, .data = {}};
  EXPECT_EQ(rack_.Dispatch(std::span(&shortReply, 1), nullptr), Dispatched::FrameError);
}

TEST_F(RackTest, AnAnalogOutputWriteCarriesEveryChannelLastWritten) {
  Define({{.type = 25, .subtype = 1}});
  CScanTag& first = Tag(u"S0:AO1");
  first.writeValue.SetDouble(0x1111);
  Written(first, opti::kWriteAnalog);
  CScanTag& second = Tag(u"S0:AO2");
  second.writeValue.SetDouble(0x2222);
  EXPECT_EQ(Written(second, opti::kWriteAnalog), (Bytes{0x11, 0x11, 0x22, 0x22, 0, 0, 0, 0}));
}

TEST_F(RackTest, CounterModules) {
  Define({{.type = 80, .subtype = 1}, {.type = 82, .subtype = 1}});
  CScanTag& enable = Tag(u"S0:C2.EN");
  enable.writeValue.SetBool(TRUE);
  EXPECT_EQ(Written(enable, opti::kExchange), (Bytes{0x10}));
  CScanTag& reset = Tag(u"S0:C1.RES");
  reset.writeValue.SetBool(TRUE);
  EXPECT_EQ(Written(reset, opti::kExchange), (Bytes{0x12}));
  EXPECT_EQ(rack_.ReadPayload().Bytes()[5 + 4], 0x12) << "the reset stays in force in every read";
  Read(0, 80, opti::kExchange, {0, 0, 1, 0, 0, 0, 0, 2, 0x05});
  EXPECT_EQ(Value(Tag(u"S0:C1.COUNT")), 256);
  EXPECT_NE(Value(Tag(u"S0:CDI2", DATATYPE_BOOLEAN)), 0);
  Read(1, 82, opti::kExchange, {0, 0, 0, 7, 0, 9, 0x81, 0x40});
  EXPECT_EQ(Value(Tag(u"S1:CCFG1.COUNTTYPE")), 1);
  EXPECT_NE(Value(Tag(u"S1:CCFG1.FREQPER")), 0) << "the status byte's bit 7";
  CScanTag& range = Tag(u"S1:CTRIGDO2.MAXRANGE");
  range.writeValue.SetDouble(0x01020304);
  EXPECT_EQ(Written(range, opti::kModuleWrite2), (Bytes{0, 0, 0, 0, 1, 2, 3, 4}));
}

TEST_F(RackTest, SerialInputAppendsUntilTheIdleLimitAndOutputIsCut) {
  SerialPort port = SerialPort::Made(BaudTable::SerialModule);
  EXPECT_EQ(port.idleLimit, 2) << "9600 baud";
  port.TakeReceived(std::vector<std::uint8_t>{0, 'A', 'B'});
  port.TakeReceived(std::vector<std::uint8_t>{0, 'C'});
  EXPECT_EQ(port.receivedCount, 3);
  port.TakeReceived(std::vector<std::uint8_t>{0});
  port.TakeReceived(std::vector<std::uint8_t>{0});
  port.TakeReceived(std::vector<std::uint8_t>{0, 'D'});
  EXPECT_EQ(port.receivedCount, 1) << "a new message";
  EXPECT_EQ(port.received[0], 'D');
  EXPECT_EQ(SerialPort::Made(BaudTable::Base).idleLimit, 66) << "300 baud";

  Define({{.type = 112, .subtype = 1}});
  CScanTag& out = Tag(u"S0:SO2.DATA", DATATYPE_STRING);
  out.writeValue.SetString(std::u16string(60, u'x').c_str());
  const Bytes sent = Written(out, opti::kWriteSerial);
  ASSERT_EQ(sent.size(), 49u);
  EXPECT_EQ(sent[0], 2);
  CScanTag& baud = Tag(u"S0:SCFG1.BAUD");
  baud.writeValue.SetDouble(6);
  baud.flags.writeRequest = true;
  opti::RequestPayload payload;
  EXPECT_EQ(rack_.BuildWrite(baud, payload), WriteBuilt::StoredOnly) << "sent with SCFG.SET";
  CScanTag& set = Tag(u"S0:SCFG1.SET");
  set.writeValue.SetBool(TRUE);
  EXPECT_EQ(Written(set, opti::kSetSerialConfig), (Bytes{1, 6, 8, 0, 1}));
}

TEST_F(RackTest, Panels) {
  Define({}, 136);
  Read(opti::kPanelAddress, 136, opti::kExchange, {0});
  CScanTag& led = Tag(u"P:BTNLED2.ON");
  led.writeValue.SetBool(TRUE);
  EXPECT_EQ(Written(led, opti::kExchange), (Bytes{0x04}));
  EXPECT_FALSE(rack_.ValidateTag(Tag(u"P:INDLED0.ON"), false));
  EXPECT_FALSE(rack_.ValidateTag(Tag(u"P:LINE2"), false));
  CScanTag& line = Tag(u"P:LINE1");
  line.writeValue.SetString(u"abc");
  EXPECT_EQ(Written(line, opti::kModuleWrite2), (Bytes{1,   'a', 'b', 'c', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
  CScanTag& force = Tag(u"P:BTNFORCE1.EQUALS");
  force.writeValue.SetBool(TRUE);
  EXPECT_EQ(Written(force, opti::kModuleWrite1), (Bytes{0x80, 0x02}));
}

}  // namespace
}  // namespace nx::optilogic
