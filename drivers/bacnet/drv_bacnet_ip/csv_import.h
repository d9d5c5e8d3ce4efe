// The tag import from CSV export files: the section of one device (by its instance) becomes
// the device's object list, the device record itself the device object, each object record
// an object named "keyword(instance)", each property record a property of the object before it
// with its access letter (R read only, W writable) and its keyword as the tag's name. White
// space anywhere in a line is ignored and only the first 126 characters of a line count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/bacnet/drv_bacnet_ip/object_list.h"

namespace nx::bacnet {

enum class CsvRecordKind : std::uint8_t { Device = 1, Object = 2, Property = 3 };

enum class CsvParse : std::uint8_t {
  Ok = 0,
  TooLong = 1,          // a keyword or name of more than 128 characters: the import stops
  Malformed = 2,        // the import stops
  UnknownType = 3,      // skipped
  UnknownProperty = 4,  // skipped
};

struct CsvRecord {
  CsvRecordKind kind = CsvRecordKind::Property;
  std::int32_t objectType = -1;
  std::uint32_t instance = 0;
  std::u16string text;  // "analog-input(3)" for device and object records
  std::int32_t property = -1;
  std::uint32_t access = 0;
};

// One line without its line end (and already cut to its first 126 characters).
CsvParse ParseCsvRecord(std::u16string_view line, CsvRecord& out);

// Adds the objects of the device with `instance` in the file's contents to `list`. A line that
// does not parse stops the reading (2553 with its record number); a file without the device's
// section logs 2552. The property lines of an object of an unknown type are skipped up to the
// next object or device record.
void ImportCsvText(std::string_view contents, std::uint32_t instance, ObjectList& list);
// The file's contents imported (3500 logged first); false when it cannot be read (logged).
bool ImportCsvFile(const std::u16string& path, std::uint32_t instance, ObjectList& list);

}  // namespace nx::bacnet
