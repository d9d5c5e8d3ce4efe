#include "drivers/protocols/pccc/slc_modules.h"

namespace nx::pccc {
namespace {

constexpr SlcModule kModules[kSlcModuleCount] = {
    {"1746-I*8 Any 8 pt Discrete Input Module", 1, 0},
    {"1746-I*16 Any 16 pt Discrete Input Module", 1, 0},
    {"1746-I*32 Any 32 pt Discrete Input Module", 2, 0},
    {"1746-O*8 Any 8 pt Discrete Output Module", 0, 1},
    {"1746-O*16 Any 16 pt Discrete Output Module", 0, 1},
    {"1746-O*32 Any 32 pt Discrete Output Module", 0, 2},
    {"1746-IA4 4 Input 100/120 VAC", 1, 0},
    {"1746-IA8 8 Input 100/120 VAC", 1, 0},
    {"1746-IA16 16 Input 100/120 VAC", 1, 0},
    {"1746-IB8 8 Input (Sink) 24 VDC", 1, 0},
    {"1746-IB16 16 Input (Sink) 24 VDC", 1, 0},
    {"1746-IB32 32 Input (Sink) 24 VDC", 2, 0},
    {"1746-IG16 16 Input [TTL] (Source) 5VDC", 1, 0},
    {"1746-IM4 4 Input 200/240 VAC", 1, 0},
    {"1746-IM8 8 Input 200/240 VAC", 1, 0},
    {"1746-IM16 16 Input 200/240 VAC", 1, 0},
    {"1746-IN16 16 Input 24 VAC/VDC", 1, 0},
    {"1746-ITB16 16 Input [Fast] (Sink) 24 VDC", 1, 0},
    {"1746-ITV16 16 Input [Fast] (Source) 24 VDC", 1, 0},
    {"1746-IV8 8  Input (Source) 24 VDC", 1, 0},
    {"1746-IV16 16 Input (Source) 24 VDC", 1, 0},
    {"1746-IV32 32 Input (Source) 24 VDC", 2, 0},
    {"1746-OA8 8 Output (Triac) 100/240 VAC", 0, 1},
    {"1746-OA16 16 Output (Triac) 100/240 VAC", 0, 1},
    {"1746-OB8 8 Output [Trans] (Source) 10/50 VDC", 0, 1},
    {"1746-OB16 16 Output [Trans] (Source) 10/50 VDC", 0, 1},
    {"1746-OB32 32 Output [Trans] (Source) 10/50 VDC", 0, 2},
    {"1746-OBP16 16 Output [Trans 1 amp] (SRC) 24 VDC", 0, 1},
    {"1746-OV8 8 Output [Trans] (Sink) 10/50 VDC", 0, 1},
    {"1746-OV16 16 Output [Trans] (Sink) 10/50 VDC", 0, 1},
    {"1746-OV32 32 Output [Trans] (Sink) 10/50 VDC", 0, 2},
    {"1746-OW4 4 Output [Relay] VAC/VDC", 0, 1},
    {"1746-OW8 8 Output [Relay] VAC/VDC", 0, 1},
    {"1746-OW16 16 Output [Relay] VAC/VDC", 0, 1},
    {"1746-OX8 8 Output [Isolated Relay] VAC/VDC", 0, 1},
    {"1746-OVP 16 16 Output [Trans 1 amp] (Sink) 24VDC3", 0, 1},
    {"1746-IO4 2 In 100/120 VAC 2 Out [Rly] VAC/VDC3", 1, 1},
    {"1746-IO8 4 In 100/120 VAC 4 Out [Rly] VAC/VDC4", 1, 1},
    {"1746-IO12 6 In 100/120 VAC 6 Out [Rly] VAC/VDC", 1, 1},
    {"1746-NI4 4 Ch Analog Input", 4, 0},
    {"1746-NIO4I Analog Comb 2 in & 2 Current Out", 2, 2},
    {"1746-NIO4V Analog Comb 2 in & 2 Voltage Out", 2, 2},
    {"1746-NO4I 4 Ch Analog Current Output", 0, 4},
    {"1746-NO4V 4 Ch Analog Voltage Output", 0, 4},
    {"1746-NT4 4 Ch Thermocouple Input Module", 8, 8},
    {"1746-NR4 4 Ch Rtd/Resistence Input Module", 8, 8},
    {"1746-HSCE High Speed Counter/Encoder", 8, 1},
    {"1746-HS Single Axis Motion Controller", 4, 4},
    {"1746-OG16 16 Output [TLL] (SINK) 5 VDC", 0, 1},
    {"1746-BAS Basic Module 500 5/01 Configuration", 8, 8},
    {"1746-BAS Basic Module 5/02 Configuration", 8, 8},
    {"1747-DCM Direct Communication Module (1/4 Rack)", 2, 2},
    {"1747-DCM Direct Communication Module (1/2 Rack)", 4, 4},
    {"1747-DCM Direct Communication Module (3/4Rack)", 6, 6},
    {"1747-DCM Direct Communication Module (Full Rack)", 8, 8},
    {"1747-SN Remote I/O Scanner", 32, 32},
    {"1747-DSN Distributed I/O Scanner 7 Blocks", 8, 8},
    {"1747-DSN Distributed I/O Scanner 30 Blocks", 32, 32},
    {"1747-KE Interface Module, Series A", 1, 0},
    {"1747-KE Interface Module, Series B", 8, 8},
    {"1746-NI8 8 Ch Analog Input, Class 1", 8, 8},
    {"1746-NI8 8 Ch Analog Input, Class 3", 16, 12},
    {"0000-Generic Module", 0, 0},
    {"1746-IC16 16 Input (Sink) 48 VDC", 1, 0},
    {"1746-IH16 16 Input [Trans] (Sink) 125 VDC", 1, 0},
    {"1746-OAP12 12 Output [Triac] 120/240 VDC", 0, 1},
    {"1746-OB6EI 6 Output [Trans] (Source) 24 VDC", 0, 1},
    {"1746-OB16E 16 Output [Trans] (Source) Protected", 0, 1},
    {"1746-OB32E 32 Output [Trans] (Source) 10/50 VDC", 0, 2},
    {"1746-OBP8 8 Output [Trans 2 amp] (Source) 24 VDC", 0, 1},
    {"1746-IO12DC 6 Input 12 VDC, 6 Output [Rly]", 1, 1},
    {"1746-INI4I Analog 4 Ch. Isol. Current Input", 8, 8},
    {"1746-INI4VI Analog 4 Ch. Isol. Volt./Current Input", 8, 8},
    {"1746-INO4I Analog 4 Ch. Isol. Current Output", 8, 8},
    {"1746-INO4VI Analog 4 Ch. Isol. Volt./Current Output", 8, 8},
    {"1746-INT4 4 Ch. Isolated Thermocouple Input", 8, 8},
    {"1746-NT8 Analog 8 Ch Thermocouple Input", 8, 8},
    {"1746-HSRV Motion Control Module", 12, 12},
    {"1746-HSTP1 Stepper Controller Module", 8, 8},
    {"1747-MNET MNET Network Comm Module", 0, 0},
    {"1747-QS Synchronized Axes Module", 32, 32},
    {"1747-QV Open Loop Velocity Control", 8, 8},
    {"1747-RCIF Robot Control Interface Module", 32, 32},
    {"1747-SCNR ControlNet SLC Scanner", 32, 32},
    {"1747-SDN DeviceNet Scanner Module", 32, 32},
    {"1394-SJT GMC Turbo System", 32, 32},
    {"1203-SM1 SCANport Comm Module - Basic", 8, 8},
    {"1203-SM1 SCANport Comm Module - Enhanced", 32, 32},
    {"AMCI-1561 AMCI Series 1561 Resolver Module", 8, 8},
};

constexpr SlcModule kNone{"", 0, 0};

}  // namespace

const SlcModule& SlcModuleAt(int index) { return index >= 0 && index < kSlcModuleCount ? kModules[index] : kNone; }

namespace {

// A count of 255 marks a slot that was never filled and holds no words.
int CountOf(const SlcSlot& slot, bool input) {
  const int words = slot.Words(input);
  return slot.Empty() || words == kNoModule ? 0 : words;
}

}  // namespace

int SumSlotWords(std::span<const SlcSlot> slots, bool input, int slot) {
  int sum = 0;
  for (int i = 0; i + 1 < slot && i < static_cast<int>(slots.size()); ++i) sum += CountOf(slots[i], input);
  return sum;
}

SlotWord FindSlotForWord(std::span<const SlcSlot> slots, bool input, int wordOffset) {
  if (wordOffset < 0) return {};
  int sum = 0;
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    const int next = sum + CountOf(slots[i], input);
    if (next > wordOffset) return {i + 1, wordOffset - sum};
    sum = next;
  }
  return {};
}

}  // namespace nx::pccc
