// The compiled form of an expression: a byte program of instructions, each a 16-bit opcode
// followed by operand descriptors (a 32-bit kind and its data), little-endian.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/mfc/cstring.h"

class CExpressionValue;

namespace nx::computed {

enum Opcode : std::int16_t {
  kOpNothing = 0,
  kOpPush = 1,          // push a copy of A
  kOpPopB = 2,          // pop into B
  kOpResult = 3,        // result := A
  kOpLastEnding = 999,  // 4 to 999 end a run successfully
  kOpNot = 2000,
  kOpNegate = 2001,
  kOpSin = 2002,
  kOpCos = 2003,
  kOpTan = 2004,
  kOpAsin = 2005,
  kOpAcos = 2006,
  kOpAtan = 2007,
  kOpSqrt = 2008,
  kOpAbs = 2009,
  kOpAdd = 3000,
  kOpSubtract = 3001,
  kOpMultiply = 3002,
  kOpDivide = 3003,
  kOpRemainder = 3004,
  kOpAnd = 3005,
  kOpOr = 3006,
  kOpTextEqual = 3007,
  kOpPow = 3008,
  kOpConcatenate = 3009,
  kOpGreater = 3010,
  kOpGreaterEqual = 3011,
  kOpLess = 3012,
  kOpLessEqual = 3013,
  kOpEqual = 3014,
  kOpNotEqual = 3015,
  kOpMove = 3016,  // a 32-bit target register, then one operand
};

enum OperandKind : std::uint32_t {
  kOperandConstant = 0,
  kOperandA = 1,
  kOperandB = 2,
  kOperandTag = 3,
};

// Appends instructions and operands to a program; the buffer grows by at least 128 bytes.
class ProgramWriter {
 public:
  explicit ProgramWriter(std::vector<std::uint8_t>& program) : m_program(program) {}
  void Opcode(std::int16_t opcode) { Unsigned(static_cast<std::uint16_t>(opcode), 2); }
  void Register(OperandKind kind) { Unsigned(kind, 4); }
  void Constant(const CExpressionValue& value);
  void Tag(const CString& name);

 private:
  void Unsigned(std::uint32_t value, int bytes);
  std::uint8_t* Grow(std::size_t bytes);

  std::vector<std::uint8_t>& m_program;
};

}  // namespace nx::computed
