// The records of a Concept variable export file: one line of six ';'-separated fields (kind,
// name, type, address, unused, comment), each field optionally in double quotes. Pure text
// work, no file and no logging: the import (concept_import.h) reads the lines and reports.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::kit {

// Longest stored text of each field, by field number 1 to 6.
inline constexpr std::size_t kFieldLimits[] = {4, 32, 32, 16, 32, 64};
inline constexpr int kFieldCount = 6;

// What one record line gives.
struct ConceptRecord {
  enum class Outcome {
    Tag,       // a tag to add: name, type, address and description are set
    Skipped,   // a record without a variable (kind beginning with 'S', empty address)
    BadField,  // field `badField` is missing or too long
  };
  Outcome outcome = Outcome::Skipped;
  int badField = 0;
  std::u16string name;
  std::u16string type;
  std::u16string address;
  std::u16string description;  // cut to its limit
  bool descriptionCut = false;
};

ConceptRecord ParseConceptRecord(std::u16string_view line);

// The data type a Concept type name stands for (any case); nothing for a type without one.
std::optional<DATATYPE> ConceptDataType(std::u16string_view typeName);

// A name fit for a tag: a first character that is neither a letter nor a digit becomes '0',
// any later one that is neither a letter, a digit nor '_' becomes '_'.
std::u16string FixTagName(std::u16string_view name);

// Clients may write a variable unless its address is in the input areas (1xxxxx, 3xxxxx).
bool IsWritableAddress(std::u16string_view address);

}  // namespace nx::kit
