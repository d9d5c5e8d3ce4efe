// The controller's parameters, one row each: every valid tag address is a parameter of this
// table (a variable type and a hexadecimal address), with its name (also the name of its
// generated tag), access, the models that have it, its default and allowed data types, its
// scaling class and its tag group; and the 32 status bits of C0:0001 with the models that have
// each. The address check, value scaling and tag generation all read these tables.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/tempctl/models.h"

namespace nx::tempctl {

// The data types a parameter takes beside its default.
enum class Allowed : std::uint8_t {
  Any,      // Boolean, Long, DWord, Float
  Numbers,  // Long, DWord, Float
  Byte,     // operation commands
  String,   // the controller attributes
};

// The group of the parameter's generated tag (the order of the group texts).
enum class Group : std::uint8_t { Adjustment, Advanced, Communication, Initial, Operation, Protect, Services };

// How a Float value relates to the controller's whole number.
inline constexpr std::int8_t kScaledOrWhole = -1;  // by the scaling factor where scaled, else whole
inline constexpr std::int8_t kTenths = 0;
inline constexpr std::int8_t kHundredths = 1;
inline constexpr std::int8_t kByInputType = 2;  // tenths, or hundredths for an enhanced analog input

struct Parameter {
  std::u16string_view variableType;  // "C0", "C1", "C3" or "SV"
  std::uint16_t address;
  std::u16string_view name;
  bool writable;
  ModelSet models;
  DATATYPE defaultType;
  Allowed allowed;
  std::int8_t scaling;
  Group group;
};

std::span<const Parameter> Parameters();

// The parameter of a variable type and address (the type in any case); null when none.
const Parameter* FindParameter(std::u16string_view variableType, std::uint16_t address);

// The parameter whose values carry the status bits.
inline constexpr std::u16string_view kStatusType = u"C0";
inline constexpr std::uint16_t kStatusAddress = 0x0001;
inline constexpr int kStatusBits = 32;

struct StatusBit {
  std::u16string_view name;  // empty: no controller has the bit
  ModelSet models;
};

// Bit 0 to 31 of the status word.
const StatusBit& StatusBitAt(int bit);

// Whether the type is one the parameter takes.
bool TakesType(const Parameter& parameter, DATATYPE type);

// Operation commands (variable type SV) go as operation frames; SV:0503 reads the controller's
// attributes.
inline constexpr std::uint16_t kAttributesAddress = 0x0503;
inline constexpr std::uint16_t kOperationModeAddress = 0x0006;
bool IsOperation(const Parameter& parameter);
bool IsAttributes(const Parameter& parameter);

// The parameters whose Float values the Process Value Scaling factor divides.
bool IsScaledByProcessValueScaling(const Parameter& parameter);

// The digit of the variable type in the read blocks' keys (C0, C1, C3).
int VariableTypeDigit(const Parameter& parameter);

}  // namespace nx::tempctl
