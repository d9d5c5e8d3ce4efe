// How a cycle's tags end: a value read (decoded into the tag and delivered), a write done, or a
// failure with its code and message. ReportReadFailure logs once per tag (or, for a device that
// does not respond, once per change into the device's error state); ReportWriteFailure logs
// every failure. On a "TwinCAT PLC" device a failure also gives the tag's handle to the release
// registry and, but for the OPC refusals, has the symbol resolved again.
//
// The device thread runs these inside the channel table's slot operation only.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"

class CScanTag;

namespace nx::adsdrv {

class CAdsHandleRegistry;

void ReportReadFailure(CScanTag& record, LONG code, CAdsHandleRegistry& registry);
void ReportWriteFailure(CScanTag& record, LONG code, CAdsHandleRegistry& registry);
// The symbol's bytes (from its first) into the tag's value, delivered with good quality; too
// few bytes fail the read as a size mismatch.
void CompleteRead(CScanTag& record, std::span<const std::uint8_t> bytes, CAdsHandleRegistry& registry);
void CompleteWrite(CScanTag& record);

}  // namespace nx::adsdrv
