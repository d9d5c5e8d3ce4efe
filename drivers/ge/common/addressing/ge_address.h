// The GE address check: memory references (R100, %I17, AO5, R100.5, R1 [10] F, R1-R10 M H,
// L100PROG1, 100R), the controller's system variables (_PROGNUM) and published symbolic
// variables (!Tank {3}.Level [10]). The parse is a function of the text, the device's model and
// its block size; the check then applies the memory type's data-type, access, range and block
// rules and gives the record the request engine places, and the normal form written back into
// the tag. The serial drivers' reduced syntax is the same grammar with fewer forms.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "drivers/ge/common/addressing/memory_types.h"

namespace nx::ge {

enum GeSuffix : int { kGeSuffixNone = -1, kGeSuffixF = 0, kGeSuffixS, kGeSuffixL, kGeSuffixBcd, kGeSuffixM };

// One element index of a symbolic variable's last element part ("{3}"), as typed; empty when absent.
using GeElementIndex = std::u16string;

struct _tagGEADDRESS {
  int memoryType = -1;
  std::uint16_t offset = 0;  // address number - 1
  std::int16_t wordSelector = 0;
  std::int16_t bitSelector = 0;
  std::int16_t blockNumber = 0;
  std::int32_t bitMask = -1;
  std::int16_t offsetInBlock = 0;  // registers (word memory) or bytes (discrete memory)
  std::uint32_t arraySize = 0;     // elements while parsing, then bytes; 0: no array
  bool discrete = false;
  int blockSize = 0;
  int bitNumber = -1;
  bool hasProgramBlockName = false;
  std::u16string programBlockName;  // upper-cased
  bool systemVariable = false;
  int systemVariableIndex = 0;
  int systemVariableKind = 0;
  std::u16string systemVariableName;  // as typed
  int elementNumber = 0;
  std::int16_t byteOffset = 0;
  std::uint8_t shift = 0;
  int modelIndex = -1;
  int addressNumber = 0;  // as typed; a string range's first register
  std::uint32_t rows = kNoDimension;
  std::uint32_t columns = kNoDimension;
  bool percent = false;
  bool hasSuffix = false;
  int suffixKind = kGeSuffixNone;
  std::uint16_t rangeBound = 0;  // a string range's last register; 0: no range
  int stringLength = 0;          // bytes
  bool byteOrderGiven = false;
  bool highByteFirst = false;
  bool symbolic = false;
  std::u16string symbolicName;       // with the element parts of its members normalised
  GeElementIndex elementIndexes[2];  // the last element part's indexes

  static constexpr std::uint32_t kNoDimension = UINT32_MAX;
  bool IsArray() const { return columns != kNoDimension; }
};

// The forms a driver takes. The serial drivers take no "%", no "O" for "Q", no bit form, no
// suffix after an array, no program blocks, system or symbolic variables, the first thirteen
// memory types, string ranges of 64 registers, and an empty text is a syntax error
// (drivers/ge/common/addressing/serial.h).
struct GeGrammar {
  bool percent = true;
  bool letterO = true;
  bool bitForm = true;
  bool suffixAfterArray = true;
  bool programBlocks = true;
  bool systemVariables = true;
  bool symbolic = true;
  int highestMemoryType = kGeWString;
  unsigned longestStringRange = 127;  // end - start
  bool emptyTextMissing = true;       // code 9 for an empty text, else code 1
};

// What the check needs of the device.
struct GeAddressDevice {
  std::span<const GeModel> models = GeEthernetModels();
  int modelIndex = -1;  // -1: a model name not in the list
  int blockSize = 0;    // MaxBytesPerRequest; 0 or less, or above 2048, counts as 2048
  GeGrammar grammar = {};
};

// The grammar alone, with the model's limits (check codes of drivers/vallib_3/driver_hooks.h).
int ParseGeAddress(std::u16string_view text, const GeAddressDevice& device, _tagGEADDRESS& out);

// The whole check: `dataType` and `access` are in/out (-1 asks for the address's default; an
// array form comes back as code + 20).
int CheckGeAddress(std::u16string_view text, const GeAddressDevice& device, int& dataType, int& access,
                   _tagGEADDRESS& out);

// "R100", "%R100.05", "R1-R10 M H", "L100PROG1 [10] F", "_PROGNUM", "!Tank {3}.Level [10]".
std::u16string GeNormalForm(const _tagGEADDRESS& address);

}  // namespace nx::ge
