// The address tables of a recorder driver: its prefixes, the suffixes of channel addresses and
// the sub-suffixes of alarm types, each row with its default data type, access, block kind and
// write command, and the rules the driver adds to them (the tokenizer's forms, the block kinds
// read in blocks and their record sizes, the data length of each block kind). A row's kind is
// its position in its table. Every recorder driver gives its own tables; the checks, the
// canonical text, the scan tag's fields and the hints are the library's (addresses.h,
// tag_fields.h, address_hints.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/values/datatype.h"
#include "platform/win/types.h"

namespace nx::yokogawa::recorder {

// What the tokenizer takes besides prefix, number, suffix and suffix number.
struct TokenForms {
  bool underscoreJoin = false;  // "Opmode_normal": an underscore and what follows join the prefix
  bool groupChannel = false;    // "BJ3.7": a prefix ending "BJ" takes a group and a channel
  bool subSuffix = false;       // "CH01.AlarmType1.Num": a second suffix after a period
  // "LP01.SP.8", "LP01.PID.P.8": a last number after a period, in place of the second suffix or
  // after it.
  bool lastNumber = false;
  std::size_t characters = 63;  // of the text, blanks dropped, that is read
};

// Access of a row.
inline constexpr int kReadOnly = 0;
inline constexpr int kReadWrite = 1;
inline constexpr int kWriteOnly = 2;  // never read from the device
inline constexpr int kNone = -1;      // block kind or write command: none (keep the prefix's)

// How a prefix takes numbers and suffixes.
enum class PrefixForm : std::uint8_t {
  Plain,     // neither a number nor a suffix
  Channel,   // "CH": a channel of the model and a suffix of the suffix table
  Range,     // "CHA", "CHE": no number, the suffixes "High" and "Low" only
  CommData,  // "CD": a communication-data item of the model
  Message,   // "SG", "MS": 1 to 100, on the DX1000 and DX2000 families only
  Group,     // "BJ": a group and a channel 1 to 10, on the DX1000 and DX2000 families only
  Own,       // checked, placed and hinted by the driver's own grammar (address_hooks.h)
};

struct PrefixRow {
  const WCHAR* name = nullptr;
  int defaultType = -1;  // DATATYPE; -1: the suffix's
  int access = kReadOnly;
  int blockKind = kNone;
  int writeCommand = kNone;
  PrefixForm form = PrefixForm::Plain;
  bool hinted = true;  // the model's hints name it
};

// What a suffix asks of its numbers and where its value sits.
enum class SuffixForm : std::uint8_t {
  Value,       // no suffix number (the value, scale, unit, tag, status, precision)
  AlarmWord,   // "alarm" without a number: the alarm summary
  AlarmLevel,  // "alarm" with a level 1 to 4
  Setpoint,    // "ASP" with a level 1 to 4
  Limit,       // "High", "Low": the lowest or highest channel number, with or without a channel
  AlarmType,   // "AlarmType" with a level 1 to 4 and a sub-suffix
};

struct SuffixRow {
  const WCHAR* name = nullptr;  // "" for the row of no suffix
  int defaultType = -1;
  int access = kReadOnly;
  int offset = 0;  // of the value in the channel's record
  int blockKind = kNone;
  int writeCommand = kNone;
  SuffixForm form = SuffixForm::Value;
};

struct SubSuffixRow {
  const WCHAR* name = nullptr;
  int defaultType = -1;
  int access = kReadOnly;
  int offset = 0;
  int blockKind = kNone;
};

// A driver's address tables and rules.
struct AddressTables {
  std::span<const PrefixRow> prefixes = {};
  std::span<const SuffixRow> suffixes = {};
  std::span<const SubSuffixRow> subSuffixes = {};
  TokenForms forms = {};
  int measuredBlock = 1;                  // 12-byte channel records, read in blocks
  int setpointBlock = 2;                  // alarm setpoint records, read in blocks
  int setpointRecordBytes = 58;           // bytes of one alarm setpoint record
  int limitBlock = kNone;                 // "High"/"Low": their position is the suffix kind
  int scaleBlock = kNone;                 // "scale_Hi"/"scale_Lo": their position is the suffix kind
  std::span<const int> dataLengths = {};  // by block kind: bytes of a tag read on its own (-1: as it is)
  // Channels from this number on take a value written with `highChannelWrite` (0: none).
  int writableFromChannel = 0;
  int highChannelWrite = kNone;
  // The hints of the four levels of "alarm" and "ASP": each level's ranges together (false),
  // or every level of the first range before every level of the next (true).
  bool levelHintsByRange = false;
  // The types an address may ask for follow its row's default type alone (Short: Byte, Short
  // or Word; DWord: those and DWord; Double: Float or Double), prefix rows as channel rows;
  // false: a prefix row takes its own type only, Char, Long and DWord rows any but a channel's.
  bool typesByDefault = false;
};

// What a driver's tables are written with.
namespace table_rows {
inline constexpr int kDefault = DATATYPE_DEFAULT;
inline constexpr int kString = DATATYPE_STRING;
inline constexpr int kBoolean = DATATYPE_BOOLEAN;
inline constexpr int kShort = DATATYPE_SHORT;
inline constexpr int kDWord = DATATYPE_DWORD;
inline constexpr int kFloat = DATATYPE_FLOAT;
inline constexpr int kDouble = DATATYPE_DOUBLE;
}  // namespace table_rows

// The bytes of one channel's record in the measured-data block.
inline constexpr int kMeasuredRecordBytes = 12;
// The channels of one read block.
inline constexpr int kChannelsPerBlock = 560;

}  // namespace nx::yokogawa::recorder
