// The remote machine name the user types on the OPC server page: a dotted address, read
// leniently (blanks anywhere between the digits), is stored in its plain form; any other text
// is a computer name, kept as typed.
#pragma once

#include <string>
#include <string_view>

namespace nx::opclink {

struct MachineName {
  enum class Kind { kComputer, kAddress, kBadAddress };
  Kind kind = Kind::kComputer;
  std::u16string text;  // the name to store: "a.b.c.d" for an address, the text for a computer
};

// Four numbers of up to three digits between periods, blanks skipped between digits and
// around the numbers but nothing after the fourth number's blanks, make an address; one with
// a number above 255, or all 0, or all 255 is a bad address. Anything else names a computer.
MachineName ReadMachineName(std::u16string_view text);

}  // namespace nx::opclink
