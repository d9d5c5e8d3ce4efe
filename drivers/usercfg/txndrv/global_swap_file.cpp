#include "drivers/usercfg/txndrv/global_swap_file.h"

#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/vallib_3/services.h"

namespace nx::txndrv {

bool GlobalSwapFile::Create(const std::u16string& path) {
  Close();
  if (!m_file.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite |
                                     CFile::shareDenyNone | CFile::modeOwnerOnly)) {
    FwLogMessage(strings::kGlobalFileNotCreated);
    return false;
  }
  m_path = path;
  return true;
}

bool GlobalSwapFile::Write() {
  if (!IsOpen()) return false;
  bool written = false;
  try {
    m_file.SeekToBegin();
    written = m_data.SaveBlock(&m_file);
  } catch (...) {
    written = false;
  }
  if (!written) Close();
  return written;
}

bool GlobalSwapFile::Reload() {
  if (!IsOpen()) return false;
  try {
    m_file.SeekToBegin();
  } catch (...) {
    return false;
  }
  return m_data.LoadBlock(&m_file);
}

void GlobalSwapFile::Close() {
  if (!IsOpen()) return;
  m_file.Abort();
  try {
    CFile::Remove(m_path.c_str());
  } catch (...) {
    // Already gone: nothing is left to delete.
  }
  m_path.clear();
}

}  // namespace nx::txndrv
