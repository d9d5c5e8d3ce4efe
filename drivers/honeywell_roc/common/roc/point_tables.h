// The point types a ROC device has and the parameters of each, as the drivers' data files
// describe them: which models have a point type and a parameter, which may write it, its data
// type, its bits, its place in the point's data and, for ROC Plus, its name and the firmware
// version that brought it. The address check, the hints, the block reads and tag generation
// all read these tables.
//
// The data file is text, one record a line; '#' starts a comment, blank lines are skipped,
// fields are separated by blanks and a text with blanks is written in double quotes:
//
//   point <type> <model mask> [set=<type>] [name=<text>]
//   param <type> <first> <count> <data type> <bits> <offset> <model mask> <write mask> [ref3]
//         [version=<firmware>] [name=<text>]
//
// `point` declares a point type (0-255): the models that have it (hexadecimal with 0x, or
// decimal) and, with `set`, the point type whose parameters it shares (declared before it).
// `param` gives one entry of a point type's own parameters: its first parameter number, how many
// consecutive parameters it covers, the data type's name ("Float", "DWord", ...), the bits a
// byte parameter may be addressed by (8) or "-", the byte offset of its first parameter in the
// point's data, the models that have it and those that may write it; `ref3` marks a DWord that
// travels as 3 bytes (a point reference). Entries follow in the order of their offsets. Every
// line is checked as it is read: a bad one is refused with its line number and the reason, and
// the others stay.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/datatype.h"

namespace nx::roc {

inline constexpr int kHighestLogical = 255;
inline constexpr int kNoBits = -1;

struct ParameterEntry {
  int first = 0;
  int count = 1;
  DATATYPE type = DATATYPE_BYTE;
  int bits = kNoBits;
  int offset = 0;
  std::uint16_t modelMask = 0xFFFF;
  std::uint16_t writeMask = 0;
  bool threeBytes = false;
  float minVersion = 0;
  std::string name;
  int size = 0;  // bytes the entry takes in the point's data (all its parameters)

  bool Holds(int parameter) const { return parameter >= first && parameter < first + count; }
  // Where parameter `parameter` of the entry lies, and its size.
  int OffsetOf(int parameter) const { return offset + (parameter - first) * ElementSize(); }
  int ElementSize() const { return count > 0 ? size / count : size; }
};

struct PointType {
  int number = 0;
  std::uint16_t modelMask = 0xFFFF;
  int parameterSet = 0;  // the point type whose entries it has
  std::string name;
};

class PointTables {
 public:
  const PointType* Find(int pointType) const;
  // The entries a point type has (its set's).
  std::span<const ParameterEntry> ParametersOf(const PointType& type) const;
  // Every point type, in ascending order.
  std::span<const PointType> Types() const { return m_types; }

  // For the loader: a point type and an entry of one (entries of a point type in offset order).
  bool Declare(const PointType& type);
  void Add(int pointType, const ParameterEntry& entry);
  // Sizes every entry from the offset of the entry after it (the last: its data type's size).
  void Settle();

 private:
  struct Set {
    int pointType = 0;
    std::vector<ParameterEntry> entries;
  };
  Set* SetOf(int pointType);
  const Set* SetOf(int pointType) const;

  std::vector<PointType> m_types;
  std::vector<Set> m_sets;
};

// The bytes an element of `type` takes where the tables give no next offset: 1 for Boolean,
// Char and Byte, 2 for Short, Word and BCD, 4 for Long, DWord, Float and Date, 10 for any other.
int ElementBytes(DATATYPE type);

struct TableProblem {
  int line = 0;
  std::string reason;
};

struct LoadedTables {
  PointTables tables;
  std::vector<TableProblem> problems;
};

// The tables of a data file's text.
LoadedTables LoadPointTables(std::string_view text);

}  // namespace nx::roc
