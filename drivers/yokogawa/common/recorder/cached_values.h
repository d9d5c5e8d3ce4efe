// The values a recorder's tags take from what the device said of itself rather than from a read
// of their own: the model, the log-in level, host name and serial number, the communication
// data, the channel limits, each channel's tag name, unit, status, scale and precision, the date
// and time of the last data, the last command reply, the device's address, and what a
// write-only item reads as. A value not known yet invalidates the tag (the DX's date and time
// with the quality out of service).
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "drivers/yokogawa/common/recorder/address_hooks.h"
#include "drivers/yokogawa/common/recorder/recorder_link.h"

class CScanTag;

namespace nx::yokogawa::recorder {

// Delivers the tag's value (FwTagUpdate) or invalidates it (FwTagInvalidate).
void ServeCachedValue(const AddressDialect& dialect, CScanTag& record, const RecorderLinkParts& link);

// Delivers a value (a number as the tag's type takes it, a text), or invalidates the tag where
// there is none or it does not convert (`outOfService`: with that quality).
void DeliverValue(CScanTag& record, const std::optional<std::variant<double, std::string>>& value, bool outOfService);

// The date ("%02d/%02d/%02d" in the order of the date format) or the time ("%02d:%02d:%02d") of
// the last data.
std::string DateOrTime(const DataTime& time, bool date, int order);

// A value for a Float tag: beyond the float range it is infinite.
double ForType(int dataType, double value);

}  // namespace nx::yokogawa::recorder
