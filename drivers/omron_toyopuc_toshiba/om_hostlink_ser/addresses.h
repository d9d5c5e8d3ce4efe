// The Host Link driver's addresses: two area letters ("IR", "HR", "AR", "LR", "DM", "TC", or any
// letter and "C" for timer/counter present values, read as "RC"), the word number, then a bit
// (".b"), a string length with its byte order (".nnH" / ".nnL"), or array dimensions ("[c]" /
// "[r][c]"). The check resolves the data type and access, limits the words to the model's areas
// (DM 1000-1999 of a C20H is read-only) and gives the normal form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nx::omron::hostlink {

enum class Model : std::uint8_t { C20H, C200H, CQM1, Open };
inline constexpr int kModelCount = 4;

enum class StringOrder : std::uint8_t { None, High, Low };

inline constexpr int kMaxStringLength = 58;
inline constexpr int kMaxArrayBytes = 58;

struct HostLinkAddress {
  std::uint32_t word = 0;
  int bit = -1;          // or the string length; -1: none
  char letters[2] = {};  // as written ("RC" for a present value)
  char areaCode = 0;     // of the commands: R, H, J, L, D, C or G
  std::uint16_t mask = 0xFFFF;
  int rows = -1;  // -1: no array
  int columns = -1;
  int arrayBytes = 0;
  StringOrder order = StringOrder::None;

  bool IsArray() const { return rows >= 0; }
  bool IsString() const { return order != StringOrder::None; }
  std::uint32_t Block() const { return word / 24; }
  std::uint32_t OffsetInBlock() const { return word % 24; }
};

// The index of the model named `name` in any case; -1 for any other name.
int HostLinkModelIndex(std::u16string_view name);

// Checks `text` (any case) for the model: a kAddress* code of driver_hooks.h. `dataType` and
// `access` (-1: the address's default) are resolved when valid; `address` is filled.
int CheckHostLinkAddress(std::u16string_view text, Model model, int& dataType, int& access, HostLinkAddress& address);

std::u16string HostLinkNormalForm(const HostLinkAddress& address);

// The highest word number of the area (by its area code) on the model.
std::uint32_t HighestWord(Model model, char areaCode);

}  // namespace nx::omron::hostlink
