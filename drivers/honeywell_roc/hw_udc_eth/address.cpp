/*
 * Turns address text into a UDC address by running the shared HC900 analysis under narrower rules,
 * then adding what block building needs. A valid register is converted back to the number the user
 * typed, and that number selects its zone, its block size and whether it is a Run or Hold
 * register. Coils skip these steps and use their table's digit as zone.
 */
#include "drivers/honeywell_roc/hw_udc_eth/address.h"

#include <algorithm>
#include <iterator>

#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::udc {
namespace {

constexpr DWORD kCoilBlock = 8;
constexpr std::uint16_t kLastCoil = 7;
constexpr std::uint16_t kFirstLiteralRegister = 56;
constexpr std::uint16_t kLastLiteralRegister = 57;
// Zones run from base to base + 20, so input registers use 3 to 23 and holding registers 54 to 74
// without overlap. The dialect repeats both bases and must agree with them.
constexpr std::uint32_t kInternalZones = 3;
constexpr std::uint32_t kHoldingZones = 54;
constexpr std::uint32_t kLastSmallBlockStart = 10240;
constexpr DWORD kUpperBlock = 4;
constexpr std::uint32_t kRunRegister = 7693;
constexpr std::uint32_t kHoldRegister = 7694;

// The first register of each zone after the first.
constexpr std::uint32_t kZoneStarts[] = {39,   56,   57,   58,   64,   65,   178,  251,  256,  6145,
                                         6148, 7153, 7169, 7176, 7681, 7693, 7695, 7995, 8004, 10241};

}  // namespace

// The offset is the count of starts not above `number`, so the table must stay sorted. Registers
// 7693 and 7694 have 16 such starts, the step the dialect uses to recognise Run and Hold; a start
// inserted below them shifts it.
std::uint32_t RegisterZone(std::uint32_t base, std::uint32_t number) {
  const auto past = std::upper_bound(std::begin(kZoneStarts), std::end(kZoneStarts), number);
  return base + static_cast<std::uint32_t>(std::distance(std::begin(kZoneStarts), past));
}

UdcAddress AnalyseUdcAddress(std::u16string_view text, const UdcBlocks& blocks, int dataType, int access) {
  const hc900::AddressRules rules{.oneBased = true,
                                  .presetSingle = true,
                                  .outputBlock = kCoilBlock,
                                  .inputBlock = kCoilBlock,
                                  .internalBlock = blocks.internal,
                                  .holdingBlock = blocks.holding,
                                  .arrays = false,
                                  .bcd = false,
                                  .floatBooleans = false,
                                  .singleBitWrites = true,
                                  .lastCoil = kLastCoil,
                                  .literalFirst = kFirstLiteralRegister,
                                  .literalLast = kLastLiteralRegister};
  UdcAddress udc{.analysed = hc900::AnalyseAddress(text, rules, dataType, access)};
  hc900::AnalysedAddress& a = udc.analysed;
  // On failure zone stays 0 and means nothing; check the code first.
  if (a.code != kAddressValid) return udc;
  if (modbus::IsCoilArea(a.area)) {
    udc.zone = modbus::AreaDigit(a.area);
    return udc;
  }
  // Typed 58 has wire address 57 and gives 58 again; literal 57 stays 57.
  const std::uint32_t number = a.wireAddress + (a.literal ? 0u : 1u);
  udc.zone = RegisterZone(a.area == modbus::TcpArea::InputRegisters ? kInternalZones : kHoldingZones, number);
  // Replaces the configured size, even a smaller one.
  if (number > kLastSmallBlockStart) a.blockSize = kUpperBlock;
  udc.specialRegister = number == kRunRegister || number == kHoldRegister;
  return udc;
}

}  // namespace nx::udc
