// The GE Series 90 / PACSystems memory as data: the twenty memory types with their letters,
// class, segment selectors and access; the models with the highest address number of each
// memory type; the controller's system variables.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::ge {

// Memory type numbers. The string forms (12, 15, 16, 18) are chosen by the " M" suffix.
enum GeMemory : int {
  kGeI = 0,
  kGeQ = 1,
  kGeG = 2,
  kGeM = 3,
  kGeT = 4,
  kGeS = 5,
  kGeSA = 6,
  kGeSB = 7,
  kGeSC = 8,
  kGeR = 9,
  kGeAI = 10,
  kGeAQ = 11,
  kGeRString = 12,
  kGeP = 13,
  kGeL = 14,
  kGePString = 15,
  kGeLString = 16,
  kGeW = 17,
  kGeWString = 18,
  kGeSystemVariable = 19,
};
inline constexpr int kGeMemoryTypeCount = 20;

enum class GeMemoryClass : std::uint8_t { Discrete, Word, System };

struct GeMemoryType {
  std::u16string_view letters;  // as printed (the string forms print their base letter)
  GeMemoryClass memoryClass;
  std::uint8_t wordSelector;  // word/byte segment selector
  std::uint8_t bitSelector;
  bool readOnly;
};

// Indexed by memory type number.
const GeMemoryType& GeMemoryTypeOf(int memoryType);
bool IsGeStringForm(int memoryType);

// A limit of 0xFFFF: the memory type does not exist on the model.
inline constexpr std::uint16_t kGeNotAvailable = 0xFFFF;

struct GeModel {
  std::u16string_view name;
  std::array<std::uint16_t, kGeMemoryTypeCount> limits;  // by memory type number
};

// The models of the Ethernet driver, by model index ("GeMemoryLimits").
std::span<const GeModel> GeEthernetModels();
inline constexpr int kGeModelHornerOcs = 13;
inline constexpr int kGeModelPacSystems = 14;

// The models of the serial drivers, by model index ("GeSerialMemoryLimits"): every one has the
// first thirteen memory types and none of the others. From index 7 on, a model needs a privilege
// change before reads.
std::span<const GeModel> GeSerialModels();
inline constexpr int kGeSerialFirstPrivilegedModel = 7;

// The model's index in the list, compared without case; -1 for another name.
int GeModelIndex(std::span<const GeModel> models, std::u16string_view name);

struct GeSystemVariable {
  std::u16string_view name;
  std::uint8_t service;  // 0x01 short status, 0x25 time and date
  std::uint8_t byteOffset;
  std::uint8_t replyLength;
  DATATYPE dataType;
  std::uint16_t mask;
  std::uint8_t shift;
};

std::span<const GeSystemVariable> GeSystemVariables();

}  // namespace nx::ge
