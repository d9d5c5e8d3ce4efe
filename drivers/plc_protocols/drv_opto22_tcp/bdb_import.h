// The import of a browser database (".bdb"): a CSV text whose records from the tenth on each
// name an I/O point or strategy object in their seventh field, as an address with its target.
// Records of the device's IP address become tags (named after their address, scanned every
// 100 ms); records of other targets, repeated addresses, arrays the driver cannot read and
// read-and-clear items are left out, with the messages the import logs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CDevice;
class CTagDatabaseContainer;

namespace nx::kit {
class TagBuilder;
}

namespace nx::opto22 {

// A message of the import: its ID with the item and record (or field) it names.
struct ImportNote {
  UINT id = 0;
  std::u16string item;
  int record = 0;
  int field = 0;
};

// The tags of the file's `contents` for the device of `octets`, into `builder`; what is logged.
std::vector<ImportNote> ImportRecords(std::string_view contents, const std::array<std::uint32_t, 4>& octets,
                                      kit::TagBuilder& builder);

// The whole import of `file` for `device` into `tags`, its messages logged; false when the file
// could not be read (its error in the container's message text).
bool ImportBrowserDatabase(CDevice& device, const CString& file, CTagDatabaseContainer& tags);

}  // namespace nx::opto22
