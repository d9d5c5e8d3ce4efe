// How the event view prints: margins (hundredths of an inch), the header/footer font and
// the content font, separator lines and which of the first four columns are printed (the
// message column always is). The values live in the application profile, section
// "Event Printing".
#pragma once

#include <array>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::eventlog {

struct PrintFont {
  CString faceName;
  int pointSize = 0;
  int weight = 0;
  bool italic = false;
};

struct EventPrintSettings {
  enum Margin { kLeft, kRight, kTop, kBottom, kMarginCount };
  // The widest margins a letter page leaves room for, in inches.
  static constexpr double kMaxHorizontalInches = 8.5;
  static constexpr double kMaxVerticalInches = 11.0;
  static constexpr int kPrintableColumns = 4;

  std::array<int, kMarginCount> margins{50, 50, 50, 50};
  PrintFont headerFooter;
  PrintFont content;
  bool separatorLines = true;
  // Date, time, user name and source.
  std::array<bool, kPrintableColumns> printColumns{true, true, true, true};

  // The profile's values; the face names default to the texts the resource file gives.
  static EventPrintSettings Load();
  void Save() const;
};

// A refusal of margins typed in inches: the two keys whose sum (or the key whose value)
// passes the limit.
struct MarginProblem {
  const WCHAR* firstKey = nullptr;
  const WCHAR* secondKey = nullptr;
  double limit = 0;
};

// Checks margins typed in inches (left, right, top, bottom): each lies between 0 and the
// page's width or height, and each pair together within it. Nothing when they fit.
bool CheckMargins(const std::array<double, EventPrintSettings::kMarginCount>& inches, MarginProblem& problem);

// The margin keys, in the order of EventPrintSettings::Margin.
const WCHAR* MarginKey(int margin);

}  // namespace nx::eventlog
