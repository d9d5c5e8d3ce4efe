// PCCC data-table addresses (N7:0, B3:2/5, T4:1.ACC, I:1.0/3, ST9:0, HSC:0.ACC): the record a
// parsed address fills and the one syntax machine that reads it. Drivers differ in a few
// syntax rules (how many file letters, which model has octal I/O, which models address I/O by
// slot, the ST "W" suffix, "_" in sub-element names); they pass those as a PcccSyntax.
#pragma once

#include <cstdint>
#include <string_view>

namespace nx::pccc {

struct PcccAddress {
  int model = 0;
  char16_t fileLetter1 = 0;
  char16_t fileLetter2 = 0;
  char16_t fileLetter3 = 0;
  int fileNumber = -1;               // -1 when absent
  int element = -1;                  // -1 when absent; SLC slot I/O: the image-table word once validated
  int elementAsTyped = -1;           // before the bit overflowed into it
  int slotWord = 0;                  // I:1.2: the word within the slot
  int bit = -1;                      // after overflow handling; -1 when absent
  int bitAsTyped = -1;               // the number after '/' as typed (A file: a string length)
  std::uint32_t subElementName = 0;  // up to four letters, first letter in the highest used byte
  int arrayRows = 0;
  int arrayColumns = 0;
  int oneDimensional = 0;
  int isFunctionFile = 0;
  std::uint16_t blockOffset = 0;
  std::uint16_t bitMask = 0;
  std::uint16_t blockStart = 0;
  std::uint16_t frameElement = 0;
  std::uint16_t fileTypeCode = 0;
  std::uint16_t frameFileNumber = 0;
  std::uint16_t functionFileInstance = 0;
  std::uint16_t modelCopy = 0;
  std::uint16_t readSize = 0;
  std::uint16_t subElementOffset = 0;
  std::uint16_t oddLength = 0;
  int elementCount = 0;
  int keepWrittenString = 0;

  bool HasArray() const { return arrayColumns > 0; }
  bool IsIoFile() const { return fileLetter1 == u'O' || fileLetter1 == u'I'; }
};

// The codes of the framework's address check.
enum class AddressCode : int {
  Valid = 0,
  Syntax = 1,
  DataType = 2,
  ReadOnly = 3,
  Model = 4,
  Range = 5,
  NotSupported = 6,
  ArraySize = 7,
  NoArrays = 8,
};

// Bit `model` of a mask of model indexes.
constexpr bool InMask(std::uint32_t mask, int model) { return model >= 0 && model < 32 && ((mask >> model) & 1u) != 0; }

// The syntax rules in which the drivers' address languages differ.
struct PcccSyntax {
  int maxFileLetters = 3;              // 2: no third letter
  int plc5Model = 7;                   // the PLC-5: octal O and I, its byte order of characters
  std::uint32_t slotModels = 0x7Cu;    // bit n: model n addresses O and I by slot (I:1.2)
  bool writtenStringSuffix = true;     // "W" after the element of an ST address
  bool underscoreInSubElement = true;  // '_' is a sub-element letter (RTC:0._SET)
  bool arraysAfterBits = false;        // an array of bits: B3:0/4[2][8]
  std::uint32_t plc5Models = 0;        // bit n: model n is a PLC-5 as well as plc5Model

  bool IsSlotModel(int model) const { return InMask(slotModels, model); }
  bool IsPlc5Model(int model) const { return model == plc5Model || InMask(plc5Models, model); }
};

// The rules of the serial driver's address language, the fullest of them.
inline constexpr PcccSyntax kSerialSyntax{};

// Reads `text` into `address` (whose model must be set; every other field is reset first).
// Letters may be of either case and are stored in upper case. False on a syntax error.
bool ParsePcccAddress(std::u16string_view text, const PcccSyntax& syntax, PcccAddress& address);

// "ACC" -> 0x414343: up to four upper-case letters, big-endian; 0 for an empty name.
constexpr std::uint32_t PackSubElement(std::string_view name) {
  std::uint32_t packed = 0;
  for (char c : name) packed = packed * 256u + static_cast<unsigned char>(c);
  return packed;
}

}  // namespace nx::pccc
