// The evaluation of a compiled expression: an interpreter of the byte program with the
// working registers A and B and a value stack. Registers and stack belong to one run, so a
// failed run leaves nothing behind for the next.
#include <cmath>
#include <stdexcept>
#include <vector>

#include "server/computed/expression.h"
#include "server/computed/expression_program.h"

namespace nx::computed {
namespace {

// The number of digits shows in results: the sine of 180 degrees comes out near 9e-11.
constexpr double kPi = 3.1415926535;
// Expressions work in degrees: arguments of sine, cosine and tangent are multiplied by this,
// results of the inverse functions divided by it.
constexpr double kRadiansPerDegree = kPi / 180;

// A failed run: a tag without a good value, a remainder by zero, an undefined opcode or a
// malformed program.
struct RunFailed {};

// The truth value stored in the left operand's type (a Boolean for a string).
CExpressionValue Truth(const CExpressionValue& left, bool truth) {
  CExpressionValue value;
  value.SetBoolean(truth);
  // The literal 5 is a 16-bit value, so 5 > 2 gives its truth as a 16-bit value and not as a
  // Boolean.
  if (left.GetType() > CExpressionValue::kBoolean) value.ChangeType(left.GetType());
  return value;
}

CExpressionValue Double(double number) {
  CExpressionValue value;
  value.SetDouble(number);
  return value;
}

CExpressionValue Unary(Opcode opcode, const CExpressionValue& operand) {
  const double number = operand.AsDouble();
  switch (opcode) {
    case kOpNot:
      return Truth(operand, !operand.AsBoolean());
    case kOpNegate: {
      CExpressionValue negated = operand;
      negated.Negate();
      return negated;
    }
    case kOpSin:
      return Double(std::sin(number * kRadiansPerDegree));
    case kOpCos:
      return Double(std::cos(number * kRadiansPerDegree));
    case kOpTan:
      return Double(std::tan(number * kRadiansPerDegree));
    case kOpAsin:
      return Double(std::asin(number) / kRadiansPerDegree);
    case kOpAcos:
      return Double(std::acos(number) / kRadiansPerDegree);
    case kOpAtan:
      return Double(std::atan2(number, 1.0) / kRadiansPerDegree);
    case kOpSqrt:
      return Double(std::sqrt(number));
    case kOpAbs:
      // A non-negative operand comes back unchanged with its own type, where the functions above
      // give a Double. NaN also takes this path, as NaN < 0 is false.
      return number < 0 ? Unary(kOpNegate, operand) : operand;
    default:
      throw RunFailed{};
  }
}

std::int32_t Remainder(std::int32_t left, std::int32_t right) {
  if (right == 0) throw RunFailed{};
  // The sign follows the left operand: -7 % 3 is -1.
  return right == -1 ? 0 : left % right;  // INT_MIN % -1 would trap
}

CExpressionValue Binary(Opcode opcode, CExpressionValue& left, CExpressionValue& right) {
  const double l = left.AsDouble();
  const double r = right.AsDouble();
  switch (opcode) {
    case kOpAdd:
      // The left operand alone decides between sum and joining; a string on the right does not.
      if (left.GetType() != CExpressionValue::kString) return Double(l + r);
      [[fallthrough]];
    case kOpConcatenate: {
      CExpressionValue joined;
      CString text = left.AsText();
      text += right.AsText();
      joined.SetString(text);
      if (left.GetType() > CExpressionValue::kString) joined.ChangeType(left.GetType());
      return joined;
    }
    case kOpSubtract:
      return Double(l - r);
    case kOpMultiply:
      return Double(l * r);
    case kOpDivide:
      // Always a floating-point division: 7 / 2 is 3.5. A zero divisor gives an infinity or NaN
      // and the run goes on, whereas a remainder by zero fails it.
      return Double(l / r);
    case kOpRemainder: {
      CExpressionValue value;
      value.SetLong(Remainder(left.AsInt32(), right.AsInt32()));
      return value;
    }
    case kOpAnd:
      // Both operands were fetched before this point, so a tag without a good value on the right
      // fails the run even when the left side is false.
      return Truth(left, left.AsBoolean() && right.AsBoolean());
    case kOpOr:
      return Truth(left, left.AsBoolean() || right.AsBoolean());
    case kOpTextEqual: {
      const CString leftText = left.AsText();
      return Truth(left, leftText.Compare(right.AsText()) == 0);
    }
    case kOpPow:
      return Double(std::pow(l, r));
    case kOpGreater:
      return Truth(left, l > r);
    case kOpGreaterEqual:
      return Truth(left, l >= r);
    case kOpLess:
      return Truth(left, l < r);
    case kOpLessEqual:
      return Truth(left, l <= r);
    case kOpEqual:
      // Exact comparison of doubles, without tolerance: 0.1 + 0.2 == 0.3 is false.
      return Truth(left, l == r);
    case kOpNotEqual:
      return Truth(left, l != r);
    default:
      throw RunFailed{};
  }
}

// One forward pass over the bytes. There are no jumps, and each step reads at least an opcode, so
// the run ends at the latest with the last byte. Program and owner are held by reference and must
// outlive the run.
class ProgramRun {
 public:
  ProgramRun(const std::vector<std::uint8_t>& program, ExpressionOwner& owner) : m_program(program), m_owner(owner) {}

