// What an online upload of a controller's project brings back, and how each reply is read:
// the symbols of the controller and of every program (symbol instance records), the structure
// types they use (template attributes and template definitions, read in fragments) and the
// program object instances (program handles). Every parser reads through a bounded reader,
// checks each length and count against the bytes present before it allocates, and says what
// was wrong with a reply it cannot take; what it added before stays.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drivers/ab_pccc/cipnet/generation/logix_types.h"
#include "drivers/ab_pccc/cipnet/upload/member_resolution.h"

namespace nx::cipnet {

// Programs and program objects an upload keeps.
inline constexpr std::size_t kUploadPrograms = 512;

struct LogixSymbol {
  std::u16string name;
  std::uint16_t typeWord = 0;  // low 12 bits: CIP type code or template instance; bit 15: structure
  std::uint16_t instance = 0;
  Subscripts dimensions{};                  // of a BOOL array: in bits
  const LogixDataType* dataType = nullptr;  // once tags were generated from it, or its attributes read
  std::uint32_t address = 0;                // attribute 3: where the symbol lives in the controller
  std::uint16_t attribute6 = 0;
  bool processed = false;  // its tags were generated
  bool IsStructure() const { return (typeWord & 0x8000) != 0; }
};

struct LogixSymbolTable {
  std::u16string name;                       // of a program; empty for the controller
  std::vector<std::uint8_t> programSegment;  // a program's symbol segment
  std::uint16_t symbolInstance = 0;          // of a program's own symbol
  std::uint16_t programInstance = 0;         // of a program's object, matched by the upload
  std::vector<LogixSymbol> symbols;          // in upload order, one per name

  // False when a symbol of that name is there already.
  bool Add(LogixSymbol symbol);
  // The symbol of that name, any letter case; null when there is none.
  const LogixSymbol* Find(std::u16string_view name) const;

 private:
  std::unordered_map<std::u16string, std::size_t> m_byName;  // upper-case name: position in symbols
};

enum class UploadFault {
  None,
  InvalidSymbol,    // a symbol record without a name, type or instance
  TooManyPrograms,  // more programs than the upload keeps
  TooManyHandles,   // more program objects than the upload keeps
  BadTemplate,      // template attributes too short, or a definition that cannot hold its members
  NoProgress,       // a page that asks for more but brings the upload no further
};

class UploadState {
 public:
  LogixSymbolTable controller;
  std::array<std::unique_ptr<LogixSymbolTable>, kUploadPrograms> programs;
  LogixSymbolTable* current = &controller;  // the table the symbol upload fills
  std::size_t programIndex = 0;             // the next program table
  std::uint32_t programCount = 0;
  std::uint32_t symbolCount = 0;

  LogixDataType dataTypes;  // the controller's structure types
  TemplateWorkList templates;
  std::uint16_t currentTemplateWord = 0;
  std::uint32_t templateReadOffset = 0;
  std::uint32_t templateReadCount = 0;

  std::array<std::uint16_t, kUploadPrograms> handles{};
  std::array<std::uint32_t, kUploadPrograms> handleValues{};
  std::size_t handleIndex = 0;

  // Position of the first handle value equal to `value`.
  std::optional<std::size_t> FindHandleValue(std::uint32_t value) const;
  // The structure type words of every symbol of every table into the work list (emptied
  // first); how many symbols have one.
  std::size_t FillTemplateWorkList();

  // The template definition being read.
  struct TemplateParse {
    LogixDataType* type = nullptr;
    int phase = 0;  // 0 member records, 1 names
    std::uint32_t countdown = 0;
    std::uint32_t memberCount = 0;
  };
  TemplateParse templateParse;
  std::uint32_t unnamedTypeCounter = 0;
};

// A page of symbol instance records into the current table (program symbols make program
// tables); the last instance read, 0 when none.
struct SymbolPage {
  std::uint16_t lastInstance = 0;
  UploadFault fault = UploadFault::None;
};
SymbolPage ParseSymbolRecords(UploadState& state, std::span<const std::uint8_t> data);

// The attributes of the template of currentTemplateWord: its type made ready for its
// definition, of which templateReadCount bytes are to be read from offset 0.
UploadFault ParseTemplateAttributes(UploadState& state, std::span<const std::uint8_t> data);

// A fragment of the current template's definition: bytes consumed (the fragment's size when it
// held nothing whole), from which the next fragment goes on.
std::size_t ParseTemplateMembers(UploadState& state, std::span<const std::uint8_t> data);

// A page of program object instances; the last one, from which the next page starts again.
struct HandlePage {
  std::uint16_t lastHandle = 0;
  UploadFault fault = UploadFault::None;
};
HandlePage ParseProgramHandles(UploadState& state, std::span<const std::uint8_t> data);

}  // namespace nx::cipnet
