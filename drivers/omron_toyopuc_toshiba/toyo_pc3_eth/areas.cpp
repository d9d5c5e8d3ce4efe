#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/areas.h"

#include <array>

#include "platform/text/compare.h"

namespace nx::toyopuc::eth {
namespace {

constexpr std::array<std::u16string_view, kModelCount> kModelNames{u"PC2/PC2 Interchange", u"PC3 Device",
                                                                   u"PC10G Device"};

constexpr std::uint32_t kBankWords = 0x8000;
// U's words above this one are in its banks.
constexpr std::uint32_t kHighestUWord = 0x7FFF;

using K = AreaKind;
constexpr std::array<Area, 32> kAreas{{
    {u"P", kAllModels, K::Bit, 0x1FF, 0x0000, 0, Extension{0x1000, 0x17FF, 0xC000}},
    {u"K", kAllModels, K::Bit, 0x2FF, 0x0040},
    {u"V", kAllModels, K::Bit, 0x0FF, 0x00A0, 0, Extension{0x1000, 0x17FF, 0xC100}},
    {u"T", kAllModels, K::Bit, 0x1FF, 0x00C0, 0, Extension{0x1000, 0x17FF, 0xC200}},
    {u"C", kAllModels, K::Bit, 0x1FF, 0x00C0, 0, Extension{0x1000, 0x17FF, 0xC200}},
    {u"L", kAllModels, K::Bit, 0x7FF, 0x0100, 0, Extension{0x1000, 0x2FFF, 0xC400}},
    {u"X", kAllModels, K::Bit, 0x7FF, 0x0200},
    {u"Y", kAllModels, K::Bit, 0x7FF, 0x0200},
    {u"M", kAllModels, K::Bit, 0x7FF, 0x0300, 0, Extension{0x1000, 0x17FF, 0xC300}},
    {u"S", kAllModels, K::Word, 0x3FF, 0x0400, 0, Extension{0x1000, 0x13FF, 0xC800}},
    {u"N", kAllModels, K::Word, 0x1FF, 0x0C00, 0, Extension{0x1000, 0x17FF, 0xD000}},
    {u"R", kAllModels, K::Word, 0x7FF, 0x1000},
    {u"D", kAllModels, K::Word, 0x2FFF, 0x2000},
    {u"B", kPc2Pc3, K::Word, 0x1FFF, 0xC000},
    {u"JL", kPc10gOnly, K::Word, 0x1FFF, 0x8000},
    {u"JS", kPc10gOnly, K::Word, 0xFFF, 0xE000},
    {u"EX", kPc3Up, K::Bit, 0x7FF, 0x0B00, 4},
    {u"EY", kPc3Up, K::Bit, 0x7FF, 0x0B00, 4},
    {u"EM", kPc3Up, K::Bit, 0x1FFF, 0x0C00, 4},
    {u"EK", kPc3Up, K::Bit, 0xFFF, 0x0200, 4},
    {u"EV", kPc3Up, K::Bit, 0xFFF, 0x0400, 4},
    {u"ET", kPc3Up, K::Bit, 0x7FF, 0x0600, 4},
    {u"EC", kPc3Up, K::Bit, 0x7FF, 0x0600, 4},
    {u"EL", kPc3Up, K::Bit, 0x1FFF, 0x0700, 4},
    {u"EP", kPc3Up, K::Bit, 0xFFF, 0x0000, 4},
    {u"U", kPc3Up, K::Word, kHighestUWord, 0x0000, 5},
    {u"EN", kPc3Up, K::Word, 0x7FF, 0x2000, 4},
    {u"H", kPc3Up, K::Word, 0x7FF, 0x3000, 4},
    {u"ES", kPc3Up, K::Word, 0x7FF, 0x1000, 4},
    {u"GX", kPc3Up, K::Bit, 0xFFFF, 0x0000, 6},
    {u"GY", kPc3Up, K::Bit, 0xFFFF, 0x0000, 6},
    {u"GM", kPc3Up, K::Bit, 0xFFFF, 0x2000, 6},
}};

// U 08000-1FFFF in banks 04 to 06, EB 00000-7FFFF in banks 10 to 1F, FR 000000-1FFFFF in banks
// 40 to 7F: 8000 words a bank.
constexpr std::array<Bank, 83> MakeBanks() {
  std::array<Bank, 83> banks{};
  std::size_t at = 0;
  const auto add = [&](std::u16string_view name, std::uint32_t count, std::uint32_t firstWord,
                       std::uint16_t firstBank) {
    for (std::uint32_t i = 0; i < count; ++i) {
      banks[at++] = {name, firstWord + i * kBankWords, firstWord + (i + 1) * kBankWords - 1,
                     static_cast<std::uint16_t>(firstBank + i)};
    }
  };
  add(u"U", 3, 0x08000, 0x04);
  add(u"EB", 16, 0x00000, 0x10);
  add(u"FR", 64, 0x000000, 0x40);
  return banks;
}
constexpr std::array<Bank, 83> kBanks = MakeBanks();

bool Named(std::u16string_view a, std::u16string_view b) { return text::CompareNoCase(a, b) == 0; }

}  // namespace

std::u16string_view ModelName(Model model) { return kModelNames[static_cast<std::size_t>(model)]; }

std::optional<Model> ModelOf(std::u16string_view name) {
  for (std::size_t i = 0; i < kModelNames.size(); ++i) {
    if (Named(name, kModelNames[i])) return static_cast<Model>(i);
  }
  return std::nullopt;
}

std::optional<Model> ModelAt(int index) {
  if (index < 0 || index >= kModelCount) return std::nullopt;
  return static_cast<Model>(index);
}

std::span<const Area> Areas() { return kAreas; }

std::optional<std::size_t> AreaIndexOf(std::u16string_view name) {
  for (std::size_t i = 0; i < kAreas.size(); ++i) {
    if (Named(name, kAreas[i].name)) return i;
  }
  return std::nullopt;
}

std::span<const Bank> Banks() { return kBanks; }

bool IsBankAddress(std::u16string_view name, std::uint32_t address) {
  return Named(name, u"EB") || Named(name, u"FR") || (Named(name, u"U") && address > kHighestUWord);
}

std::optional<std::size_t> BankIndexOf(std::u16string_view name, std::uint32_t address) {
  for (std::size_t i = 0; i < kBanks.size(); ++i) {
    if (Named(name, kBanks[i].name) && address >= kBanks[i].first && address <= kBanks[i].last) return i;
  }
  return std::nullopt;
}

}  // namespace nx::toyopuc::eth
