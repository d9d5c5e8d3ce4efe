// Trap-value slots: ten at most, taken on first read and freed on release; a trap's first
// binding reaches the slot of its identifier only, its text replacing the one before.
#include "drivers/ab_pccc/upsnet/trap_slots.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/protocols/snmp_ber/ber.h"
#include "drivers/protocols/snmp_ber/snmp_message.h"

namespace nx::upsnet {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Arcs = std::vector<std::uint32_t>;

// The two identifiers differ in one arc only, the last but one, so matching on a prefix would send
// a value to the wrong slot.
const Arcs kArgString = {1, 3, 6, 1, 4, 1, 318, 2, 3, 3, 0};
const Arcs kArgInteger = {1, 3, 6, 1, 4, 1, 318, 2, 3, 1, 0};

// An SNMPv1 trap at `ticks` whose first binding is `name` = the value element.
Bytes Trap(const Arcs& name, const Bytes& value, std::uint32_t ticks = 77) {
  // Built from the inside out, because each BER element states the length of its content before
  // the content itself.
  Bytes oid;
  ber::AppendObjectIdContent(oid, name);
  Bytes binding;
  ber::AppendElement(binding, ber::kObjectId, oid);
  // The value is already a whole element with its own type and length, so it goes in as it is.
  binding.insert(binding.end(), value.begin(), value.end());
  Bytes list;
  ber::AppendElement(list, ber::kSequence, binding);
  Bytes bindings;
  ber::AppendElement(bindings, ber::kSequence, list);
  // A v1 trap PDU has a fixed field order: these fields, then the time stamp, then the bindings.
  Bytes pdu = {0x06, 0x07, 0x2B, 6, 1, 4, 1, 0x82, 0x3E, 0x40, 0x04, 127, 0, 0, 9, 0x02, 0x01, 6, 0x02, 0x01, 1};
  ber::AppendUnsigned(pdu, ber::kTimeTicks, ticks);
  pdu.insert(pdu.end(), bindings.begin(), bindings.end());
  Bytes message = {0x02, 0x01, 0x00, 0x04, 0x01, 'p'};
  ber::AppendElement(message, snmp::kTrapV1, pdu);
  Bytes whole;
  ber::AppendElement(whole, ber::kSequence, message);
  return whole;
}

Bytes Text(const std::string& text) {
  Bytes element;
  ber::AppendElement(element, ber::kOctetString, Bytes(text.begin(), text.end()));
  return element;
}

TEST(TrapSlots, TheFirstBindingReachesItsOwnSlotOnly) {
  TrapSlots slots;
  int text = 0;
  int number = 0;
  EXPECT_FALSE(slots.Read(&text, kArgString).fresh) << "a new slot holds no value yet";
  EXPECT_TRUE(slots.Read(&number, kArgInteger).slotted);
  // The time stamp differs from the default of 77, so the check below proves that it came from
  // this trap.
  ASSERT_TRUE(slots.Store(Trap(kArgString, Text("battery low"), 500)));
  EXPECT_FALSE(slots.Read(&number, kArgInteger).fresh);
  TrapRead read = slots.Read(&text, kArgString);
  EXPECT_TRUE(read.fresh);
  EXPECT_EQ(read.text, "battery low");
  EXPECT_EQ(read.timeStamp, 500u);
  EXPECT_FALSE(slots.Read(&text, kArgString).fresh) << "read once";

  ASSERT_TRUE(slots.Store(Trap(kArgString, Text("ok"))));
  EXPECT_EQ(slots.Read(&text, kArgString).text, "ok") << "a shorter text replaces the longer one whole";
  // The single octet 0xFE is -2, which sign extension to 32 bits turns into 0xFFFFFFFE.
  ASSERT_TRUE(slots.Store(Trap(kArgInteger, {0x02, 0x01, 0xFE})));
  EXPECT_EQ(slots.Read(&number, kArgInteger).number, 0xFFFFFFFEu) << "an INTEGER keeps its sign";

  EXPECT_FALSE(slots.Store(Trap({1, 3, 6, 1, 9}, Text("x")))) << "no slot holds that identifier";
  Bytes notTicks = Trap(kArgString, Text("x"));
  // The outer lengths still promise the three octets cut off the end, so decoding fails before any
  // slot is looked up.
  EXPECT_FALSE(slots.Store(Bytes(notTicks.begin(), notTicks.end() - 3))) << "a cut trap";
  // This is one octet over kMaxValueOctets, and the identifier still has a slot, so only the
  // length can cause the refusal.
  EXPECT_FALSE(slots.Store(Trap(kArgString, Text(std::string(256, 'x'))))) << "a value of 256 octets";
  slots.Release(&text);
  EXPECT_FALSE(slots.Store(Trap(kArgString, Text("gone")))) << "a released slot matches nothing";
}

TEST(TrapSlots, TheEleventhTagWaitsForAFreedSlot) {
  TrapSlots slots;
  int tags[11] = {};
  // A slot belongs to the owner's address, so ten tags with one identifier still take ten slots.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(slots.Read(&tags[i], kArgString).slotted) << i;
  EXPECT_FALSE(slots.Read(&tags[10], kArgInteger).slotted);
  slots.Release(&tags[3]);
  // All ten slots have been used by now, so this read searches for a free one and gets that of tag
  // 3.
  EXPECT_TRUE(slots.Read(&tags[10], kArgInteger).slotted);
  // A Counter32 takes the unsigned path of Store, unlike the INTEGER of the test above.
  ASSERT_TRUE(slots.Store(Trap(kArgInteger, {0x41, 0x01, 0x07})));
  EXPECT_EQ(slots.Read(&tags[10], kArgInteger).number, 7u);
}

}  // namespace
}  // namespace nx::upsnet
