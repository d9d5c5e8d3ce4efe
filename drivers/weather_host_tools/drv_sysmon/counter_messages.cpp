/*
 * Maps the status of a failed counter value to its message, where that message goes and whether
 * the status is printed with it. It is a plain switch that keeps no state.
 */
#include "drivers/weather_host_tools/drv_sysmon/counter_messages.h"

#include "platform/pdh/pdh.h"

namespace nx::sysmon {

CounterMessage CounterMessageFor(std::uint32_t status) {
  switch (status) {
    case static_cast<std::uint32_t>(PDH_CSTATUS_NO_MACHINE):
      return {kMsgNoMachine, true, false};
    case static_cast<std::uint32_t>(PDH_CSTATUS_NO_INSTANCE):
      return {kMsgNoInstance, true, false};
    case static_cast<std::uint32_t>(PDH_CSTATUS_ITEM_NOT_VALIDATED):
    // kNoStatus is this driver's own marker, not a PDH code; it shares the message of an item that
    // was not validated.
    case kNoStatus:
      return {kMsgNotValid, true, false};
    case static_cast<std::uint32_t>(PDH_CALC_NEGATIVE_DENOMINATOR):
      return {kMsgNegativeDenominator, false, false};
    case static_cast<std::uint32_t>(PDH_CALC_NEGATIVE_TIMEBASE):
      return {kMsgNegativeTimebase, false, false};
    case static_cast<std::uint32_t>(PDH_CALC_NEGATIVE_VALUE):
      return {kMsgNegativeValue, false, false};
    case static_cast<std::uint32_t>(PDH_CSTATUS_NO_OBJECT):
      return {kMsgNoObject, true, false};
    case static_cast<std::uint32_t>(PDH_CSTATUS_NO_COUNTER):
      return {kMsgNoCounter, true, false};
    case static_cast<std::uint32_t>(PDH_CSTATUS_INVALID_DATA):
      return {kMsgInvalidData, true, false};
    default:
      // A status without a case of its own is printed, since this general text cannot name the
      // cause.
      return {kMsgOtherError, true, true};
  }
}

}  // namespace nx::sysmon
