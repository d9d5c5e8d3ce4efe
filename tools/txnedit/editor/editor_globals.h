// The editor's driver-wide data: the global profile (function blocks, the second format
// table) and the start-up contents of the 256 global buffers, read from and written to the
// global swap file, which stays open from start-up to the editor's end.
#pragma once

#include <string>

#include "platform/files/file.h"
#include "tools/txnedit/model/global_profile.h"
#include "tools/txnedit/model/slot_buffers.h"

namespace nx::txnedit {

class TxnEditorGlobals {
 public:
  explicit TxnEditorGlobals(std::u16string swapPath) : m_path(std::move(swapPath)) {}

  // Opens the file, making it when it is missing (this user's only); false when it is open
  // already or cannot be opened.
  bool Open();
  // The file's data; an empty file (nothing written yet) reads as nothing. False without a
  // file or on damage.
  bool Load();
  // From the file's start; empty slots are written unflagged. False without a file.
  bool Save();
  void Close();

  txn::CTxnGlobalProfile& Profile() { return m_profile; }
  txn::SlotBuffers& Buffers() { return m_buffers; }

 private:
  const std::u16string m_path;
  CFile m_file;
  bool m_open = false;
  txn::CTxnGlobalProfile m_profile;
  txn::SlotBuffers m_buffers;
};

}  // namespace nx::txnedit
