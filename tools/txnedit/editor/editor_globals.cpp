/*
 * Guards the global swap file with m_open: Load and Save fail until Open has succeeded, and Close
 * allows a new Open.
 */
#include "tools/txnedit/editor/editor_globals.h"

namespace nx::txnedit {

bool TxnEditorGlobals::Open() {
  if (m_open || m_path.empty()) return false;
  m_open = m_file.Open(m_path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite |
                                           CFile::shareDenyNone | CFile::modeOwnerOnly);
  return m_open;
}

bool TxnEditorGlobals::Load() { return m_open && txn::LoadGlobalFile(&m_file, m_profile, m_buffers); }

bool TxnEditorGlobals::Save() { return m_open && txn::SaveGlobalFile(&m_file, m_profile, m_buffers); }

void TxnEditorGlobals::Close() {
  if (!m_open) return;
  // Abort closes the file without throwing, unlike CFile::Close.
  m_file.Abort();
  m_open = false;
}

}  // namespace nx::txnedit
