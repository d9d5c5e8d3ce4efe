// The fixed-size records of a legacy project's driver files (".dev"): a 140-byte channel
// record, each followed by its 176-byte device records; a channel record whose device count
// is all ones ends the file. Text fields are zero-terminated 8-bit text within their field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/contract/com_params.h"
#include "platform/bytes/byte_reader.h"

namespace nx::project::files {

inline constexpr std::size_t kLegacyChannelRecordSize = 140;
inline constexpr std::size_t kLegacyDeviceRecordSize = 176;
inline constexpr std::size_t kLegacyCustomDataSize = 64;

struct LegacyDevice {
  std::u16string name;
  std::u16string model;
  bool textId = false;
  std::uint32_t numericId = 0;
  std::u16string textIdValue;
  std::vector<std::uint8_t> custom;  // the 64 bytes at offset 112
};

struct LegacyChannel {
  std::u16string driver;
  std::u16string name;
  // Set when the connection kind says the serial fields apply.
  std::optional<_tagCOMPARAMS> serial;
  // RTS timings in milliseconds, set only with manual RTS flow control.
  std::optional<std::uint32_t> rtsRaise, rtsDrop, rtsWait;
  std::vector<std::uint8_t> custom;  // the 64 bytes at offset 76
  std::vector<LegacyDevice> devices;
};

// The channels of a driver file, or nothing when the file is damaged (a device count that
// the bytes left cannot hold). A file that ends without the closing record, or with a
// partial record, ends the list where its whole records end.
std::optional<std::vector<LegacyChannel>> ReadLegacyDriverFile(bytes::ByteReader file);

// "Modbus Plus Unsolicited" names the "Modbus Plus" driver with the unsolicited mark; any
// other name stands for itself.
std::u16string LegacyDriverName(std::u16string_view name, bool& unsolicited);

// One record of a legacy modem file (".mdm").
struct LegacyModemRecord {
  std::u16string channel;
  std::uint32_t line = 0;
  std::vector<std::uint8_t> config;
};

// The records whose configuration bytes the file holds whole, in file order.
std::vector<LegacyModemRecord> ReadLegacyModemFile(bytes::ByteReader file);

}  // namespace nx::project::files
