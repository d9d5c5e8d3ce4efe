/*
 * Keeps a fixed table of CPU models, each with one of three sets of address limits, and finds a
 * model's position by name.
 */
#include "drivers/siemens/s5_common/as511_models.h"

#include "drivers/kit/text/text_cursor.h"

namespace nx::s5 {
namespace {

// The values stand in the order of S5Area, by which the address check picks its limit; the last is
// for extended data blocks.
constexpr S5Limits kSmall = {127, 127, 255, 127, 127, 255, 0};
constexpr S5Limits kLargeIo = {511, 511, 255, 127, 127, 255, 0};
constexpr S5Limits kLarge = {511, 511, 255, 255, 255, 255, 0};

// A row's position is the index As511ModelIndex returns, so inserting or moving rows changes the
// index of others.
constexpr As511Model kModels[] = {
    {u"90U", kSmall},          {u"95U", kSmall},        {u"100U - 100", kSmall},       {u"100U - 101", kSmall},
    {u"100U - 103", kSmall},   {u"101U", kSmall},       {u"115U - 941", kSmall},       {u"115U - 942", kSmall},
    {u"115U - 943", kSmall},   {u"115U - 944", kSmall}, {u"115U - 945", kSmall, true}, {u"135U - 921", kLargeIo},
    {u"135U - 922", kLargeIo}, {u"135U - 928", kLarge}, {u"155U - 946", kLarge, true}, {u"155U - 947", kLarge, true},
};
static_assert(std::size(kModels) == 16);

}  // namespace

std::span<const As511Model> As511Models() { return kModels; }

std::optional<int> As511ModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (std::size_t i = 0; i < std::size(kModels); ++i) {
    if (kit::UpperAscii(kModels[i].name) == upper) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace nx::s5
