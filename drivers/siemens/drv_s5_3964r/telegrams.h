// The 3964R driver's request telegrams and what their replies do: the header by the tag's
// area, block and the device's CPU number and handshaking flag, the write data by data type
// and format in the device's byte order, and the reply's data stored for the tag or its block
// (strings and arrays decoded), or the refusal reported (an illegal address deactivates the
// tag or its block, 2503; other codes 2501 and 2502, logged while the device is not in error).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "drivers/protocols/s5/reply_telegram.h"
#include "drivers/siemens/drv_s5_3964r/device_prop.h"

class CScanTag;

namespace nx::s5_3964r {

struct S5Request {
  std::vector<std::uint8_t> payload;  // header and data, before framing
  std::size_t expectedData = 0;       // the data bytes a read's reply carries; 0 for a write
  bool write = false;
  std::optional<std::uint16_t> writtenWord;  // of a bit or byte write, in wire order
};

// Nothing when the request cannot be put into a telegram (a value of no size).
std::optional<S5Request> PrepareRequest(CScanTag& record, const S5DeviceSettings& settings);

// Ends the request by the reply the controller gave (any but the controller's own job).
void CompleteRequest(CScanTag* record, const S5Request& request, const protocols::s5::ReplyTelegram& reply,
                     const S5DeviceSettings& settings);

// Logs the controller's refusal of the request (2501 or 2502) while the device is not in error.
void LogRefusal(CScanTag* record, const S5Request& request, std::uint8_t code);

// The value of one tag from its data: a block member, or a tag served from held data.
bool DecodeTagValue(CScanTag& record, const S5DeviceSettings& settings);

}  // namespace nx::s5_3964r
