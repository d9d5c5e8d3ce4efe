// The values of MW100 tags from what the unit said (its cache): a block member of the measured
// data (value, alarm summary and alarms, DI), the output data (AOVolt, AOmA, PWM) and the output
// states (DO), and the tags answered on their own (model, alarm set points and types,
// communication data, host name, serial number, date and time of the last data, channel limits,
// tag, unit, status, scales, precision, the command reply, the device's address, what a
// write-only control last took). A channel the unit did not report, or skips, has no value.
#pragma once

class CScanTag;

namespace nx::yokogawa::yk_mw_eth {

struct MwLinkParts;

// A block member's value into the record: false where it has none.
bool DecodeMember(CScanTag& record, const MwLinkParts& link);

// A tag answered on its own: delivered (FwTagUpdate) or invalidated (FwTagInvalidate; the date
// and time not known yet with the quality out of service).
void ServeFromCache(CScanTag& record, const MwLinkParts& link);

}  // namespace nx::yokogawa::yk_mw_eth
