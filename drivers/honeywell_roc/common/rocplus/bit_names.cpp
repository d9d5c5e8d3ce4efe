/*
 * Reads the bit names from the data file's text and looks them up by point type, parameter, bit
 * and firmware. LoadBitNames takes the lines in order: Read checks a record and fills a BitName,
 * then Add stores it unless that bit has a name. The first reason found on a line becomes its
 * problem, and loading goes on with the next line.
 */
#include "drivers/honeywell_roc/common/rocplus/bit_names.h"

#include <algorithm>

#include "drivers/honeywell_roc/common/roc/data_lines.h"

namespace nx::rocplus {
namespace {

constexpr std::size_t kBitFields = 5;
constexpr std::int64_t kHighestNumber = 255;
constexpr std::int64_t kHighestBit = 7;

// Name and version are left out on purpose: a bit named again for another firmware counts as named
// twice.
bool Same(const BitName& a, const BitName& b) {
  return a.pointType == b.pointType && a.parameter == b.parameter && a.bit == b.bit;
}

// The bit name of a record's fields, or the reason it is refused.
std::string Read(const std::vector<std::string>& f, BitName& out) {
  // Needs at least one field. An empty answer means the record is good.
  if (f[0] != "bit") return "the record \"" + f[0] + "\" is no bit";
  // Must come before the fields 1 to 4 are read.
  if (f.size() < kBitFields) return "a bit needs its point type, parameter, bit and name";
  if (const auto unknown = roc::UnknownOption(f, kBitFields, {"version"})) {
    return "unknown option \"" + *unknown + "\"";
  }
  const auto type = roc::WholeNumber(f[1], 0, kHighestNumber);
  const auto parameter = roc::WholeNumber(f[2], 0, kHighestNumber);
  const auto bit = roc::WholeNumber(f[3], 0, kHighestBit);
  if (!type) return "the point type \"" + f[1] + "\" is not a number from 0 to 255";
  if (!parameter) return "the parameter \"" + f[2] + "\" is not a number from 0 to 255";
  if (!bit) return "the bit \"" + f[3] + "\" is not a number from 0 to 7";
  if (f[4].empty()) return "the bit's name is empty";
  // `out` is filled before the version is checked, so it counts only when no reason is returned.
  out = BitName{.pointType = static_cast<int>(*type),
                .parameter = static_cast<int>(*parameter),
                .bit = static_cast<int>(*bit),
                .name = f[4]};
  if (const auto version = roc::OptionOf(f, kBitFields, "version")) {
    const auto number = roc::DecimalNumber(*version);
    if (!number) return "the version \"" + *version + "\" is no decimal number";
    out.minVersion = static_cast<float>(*number);
  }
  return {};
}

}  // namespace

const BitName* BitNames::Find(int pointType, int parameter, int bit, float firmware) const {
  const BitName wanted{.pointType = pointType, .parameter = parameter, .bit = bit, .name = {}};
  const auto found = std::find_if(m_names.begin(), m_names.end(), [&](const BitName& n) { return Same(n, wanted); });
  // A bit has one entry at most, so one that is too new ends the search: with minVersion 2,
  // firmware 1.5 gets null and 2 gets the name.
  return found != m_names.end() && found->minVersion <= firmware ? &*found : nullptr;
}

bool BitNames::Add(BitName name) {
  if (std::any_of(m_names.begin(), m_names.end(), [&](const BitName& n) { return Same(n, name); })) return false;
  m_names.push_back(std::move(name));
  return true;
}

LoadedBitNames LoadBitNames(std::string_view text) {
  LoadedBitNames loaded;
  for (const roc::DataLine& line : roc::DataLines(text)) {
    std::string problem = line.problem;
    BitName name;
    if (problem.empty()) problem = Read(line.fields, name);
    // Add runs only for a record without a problem, so a refused line never takes the place of a
    // later good one.
    if (problem.empty() && !loaded.names.Add(name)) {
      problem = "bit " + line.fields[3] + " of " + line.fields[1] + "-" + line.fields[2] + " is named twice";
    }
    if (!problem.empty()) loaded.problems.push_back({line.number, std::move(problem)});
  }
  return loaded;
}

}  // namespace nx::rocplus
