// The Idec driver's tag addresses: an operand prefix of one or two letters ("I", "DW"), the
// number, and for L a bit ("L100.15") and for DS a length in characters ("DS0.128"), checked
// for the device's model. Numbers of the bit operands (I, Q, M and their byte and word views,
// and L) end in a bit digit 0-7. The check gives the framework's address code, the data type
// and access, and the normal form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/plc_protocols/drv_idec_serial/models.h"

namespace nx::idec {

// The operands in their lookup order.
// clang-format off
enum class Operand : std::uint8_t {
  I, IB, IW, IF, Q, QB, QW, M, MB, MW, C, CW, CP, T, TW, TP, HW, HP, S, R, RB, RW, DW, L, O, OW, WW, DS,
  // What a MicroSmart DW from 10000 is read as.
  ExtendedDW,
};
// clang-format on
inline constexpr std::uint8_t kNoBit = 255;

struct IdecAddress {
  Model model = Model::Micro1;
  Operand operand = Operand::I;      // as written
  Operand readOperand = Operand::I;  // as read: C as CW, T as TW, the extended data registers
  std::uint16_t number = 0;
  std::uint8_t bit = kNoBit;  // L's bit, DS's length
  int dataType = -1;
  int access = 0;  // 1: read/write
};

std::u16string_view PrefixOf(Operand operand);

// Checks `text` for a device of `model` (-1: none of the models). `dataType` and `access` come
// in as -1 (the defaults) or a type and 0/1, and go out as chosen. Returns the framework's
// address codes.
int CheckAddress(int model, std::u16string_view text, int& dataType, int& access, IdecAddress& address);

// "DW100", "L100.15".
std::u16string NormalForm(const IdecAddress& address);

// The bit number of I, IF, Q and M (and their words): (number / 10) x 8 + last digit.
inline int BitIndexOf(int number) { return number / 10 * 8 + number % 10; }

}  // namespace nx::idec
