// A file with a 16384-byte buffer in front of the system file: a file opened for reading
// is read ahead in blocks of 16384 bytes, a file opened for writing collects small writes
// and hands them to the system in blocks. Project, user and event-log files are read and
// written through it.
//
// The mode is fixed by Open: with modeCreate the file is in write mode, otherwise (and
// after the handle constructor) in read mode. Reading a file in write mode or writing one
// in read mode first hands the buffer back to the system file (held bytes written,
// read-ahead given back) and then goes to the system file directly.
//
// A buffered Read delivers every byte asked for or raises the int -1 (a truncated file);
// system errors raise CFileException. Flush is CFile's: it commits what the system holds
// but does not write the buffer.
//
// Replacing a file. A file opened with modeCreate | modeWrite and without modeNoTruncate
// replaces the file of that name as a whole, so a failed save must not leave a half-written
// file in its place. Such a file is written under a staging name beside the target (the
// target's name followed by ".partial") and takes the target's name only when Close
// succeeds; until then the target keeps its former content. GetFilePath names the target.
// The save is abandoned, the staging file removed and the target left as it was, when:
//  - Abort or Delete is called, or a Close fails;
//  - a Write or Seek has failed (a later Close abandons quietly: the failure was raised);
//  - the object is destroyed while an exception unwinds the stack.
// Callers that catch a save's failure and keep the object alive abandon it with Abort.
// An existing target is checked at Open as the system would check it for writing (a
// folder, missing permission or a share lock held elsewhere fail the Open), and a symbolic
// link is followed to the file it names. Files opened in other modes are written in place.
#pragma once

#include <memory>

#include "platform/files/file.h"
#include "platform/files/file_replacement.h"
#include "platform/win/types.h"

class CBufferedFile : public CFile {
 public:
  static constexpr UINT kBufferSize = 16384;

  CBufferedFile();
  // Wraps an open system handle without owning it; read mode.
  explicit CBufferedFile(UINT hFile);
  // Opens the file; on failure the object is simply not open (nothing is raised).
  CBufferedFile(LPCWSTR lpszFileName, UINT nOpenFlags);
  // Closes a file the object opened (errors are dropped), or abandons a replacement
  // during stack unwinding.
  ~CBufferedFile() override;

  // The logical position: what the caller has read or written so far.
  DWORD GetPosition() const override;
  // Records the flags, empties the buffer and sets the mode, then opens. An object that
  // holds a file refuses, leaving that file and its buffer as they are.
  BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
  LONG Seek(LONG lOff, UINT nFrom) override;
  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  // Closes without raising and drops the buffer; a replacement is abandoned.
  void Abort() override;
  // Writes the held bytes and closes; a replacement then takes the target's name.
  void Close() override;
  // The direct-buffer protocol: bufferRead settles the buffer (as above) and reads up to
  // min(nCount, 16384) bytes into it, returning the count and the bytes' range; bufferCheck
  // answers 1 (the buffer exists); bufferWrite and bufferCommit answer 0.
  UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = nullptr, void** ppBufMax = nullptr) override;

  // Closes and removes the file from the disk; a replacement is abandoned instead (the
  // target keeps its former content). A file without a name is left alone.
  void Delete();
  bool IsOpen() const { return m_hFile != hFileNull; }

 protected:
  void AllocBuffer();
  // Writes the held bytes; the buffer is then empty.
  void FlushBuffer();

 private:
  bool IsWriteMode() const { return (m_nOpenFlags & modeCreate) != 0; }
  bool IsReplacing() const { return m_replacement.IsPending(); }
  void EmptyBuffer();
  // Hands the buffer back to the system file: held bytes are written, unread bytes are
  // given back by moving the system file to the logical position.
  void SettleBuffer();
  UINT ReadBuffered(BYTE* out, UINT nCount);
  void WriteBuffered(const BYTE* in, UINT nCount);

  BOOL OpenReplacement(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
  void CommitReplacement();

  UINT m_nOpenFlags = 0;
  std::unique_ptr<BYTE[]> m_pBuffer;
  UINT m_nCount = 0;     // read mode: unread bytes in the buffer; write mode: free bytes left
  UINT m_nPosition = 0;  // read mode: offset of the next unread byte; write mode: bytes held

  nx::files::FileReplacement m_replacement;  // pending while a replacement is open
  bool m_bWriteFailed = false;
  int m_nUncaughtAtOpen = 0;
};
