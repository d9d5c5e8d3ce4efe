// Logix tag addresses: a controller tag named by its symbol, with program scope, structure
// members, subscripts, and at most one ending (a bit, a string length or an array read). The
// parser turns an address into the CIP symbolic request path and everything the requests and
// replies of the tag need, or into the address check code that says what is wrong with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nx::cipnet {

inline constexpr std::uint16_t kNoElement = 0xFFFF;
inline constexpr std::uint16_t kNoBit = 0xFFFF;
inline constexpr std::uint32_t kAllBits = 0xFFFFFFFF;
// Addresses longer than this (blanks removed) are refused.
inline constexpr std::size_t kMaxAddressLength = 1024;

struct LogixTagAddress {
  std::u16string text;                          // the address without blanks, upper case
  std::vector<std::uint8_t> path;               // the symbolic request path
  std::u16string programName;                   // what follows the colon of a "PROGRAM:" scope
  std::uint16_t lastElementIndex = kNoElement;  // the last element segment, when the address ends in one
  std::int32_t lastElementOffset = -1;          // where that segment begins in the path
  bool programScope = false;
  bool bit = false;                  // a bit, a BOOL array element or a run of bits
  std::uint16_t bitNumber = kNoBit;  // 0..31, or the whole subscript of a BOOL array element
  bool boolArray = false;            // the bit belongs to a BOOL array, which the controller keeps in 32-bit words
  std::uint16_t bitWidth = 0;        // 1, 2 or 4: bytes of the word that holds the bit
  std::uint32_t dataSize = 0;        // bytes of an array read or a string buffer; 0: the data type's size
  std::uint16_t stringLength = 0;
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
  std::uint32_t elementCount = 0;
  std::uint32_t bitMask = kAllBits;
  int statisticId = 0;  // a statistics tag's ID, 0 for a controller tag
};

// Checks a Logix tag address for a tag of `dataType` (in and out: an array type comes back as
// its element type unless the address reads an array; a Boolean or String form chooses that type
// when the type was Default, in which case `dataType` holds the device's default type and
// `typeIsDefault` is true). Returns an address check code and fills `address` on success.
int ParseLogixAddress(std::u16string_view text, int& dataType, bool typeIsDefault, LogixTagAddress& address);

// The whole check of a Logix device's address: statistics tags by name, then a controller tag
// with the device's default type standing in for Default.
int ParseLogixTagAddress(std::u16string_view text, int& dataType, int deviceDefaultType, LogixTagAddress& address);

// Blanks between two characters of a name ("motor speed" in "Program:Main.motor speed"): the
// name around the first such run, as typed; empty when blanks stand only around the address's
// punctuation. Tag start drops every blank of a stored address; a typed one with a blank inside
// a name names another tag than the one meant, so the address check refuses it.
std::u16string_view BlankInsideName(std::u16string_view text);

// The address of the ".LEN" member that holds the length of a "<string>.DATA/n" address;
// empty when the address has no ".DATA/".
std::u16string StringLengthAddress(std::u16string_view text);

}  // namespace nx::cipnet
