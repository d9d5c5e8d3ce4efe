// The global swap file: the driver's global data block in a file of its own that the editor
// reads and may replace while the driver runs. Made at the driver's start, deleted at its stop.
#pragma once

#include <string>

#include "drivers/usercfg/txndrv/global_data.h"
#include "platform/files/file.h"

namespace nx::txndrv {

class GlobalSwapFile {
 public:
  explicit GlobalSwapFile(TxnGlobalData& data) : m_data(data) {}
  ~GlobalSwapFile() { Close(); }
  GlobalSwapFile(const GlobalSwapFile&) = delete;
  GlobalSwapFile& operator=(const GlobalSwapFile&) = delete;

  // Opens the file for reading and writing, making it when it is not there (an existing file
  // is not cut); logs that it could not and keeps no file.
  bool Create(const std::u16string& path);
  // The block from the file's start; a failed write closes and deletes the file. False
  // without a file.
  bool Write();
  // The block the editor left, read like a project's but without emptying the buffers first:
  // those it does not carry keep their content, their flags are the block's. False without a
  // file or on a damaged block.
  bool Reload();
  // Closes and deletes the file.
  void Close();
  bool IsOpen() const { return !m_path.empty(); }

 private:
  TxnGlobalData& m_data;
  CFile m_file;
  std::u16string m_path;
};

}  // namespace nx::txndrv
