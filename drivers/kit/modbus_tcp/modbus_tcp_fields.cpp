/*
 * Binds the Modbus field set to a scan tag record's driver area and maps areas to address digits
 * and back through one table, so the two directions cannot disagree.
 */
#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"

#include <iterator>

#include "drivers/vallib_3/tag_fields.h"

namespace nx::modbus {

static_assert(ScanTagFields<ModbusTcpFields>);

ModbusTcpFields& TcpFieldsOf(CScanTag& record) { return ::TagFields<ModbusTcpFields>(record); }
const ModbusTcpFields& TcpFieldsOf(const CScanTag& record) { return ::TagFields<ModbusTcpFields>(record); }

namespace {

// Each area's digit, by the area's number.
constexpr unsigned kAreaDigits[] = {0, 1, 4, 3};

}  // namespace

std::optional<TcpArea> AreaOfDigit(unsigned digit) {
  // Digit 4 is found at index 2 and gives HoldingRegisters; 2 or 5 matches no entry and gives
  // nothing.
  for (std::size_t area = 0; area < std::size(kAreaDigits); ++area) {
    if (kAreaDigits[area] == digit) return static_cast<TcpArea>(area);
  }
  return std::nullopt;
}

unsigned AreaDigit(TcpArea area) { return kAreaDigits[static_cast<std::size_t>(area)]; }

}  // namespace nx::modbus
