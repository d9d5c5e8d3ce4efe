/*
 * Turns a FINS main end code into a message number and logs it with the arguments that message's
 * text expects. One table drives both the lookup and the logging, and a code missing from it falls
 * back to `kOtherEndCode`.
 */
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_end_codes.h"

#include "common/contract/tag.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::omron {
namespace {

// Which arguments a message takes besides the codes. It must agree with the placeholders in the
// driver's text, as the arguments are passed by position.
enum class Names : std::uint8_t { Device, DeviceTagSize, DeviceTag };

struct EndCodeRow {
  std::uint8_t main;
  UINT message;
  Names names;
};

// Message numbers don't follow the code order throughout: 0x21 gives 2513, while 0x25 gives 2510.
constexpr EndCodeRow kRows[] = {
    {0x01, 2502, Names::Device},        {0x02, 2503, Names::Device},        {0x03, 2504, Names::Device},
    {0x04, 2505, Names::DeviceTagSize}, {0x05, 2506, Names::Device},        {0x10, 2507, Names::DeviceTagSize},
    {0x11, 2508, Names::DeviceTagSize}, {0x20, 2509, Names::DeviceTagSize}, {0x21, 2513, Names::DeviceTagSize},
    {0x25, 2510, Names::Device},        {0x26, 2511, Names::DeviceTagSize}, {0x30, 2512, Names::DeviceTag},
};

const EndCodeRow* RowOf(std::uint8_t main) {
  for (const EndCodeRow& row : kRows) {
    if (row.main == main) return &row;
  }
  return nullptr;
}

}  // namespace

UINT EndCodeMessage(std::uint8_t main) {
  const EndCodeRow* row = RowOf(main);
  return row != nullptr ? row->message : kOtherEndCode;
}

void LogEndCode(const CScanTag& record, std::uint8_t main, std::uint8_t sub, EndCodeText text) {
  CString device;
  record.GetDeviceName(device);
  // A record without a tag is logged with an empty address.
  const CString tag = record.tag != nullptr ? CString(record.tag->GetAddress()) : CString();
  const auto* d = static_cast<const WCHAR*>(device);
  const auto* t = static_cast<const WCHAR*>(tag);
  const unsigned m = main;
  const unsigned s = sub;
  const int size = record.dataSize;
  const EndCodeRow* row = RowOf(main);
  if (row == nullptr) {
    // This text has the codes before the tag and size, whichever `text` was asked for; the table's
    // messages take them last.
    FwLogMessage(kOtherEndCode, d, m, s, t, size);
    return;
  }
  const bool codes = text == EndCodeText::WithCodes;
  switch (row->names) {
    case Names::Device:
      codes ? FwLogMessage(row->message, d, m, s) : FwLogMessage(row->message, d);
      return;
    case Names::DeviceTagSize:
      codes ? FwLogMessage(row->message, d, t, size, m, s) : FwLogMessage(row->message, d, t, size);
      return;
    case Names::DeviceTag:
      codes ? FwLogMessage(row->message, d, t, m, s) : FwLogMessage(row->message, d, t);
      return;
  }
}

void LogEndCodeOnce(CScanTag& record, std::uint8_t main, std::uint8_t sub, EndCodeText text) {
  FinsTagFields& fields = FinsFieldsOf(record);
  // The mark doesn't depend on the code: once set, a different end code for the same tag is not
  // logged either.
  if (fields.errorReported) return;
  LogEndCode(record, main, sub, text);
  fields.errorReported = true;
}

}  // namespace nx::omron
