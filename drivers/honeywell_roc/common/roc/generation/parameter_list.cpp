/*
 * Turns the text of a driver's parameter list into rows for online generation. DataLines splits
 * the text, then each line passes a chain of checks that stops at the first failure, which records
 * one problem and goes on with the next line. A row is stored after the last check, so the rows
 * hold nothing half checked. The caller gets rows and problems side by side and decides what a
 * problem means.
 */
#include "drivers/honeywell_roc/common/roc/generation/parameter_list.h"

#include <algorithm>

#include "drivers/honeywell_roc/common/roc/data_lines.h"
#include "platform/text/utf.h"

namespace nx::roc {
namespace {

constexpr std::size_t kRowFields = 6;
constexpr int kHighestPointType = 255;

std::u16string Wide(const std::string& field) { return text::Utf8ToUtf16(field); }

bool HasControl(const std::string& field) {
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count as
  // control characters.
  return std::any_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// "54", "54.3"; not "54.35", "54." or ".3".
bool OneDecimalAtMost(const std::string& field) {
  // In "54.3" the point is at 2 and 2 + 2 is the length 4; "54.35" has length 5 and fails.
  const std::size_t point = field.find('.');
  return DecimalNumber(field).has_value() && (point == std::string::npos || point + 2 == field.size());
}

}  // namespace

LoadedParameterList LoadParameterList(std::string_view text) {
  LoadedParameterList loaded;
  for (const DataLine& line : DataLines(text)) {
    const auto refuse = [&](std::string reason) { loaded.problems.push_back({line.number, std::move(reason)}); };
    if (!line.problem.empty()) {
      refuse(line.problem);
      continue;
    }
    const std::vector<std::string>& f = line.fields;
    if (f[0] != "row") {
      refuse("\"" + f[0] + "\" is no record");
      continue;
    }
    if (f.size() != kRowFields) {
      refuse("a row has " + std::to_string(kRowFields) + " fields");
      continue;
    }
    const auto pointType = WholeNumber(f[1], 0, kHighestPointType);
    if (!pointType) {
      refuse("the point type \"" + f[1] + "\" is no number of 0-255");
      continue;
    }
    const auto number = ParseParameterNumber(Wide(f[2]));
    // ParseParameterNumber rounds to one decimal, so the text itself is checked as well; otherwise
    // a second decimal would silently change the bit.
    if (!number || !OneDecimalAtMost(f[2])) {
      refuse("the parameter \"" + f[2] + "\" is no decimal number of 0-255");
      continue;
    }
    if (f[3] != "R/W" && f[3] != "R/O") {
      refuse("the access \"" + f[3] + "\" is neither R/W nor R/O");
      continue;
    }
    if (f[5].empty()) {
      refuse("a row has a name");
      continue;
    }
    if (std::any_of(f.begin(), f.end(), HasControl)) {
      refuse("a field holds a control character");
      continue;
    }
    loaded.rows.push_back({.pointType = static_cast<int>(*pointType),
                           .name = Wide(f[5]),
                           .parameter = number->parameter,
                           .tenth = number->tenth,
                           .description = Wide(f[5]),
                           .access = Wide(f[3]),
                           .dataType = Wide(f[4])});
  }
  return loaded;
}

}  // namespace nx::roc
