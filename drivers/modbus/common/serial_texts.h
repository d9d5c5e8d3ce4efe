// The texts that the serial Modbus drivers (RTU and ASCII) carry under the same numbers: the
// settings summary, the tag import's messages and the texts of their device pages. The table
// registers once in every module whose code includes this header.
#pragma once

#include "drivers/modbus/common/settings_io.h"
#include "platform/resources/string_table.h"
#include "platform/win/types.h"

namespace nx::modbus_serial {

namespace strings {
// The settings summary.
inline constexpr UINT kDataEncodingOptions = 2518;
// These two headings split the summary: the access heading goes before the first of the nine
// options, the encoding heading before the sixth, at index kAccessOptions.
inline constexpr UINT kDataAccessOptions = 2519;
// One text covers all four sizes, so the order of its %d fields is fixed: output coils, input
// coils, internal registers, holding registers, as in BlockSizeFields.
inline constexpr UINT kBlockSizes = 3501;
// From here the option texts come in pairs, the first for the option set and the second for it
// clear. DataOptionTexts relies on that order.
inline constexpr UINT kZeroBasedAddressing = 3502;
inline constexpr UINT kOneBasedAddressing = 3503;
inline constexpr UINT kFirstWordLow = 3504;
inline constexpr UINT kFirstWordHigh = 3505;
inline constexpr UINT kModbusByteOrder = 3506;
inline constexpr UINT kSwappedByteOrder = 3507;
inline constexpr UINT kFunction06 = 3508;
inline constexpr UINT kFunction16Only = 3509;
inline constexpr UINT kImportFileName = 3510;
inline constexpr UINT kShowDescriptions = 3511;
inline constexpr UINT kHideDescriptions = 3512;
// The numbers do not run on from kHideDescriptions: 3513 is taken by kImportingFile below. All
// groups share one table, so a new number must differ from those of every group.
inline constexpr UINT kFirstDwordLow = 3516;
inline constexpr UINT kFirstDwordHigh = 3517;
inline constexpr UINT kZeroBasedBits = 4507;
inline constexpr UINT kOneBasedBits = 4508;
// The pages namespace reuses several of these names for control IDs: kMaskWrites is text 4514 here
// but control 1008 there. Qualify the name where both are visible.
inline constexpr UINT kMaskWrites = 4514;
inline constexpr UINT kNoMaskWrites = 4515;
inline constexpr UINT kModiconBits = 4524;
inline constexpr UINT kNoModiconBits = 4525;
// The tag import (the numbers the import uses by default, ImportMessages).
inline constexpr UINT kImportLowMemory = 2504;
inline constexpr UINT kImportFileException = 2505;
// Takes the record number first, then the field number.
inline constexpr UINT kImportBadField = 2506;
inline constexpr UINT kImportDescriptionTruncated = 2507;
// Takes the invalid name first, then its replacement. Both are %s, so swapped arguments would
// still format and only the message would be wrong.
inline constexpr UINT kImportNameChanged = 2508;
inline constexpr UINT kImportUnsupportedType = 2509;
inline constexpr UINT kImportingFile = 3513;
// The device pages.
inline constexpr UINT kModiconCaption = 2517;
// The text is a list of description and pattern pairs split by bars, so neither part can contain a
// bar itself.
inline constexpr UINT kImportFilter = 4505;
inline constexpr UINT kImportTitle = 4506;
}  // namespace strings

// The summary's option lines; the drivers number the function 05 lines differently.
constexpr nx::modbus_settings::DataOptionTexts DataOptionTexts(UINT function05, UINT function15Only) {
  using namespace strings;
  // The pairs must follow DataOptionFields::Elements(), because AppendDataOptions and
  // DataOptionEntries match them by index alone and the compiler cannot notice a swap. Access
  // options fill indexes 0 to 4, encoding options 5 to 8. With maskWrites at index 2, a set flag
  // picks 4514 and a clear one 4515. The function 05 texts have no entry in kTexts, so the driver
  // has to register them itself.
  return {kDataAccessOptions,
          kDataEncodingOptions,
          {{{kZeroBasedAddressing, kOneBasedAddressing},
            {kZeroBasedBits, kOneBasedBits},
            {kMaskWrites, kNoMaskWrites},
            {kFunction06, kFunction16Only},
            {function05, function15Only},
            {kModbusByteOrder, kSwappedByteOrder},
            {kFirstWordLow, kFirstWordHigh},
            {kFirstDwordLow, kFirstDwordHigh},
            {kModiconBits, kNoModiconBits}}}};
}

// AppendString and AppendFormatted add no separators, so the summary texts carry their own line
// breaks; without them the lines would run together. The placeholders are a contract with the code
// that formats each text: changing their number, type or order means changing the arguments too.
// In kModiconCaption the ampersand marks the access key, and %d needs a bit number before the
// caption is shown.
inline constexpr nx::resources::StringEntry kTexts[] = {
    {strings::kDataEncodingOptions, u"\r\nData Encoding Options:\r\n"},
    {strings::kDataAccessOptions, u"\r\nData Access Options:\r\n"},
    {strings::kBlockSizes,
     u"\r\nOutput Coil Block Size: %d\r\nInput Coil Block Size: %d\r\nInternal Register Block Size: %d\r\n"
     u"Holding Register Block Size: %d\r\n"},
    {strings::kZeroBasedAddressing, u"Using zero based addressing\r\n"},
    {strings::kOneBasedAddressing, u"Using one based addressing\r\n"},
    {strings::kFirstWordLow, u"First word low in 32 bit data types\r\n"},
    {strings::kFirstWordHigh, u"First word high in 32 bit data types\r\n"},
    {strings::kModbusByteOrder, u"Using Modbus default byte order\r\n"},
    {strings::kSwappedByteOrder, u"Using swapped byte order\r\n"},
    {strings::kFunction06, u"Use Modbus function 06 for single 16 bit register writes.\r\n"},
    {strings::kFunction16Only, u"Use Modbus function 16 for all register writes.\r\n"},
    {strings::kImportFileName, u"\r\nTag information file name: %s"},
    {strings::kShowDescriptions, u"\r\nDisplay imported tag descriptions\r\n"},
    {strings::kHideDescriptions, u"\r\nDo not display imported tag descriptions\r\n"},
    {strings::kFirstDwordLow, u"First Dword low in 64 bit data types\r\n"},
    {strings::kFirstDwordHigh, u"First Dword high in 64 bit data types\r\n"},
    {strings::kZeroBasedBits, u"Bit Addressing: zero based\r\n"},
    {strings::kOneBasedBits, u"Bit Addressing: one based\r\n"},
    {strings::kMaskWrites, u"Use holding register mask when writing bits\r\n"},
    {strings::kNoMaskWrites, u"Do not use holding register mask when writing bits\r\n"},
    {strings::kModiconBits, u"Using Modicon bit ordering\r\n"},
    {strings::kNoModiconBits, u"Do not use Modicon bit ordering\r\n"},
    {strings::kImportLowMemory, u"Tag import failed due to low memory resources."},
    {strings::kImportFileException, u"File exception encountered during tag import."},
    {strings::kImportBadField, u"Error parsing import file record number %d, field %d."},
    {strings::kImportDescriptionTruncated, u"Description truncated for import file record number %d."},
    {strings::kImportNameChanged, u"Imported tag name '%s' is invalid.  Name changed to '%s'."},
    {strings::kImportUnsupportedType, u"Tag '%s' could not be imported because data type '%s' is not supported."},
    {strings::kImportingFile, u"Importing tag database from file: '%s'."},
    {strings::kModiconCaption, u"Use Modicon bit &ordering ( bit %d is MSB )"},
    {strings::kImportFilter, u"Concept Variable Export File (*.txt)|*.txt|All Files (*.*)|*.*|"},
    {strings::kImportTitle, u"Import Tags from File"},
};

// One per module.
inline const nx::resources::StringTableRegistrar kTextsRegistrar{kTexts};

}  // namespace nx::modbus_serial
