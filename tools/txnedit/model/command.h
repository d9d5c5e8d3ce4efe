// Transaction steps: the base of the 39 step kinds, the step table a transaction (and a test
// step's actions) holds in execution order, and the test steps' two actions.
#pragma once

#include <cstddef>
#include <memory>

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "tools/txnedit/model/model_types.h"
#include "tools/txnedit/model/record.h"
#include "tools/txnedit/model/record_io.h"

namespace nx::txn {

class RecordIo;

// The smallest stored step: its u32 kind, the head with an empty name, the base part with an
// empty description and the own part's version.
inline constexpr std::size_t kMinStoredStepBytes = 4 + (2 + 2 + 2 + 1 + 4) + (2 + 4 + 4 + 1) + 2;
// Steps in one stored list: a frame holds at most kMaxBufferBytes bytes, and no transaction
// needs more steps than that.
inline constexpr std::size_t kMaxStoredSteps = kMaxBufferBytes;

class CTxnCommand : public CTxnRecord {
 public:
  ~CTxnCommand() override = default;

  // A new step of the kind with its defaults; null for a kind outside 1..39.
  static CTxnCommand* Create(unsigned kind);
  // A deep copy, unselected, unmodified and in no table; null for a kind outside 1..39.
  static CTxnCommand* Clone(const CTxnCommand* step);
  // A stored step led by its u32 kind, which chooses the class; raises -1 for a kind outside
  // 1..39 or a damaged record.
  static std::unique_ptr<CTxnCommand> ReadWithKind(CFile* file);
  void SaveWithKind(CFile* file);

  unsigned GetKind() const { return m_kind; }
  const CString& GetDescription() const { return m_description; }
  void SetDescription(const CString& description) { m_description = description; }
  bool IsValid() const { return m_valid != 0; }
  void SetValid(bool valid) { m_valid = valid ? 1 : 0; }
  // Set by the driver once the step's failure was logged; never stored.
  BYTE GetStatusFlag() const { return m_status; }
  void SetStatusFlag(BYTE status) { m_status = status; }

 protected:
  explicit CTxnCommand(unsigned kind);
  CTxnCommand(const CTxnCommand& other) = default;

  // The versions of the kind's own part: the one written and the highest read
  // (kAnyRecordVersion: no limit).
  struct OwnVersions {
    unsigned written;
    unsigned readLimit;
  };
  virtual OwnVersions Versions() const { return {0, kAnyRecordVersion}; }
  // The kind's own fields, in stored order, both ways.
  virtual void TransferOwn(RecordIo& /*io*/) {}

 private:
  // The base part (u16 version 0, kind, description, valid flag), then the kind's own part.
  void TransferRecord(CFile* file, bool reading) final;

  unsigned m_kind;
  CString m_description;
  BYTE m_valid = 1;
  BYTE m_status = 0;
};

// A transaction's steps, or a test step's two actions: kept in the order they were inserted.
class CTxnCommandTable : public CTable {
 public:
  CTxnCommandTable();

  // Steps are made by kind, never by the table.
  CTableObj* CreateRecord() override { return nullptr; }

  // Names the step "Command_1" made unique here and inserts it at the index; false (the step
  // stays the caller's) when it is null or cannot be inserted.
  bool InsertCommand(CTxnCommand* step, int index);
  CTxnCommand* GetAt(int index) const { return static_cast<CTxnCommand*>(CTable::GetAt(index)); }

  // The step table block: u16 version 0, i32 count, per step its u32 kind and its record.
  // Raises -1 on damage; a failed load leaves the table empty.
  void Transfer(CFile* file, bool reading);
};

// A test step: its action table holds the false action at entry 0 and the true action at
// entry 1, Invalidate Tag and Continue when new.
class CTxnConditionalCmd : public CTxnCommand {
 public:
  CTxnCommand* GetTrueAction() const { return m_actions.GetAt(1); }
  CTxnCommand* GetFalseAction() const { return m_actions.GetAt(0); }
  // Replaces the entry: the old action is deleted, the new one takes its place.
  void SetTrueAction(CTxnCommand* step) { ReplaceAction(1, step); }
  void SetFalseAction(CTxnCommand* step) { ReplaceAction(0, step); }
  CTxnCommandTable& GetActions() { return m_actions; }

 protected:
  explicit CTxnConditionalCmd(unsigned kind);
  CTxnConditionalCmd(const CTxnConditionalCmd& other);

  // The action table, trimmed to its two entries before it is written.
  void TransferActions(RecordIo& io);

 private:
  void ReplaceAction(int index, CTxnCommand* step);

  CTxnCommandTable m_actions;
};

}  // namespace nx::txn