  // Runs the whole program; the value of the last result instruction goes to `result`.
  void Execute(CExpressionValue& result) {
    while (m_at < m_program.size()) {
      const auto opcode = static_cast<std::int16_t>(Unsigned(2));
      if (opcode < 0) throw RunFailed{};
      // An ending opcode stops the run as a success, just as running out of bytes does.
      if (opcode > kOpResult && opcode <= kOpLastEnding) return;
      switch (opcode) {
        case kOpNothing:
          break;
        case kOpPush:
          m_stack.push_back(m_a);
          break;
        case kOpPopB:
          if (m_stack.empty()) throw RunFailed{};
          m_b = std::move(m_stack.back());
          m_stack.pop_back();
          break;
        case kOpResult:
          // Does not stop the run; a later result instruction overwrites this value.
          result = m_a;
          break;
        case kOpMove: {
          const std::uint32_t target = Unsigned(4);
          if (target != kOperandA && target != kOperandB) throw RunFailed{};
          // The target comes before the source in the bytes, so it must be read first.
          CExpressionValue value = Operand();
          (target == kOperandA ? m_a : m_b) = std::move(value);
          break;
        }
        default:
          // These tests rely on the numbering of the opcodes: unary ones lie from kOpNot to
          // kOpAbs, binary ones from kOpAdd up to kOpMove. A new opcode has to fall into the right
          // range.
          if (opcode >= kOpNot && opcode <= kOpAbs) {
            m_a = Unary(static_cast<Opcode>(opcode), Operand());
          } else if (opcode >= kOpAdd && opcode < kOpMove) {
            // Two statements on purpose: each call moves m_at, and as arguments of one call the
            // operands could be read in either order.
            CExpressionValue left = Operand();
            CExpressionValue right = Operand();
            m_a = Binary(static_cast<Opcode>(opcode), left, right);
          } else {
            throw RunFailed{};
          }
      }
    }
  }

 private:
  std::uint32_t Unsigned(int bytes) {
    // Compares with the bytes left instead of adding to m_at. This holds as long as m_at never
    // passes the end.
    if (m_program.size() - m_at < static_cast<std::size_t>(bytes)) throw RunFailed{};
    std::uint32_t value = 0;
    // Lowest byte first: the bytes 02 01 give 258.
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(m_program[m_at + i]) << (8 * i);
    m_at += static_cast<std::size_t>(bytes);
    return value;
  }

  CExpressionValue Operand() {
    switch (Unsigned(4)) {
      case kOperandA:
        return m_a;
      case kOperandB:
        return m_b;
      case kOperandConstant: {
        CExpressionValue value;
        m_at += value.Deserialise(m_program.data() + m_at, m_program.size() - m_at);
        return value;
      }
      case kOperandTag: {
        const std::uint32_t length = Unsigned(4);
        // The length counts 16-bit characters. Halving the remaining bytes avoids an overflow of
        // length * 2, and the test comes before the buffer is sized: 10 bytes left admit at most 5
        // characters.
        if ((m_program.size() - m_at) / 2 < length) throw RunFailed{};
        CString name;
        WCHAR* buffer = name.GetBufferSetLength(static_cast<int>(length));
        for (std::uint32_t i = 0; i < length; ++i) buffer[i] = static_cast<WCHAR>(Unsigned(2));
        name.ReleaseBuffer(static_cast<int>(length));
        CExpressionValue value;
        // Asked at every mention, so a tag used twice is fetched twice.
        if (!m_owner.GetVariableValue(name, value)) throw RunFailed{};
        return value;
      }
      default:
        throw RunFailed{};
    }
  }

  const std::vector<std::uint8_t>& m_program;
  ExpressionOwner& m_owner;
  std::size_t m_at = 0;
  CExpressionValue m_a;
  CExpressionValue m_b;
  std::vector<CExpressionValue> m_stack;
};

}  // namespace
}  // namespace nx::computed

bool CExpression::Evaluate() {
  if (m_program.empty()) return true;
  // The run works on a copy, so a failure halfway keeps the last good result. It starts from the
  // old value because a program may end without a result instruction.
  CExpressionValue result = m_result;
  try {
    nx::computed::ProgramRun(m_program, *m_owner).Execute(result);
  } catch (const nx::computed::RunFailed&) {
    return false;
  } catch (const std::runtime_error&) {
    return false;
  }
  m_result = std::move(result);
  return true;
}
