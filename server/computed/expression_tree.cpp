/*
 * Walks the parse tree bottom up and appends its instructions to the byte buffer that
 * ProgramWriter borrows. Operand descriptors have to follow their opcode, so a compound child's
 * code goes out before the parent's opcode and a leaf child's descriptor after it.
 */
#include "server/computed/expression_tree.h"

#include <algorithm>

namespace nx::computed {
namespace {

// The node's value into A: a compound node's code, or a move from a leaf.
void GenerateIntoA(const ExpressionNode& node, ProgramWriter& out) {
  if (!node.IsLeaf()) return node.Generate(out);
  out.Opcode(kOpMove);
  out.Register(kOperandA);
  node.Generate(out);
}

}  // namespace

void ConstantNode::Generate(ProgramWriter& out) const { out.Constant(m_value); }

void TagNode::Generate(ProgramWriter& out) const { out.Tag(m_name); }

BinaryNode::BinaryNode(Opcode opcode, NodePtr left, NodePtr right)
    : m_opcode(opcode), m_left(std::move(left)), m_right(std::move(right)) {
  // Reads the members because the parameters have been moved from; both children must be non-null.
  m_depth = 1 + std::max(m_left->Depth(), m_right->Depth());
}

void BinaryNode::Generate(ProgramWriter& out) const {
  const bool leftLeaf = m_left->IsLeaf();
  const bool rightLeaf = m_right->IsLeaf();
  // Computing the left side overwrites A, so the right side's value waits on the stack and returns
  // in B, which keeps the operands in source order.
  if (!leftLeaf && !rightLeaf) {
    m_right->Generate(out);
    out.Opcode(kOpPush);
    m_left->Generate(out);
    out.Opcode(kOpPopB);
    out.Opcode(m_opcode);
    out.Register(kOperandA);
    out.Register(kOperandB);
    return;
  }
  // At most one side is compound here. For 1 - (2 + 3) this gives Add 2, 3 and then Subtract 1, A.
  if (!leftLeaf) m_left->Generate(out);
  if (!rightLeaf) m_right->Generate(out);
  out.Opcode(m_opcode);
  if (leftLeaf)
    m_left->Generate(out);
  else
    out.Register(kOperandA);
  if (rightLeaf)
    m_right->Generate(out);
  else
    out.Register(kOperandA);
}

UnaryNode::UnaryNode(Opcode opcode, NodePtr operand) : m_opcode(opcode), m_operand(std::move(operand)) {
  m_depth = 1 + m_operand->Depth();
}

void UnaryNode::Generate(ProgramWriter& out) const {
  GenerateIntoA(*m_operand, out);
  // There is no operation to apply, but a leaf operand has still been moved into A.
  if (m_opcode == kOpNothing) return;
  out.Opcode(m_opcode);
  out.Register(kOperandA);
}

void GenerateProgram(const ExpressionNode& root, ProgramWriter& out) {
  GenerateIntoA(root, out);
  out.Opcode(kOpResult);
}

void ProgramWriter::Unsigned(std::uint32_t value, int bytes) {
  std::uint8_t* at = Grow(static_cast<std::size_t>(bytes));
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void ProgramWriter::Constant(const CExpressionValue& value) {
  Register(kOperandConstant);
  value.Serialise(Grow(value.GetSerialisedSize()));
}

void ProgramWriter::Tag(const CString& name) {
  Register(kOperandTag);
  Unsigned(static_cast<std::uint32_t>(name.GetLength()), 4);
  for (int i = 0; i < name.GetLength(); ++i) Unsigned(name[i], 2);
}

// The returned pointer holds only until the next call, which may move the buffer.
std::uint8_t* ProgramWriter::Grow(std::size_t bytes) {
  const std::size_t used = m_program.size();
  if (m_program.capacity() < used + bytes) m_program.reserve(used + std::max<std::size_t>(bytes, 128));
  m_program.resize(used + bytes);
  return m_program.data() + used;
}

}  // namespace nx::computed
