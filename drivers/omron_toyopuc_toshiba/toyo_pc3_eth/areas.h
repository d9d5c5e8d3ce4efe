// The Toyopuc Ethernet driver's models and the controllers' memory: the 32 areas (bit areas
// numbered in bits, word areas in words, each at its byte address, some only on the PC3 and
// PC10G, some with a fixed program number, some with a PC10G extension range) and the 83 banks
// of the PC10G's bank areas (U above 7FFF, EB and FR), all numbers hexadecimal. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nx::toyopuc::eth {

enum class Model : std::uint8_t { Pc2 = 0, Pc3 = 1, Pc10g = 2 };
inline constexpr int kModelCount = 3;

std::u16string_view ModelName(Model model);
// The model of a name, case ignored.
std::optional<Model> ModelOf(std::u16string_view name);
std::optional<Model> ModelAt(int index);
// Whether the model takes the program prefixes P1- to P3- (and the extended areas).
constexpr bool HasPrograms(Model model) { return model != Model::Pc2; }

enum class AreaKind : std::uint8_t { Bit, Word };

inline constexpr std::uint8_t kAllModels = 0x7;
inline constexpr std::uint8_t kPc3Up = 0x6;
inline constexpr std::uint8_t kPc10gOnly = 0x4;
inline constexpr std::uint8_t kPc2Pc3 = 0x3;

struct Extension {
  std::uint32_t min = 0;  // in the area's unit
  std::uint32_t max = 0;
  std::uint16_t byteBase = 0;  // of min
};

struct Area {
  std::u16string_view name;
  std::uint8_t models = kAllModels;  // bit m: on model m
  AreaKind kind = AreaKind::Bit;
  std::uint32_t max = 0;  // the highest bit of a bit area, word of a word area
  std::uint16_t byteBase = 0;
  std::uint8_t fixedProgram = 0;                      // 0: the area takes P1- to P3-; else the program it always has
  std::optional<Extension> extension = std::nullopt;  // on the PC10G

  bool On(Model model) const { return (models >> static_cast<unsigned>(model) & 1) != 0; }
};

// The areas in table order (an area's index keys its blocks).
std::span<const Area> Areas();
// The area of a name, case ignored; its index in Areas().
std::optional<std::size_t> AreaIndexOf(std::u16string_view name);

// One bank of a PC10G bank area: the word addresses it holds, as written in the address.
struct Bank {
  std::u16string_view name;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::uint16_t number = 0;  // 0x04 to 0x7F
};
std::span<const Bank> Banks();
// Whether an address of this area and number is a bank address: U above 7FFF, any EB or FR.
bool IsBankAddress(std::u16string_view name, std::uint32_t address);
// The bank holding the address; its index in Banks().
std::optional<std::size_t> BankIndexOf(std::u16string_view name, std::uint32_t address);

}  // namespace nx::toyopuc::eth
