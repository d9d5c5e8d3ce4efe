// The parse tree of an expression and its code generation. Leaves (constants and tags) are
// addressed directly by the instruction that uses them; a compound node leaves its value in
// register A, and the value stack is used only when both sides of a binary operation are
// compound. A node owns its children.
#pragma once

#include <memory>

#include "server/computed/expression_program.h"
#include "server/computed/expression_value.h"

namespace nx::computed {

class ExpressionNode {
 public:
  virtual ~ExpressionNode() = default;
  virtual bool IsLeaf() const { return false; }
  // A compound node appends the code that leaves its value in A; a leaf appends its operand
  // descriptor only.
  virtual void Generate(ProgramWriter& out) const = 0;
  // Levels of nodes below and including this one.
  int Depth() const { return m_depth; }

 protected:
  int m_depth = 1;
};

using NodePtr = std::unique_ptr<ExpressionNode>;

class ConstantNode final : public ExpressionNode {
 public:
  explicit ConstantNode(const CExpressionValue& value) : m_value(value) {}
  bool IsLeaf() const override { return true; }
  void Generate(ProgramWriter& out) const override;

 private:
  CExpressionValue m_value;
};

class TagNode final : public ExpressionNode {
 public:
  explicit TagNode(const CString& qualifiedName) : m_name(qualifiedName) {}
  bool IsLeaf() const override { return true; }
  void Generate(ProgramWriter& out) const override;

 private:
  CString m_name;
};

class BinaryNode final : public ExpressionNode {
 public:
  BinaryNode(Opcode opcode, NodePtr left, NodePtr right);
  void Generate(ProgramWriter& out) const override;

 private:
  Opcode m_opcode;
  NodePtr m_left;
  NodePtr m_right;
};

// Opcode kOpNothing passes its operand's value on unchanged.
class UnaryNode final : public ExpressionNode {
 public:
  UnaryNode(Opcode opcode, NodePtr operand);
  void Generate(ProgramWriter& out) const override;

 private:
  Opcode m_opcode;
  NodePtr m_operand;
};

// The whole program of a tree: its value into A, then into the result.
void GenerateProgram(const ExpressionNode& root, ProgramWriter& out);

}  // namespace nx::computed
