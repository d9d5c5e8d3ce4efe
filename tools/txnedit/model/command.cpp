#include "tools/txnedit/model/command.h"

#include <cstdint>
#include <string>
#include <unordered_set>

#include "common/tables/unique_name.h"
#include "platform/text/compare.h"
#include "tools/txnedit/model/model_texts.h"
#include "tools/txnedit/model/model_types.h"
#include "tools/txnedit/model/record_io.h"
#include "tools/txnedit/model/step_factory.h"

namespace nx::txn {
namespace {

constexpr unsigned kBaseVersion = 0;
constexpr unsigned kTableVersion = 0;

bool IsStepKind(unsigned kind) { return kind >= kFirstStepKind && kind <= kLastStepKind; }

thread_local int t_actionNesting = 0;

std::u16string FoldCase(const WCHAR* name) {
  std::u16string folded(name);
  text::MakeLower(folded);
  return folded;
}

}  // namespace

CTxnCommand::CTxnCommand(unsigned kind) : CTxnRecord(kTypeCommand), m_kind(kind) {}

CTxnCommand* CTxnCommand::Create(unsigned kind) { return IsStepKind(kind) ? StepFactoryOf(kind).make() : nullptr; }

CTxnCommand* CTxnCommand::Clone(const CTxnCommand* step) {
  if (step == nullptr || !IsStepKind(step->m_kind)) return nullptr;
  return StepFactoryOf(step->m_kind).copy(*step);
}

void CTxnCommand::TransferRecord(CFile* file, bool reading) {
  RecordIo base = OpenRecord(file, reading, kBaseVersion, kBaseVersion);
  DWORD kind = m_kind;
  base.Field(kind);
  if (kind != m_kind) throw -1;
  base.Text(m_description);
  base.Field(m_valid);
  const OwnVersions versions = Versions();
  RecordIo own = OpenRecord(file, reading, versions.written, versions.readLimit);
  TransferOwn(own);
}

std::unique_ptr<CTxnCommand> CTxnCommand::ReadWithKind(CFile* file) {
  std::unique_ptr<CTxnCommand> step(Create(tables::records::Read<std::uint32_t>(file)));
  if (!step) throw -1;
  step->Load(file, false);
  return step;
}

void CTxnCommand::SaveWithKind(CFile* file) {
  if (!IsStepKind(m_kind)) throw -1;
  tables::records::Write<std::uint32_t>(file, m_kind);
  Save(file, false);
}

CTxnCommandTable::CTxnCommandTable() : CTable(kTypeCommand, true, 64) {}

bool CTxnCommandTable::InsertCommand(CTxnCommand* step, int index) {
  if (step == nullptr) return false;
  // Steps stay in execution order, not name order, so names are looked up by content.
  std::unordered_set<std::u16string> taken;
  for (int i = 0; i < GetCount(); ++i) taken.insert(FoldCase(GetAt(i)->GetName()));
  CString name = GetDefaultName(DefaultName::kCommand);
  if (!tables::MakeUniqueName(name, [&](const CString& candidate) { return taken.count(FoldCase(candidate)) != 0; }))
    return false;
  step->SetName(name);
  return InsertAt(index, step) >= 0;
}

void CTxnCommandTable::Transfer(CFile* file, bool reading) {
  using tables::records::Read;
  using tables::records::Write;
  if (!reading) {
    Write<std::uint16_t>(file, kTableVersion);
    Write<std::int32_t>(file, GetCount());
    for (int i = 0; i < GetCount(); ++i) GetAt(i)->SaveWithKind(file);
    return;
  }
  DeleteAll();
  try {
    NestingGuard nesting(t_actionNesting, kMaxActionNesting + 1);
    if (Read<std::uint16_t>(file) != kTableVersion) throw -1;
    const auto count = Read<std::int32_t>(file);
    if (count < 0) throw -1;
    CheckCount(file, static_cast<std::uint64_t>(count), kMinStoredStepBytes, kMaxStoredSteps);
    for (int i = 0; i < count; ++i) {
      std::unique_ptr<CTxnCommand> step = CTxnCommand::ReadWithKind(file);
      if (!InsertCommand(step.get(), GetCount())) throw -1;
      step.release();
    }
  } catch (...) {
    DeleteAll();
    throw;
  }
}

CTxnConditionalCmd::CTxnConditionalCmd(unsigned kind) : CTxnCommand(kind) {
  m_actions.SetOwner(this);
  m_actions.InsertCommand(Create(kStepInvalidateTag), 0);
  m_actions.InsertCommand(Create(kStepContinue), 1);
}

CTxnConditionalCmd::CTxnConditionalCmd(const CTxnConditionalCmd& other) : CTxnCommand(other) {
  m_actions.SetOwner(this);
  for (int i = 0; i < 2; ++i) {
    CTxnCommand* copy = Clone(other.m_actions.GetAt(i));
    if (copy != nullptr && !m_actions.InsertCommand(copy, i)) delete copy;
  }
}

void CTxnConditionalCmd::ReplaceAction(int index, CTxnCommand* step) {
  if (step == nullptr) return;
  if (CTxnCommand* old = m_actions.GetAt(index)) m_actions.Delete(old);
  if (!m_actions.InsertCommand(step, index)) delete step;
}

void CTxnConditionalCmd::TransferActions(RecordIo& io) {
  if (!io.Reading())
    while (m_actions.GetCount() > 2) m_actions.Delete(m_actions.GetAt(m_actions.GetCount() - 1));
  m_actions.Transfer(io.File(), io.Reading());
}

}  // namespace nx::txn
