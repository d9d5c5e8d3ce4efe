// A file on disk with the operations and open flags the code above uses on its files
// (project records, logs, exports). Paths come in as the code above holds them (UTF-16,
// '\' or '/' separated) and go through the path helper.
//
// Errors raise CFileException (by value), except Open, which reports through its result and
// an optional exception object, and Abort, which never raises.
//
// Share modes are advisory locks (flock) that this process and every other process using
// this class honour: shareExclusive and shareDenyRead hold an exclusive lock, shareDenyWrite
// a shared one; shareDenyNone and shareCompat take none. An open whose lock is held elsewhere
// fails with sharingViolation (ERROR_SHARING_VIOLATION).
#pragma once

#include <string>

#include "platform/files/file_exception.h"
#include "platform/win/types.h"

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,  // handles are never inherited here; accepted for its shape
    // Made readable and writable by its owner only; an existing file that is another user's,
    // open to others or a symbolic link is refused (ERROR_ACCESS_DENIED).
    modeOwnerOnly = 0x0100,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };

  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  // Commands of the direct-buffer protocol (GetBufferPtr).
  enum BufferCommand : UINT { bufferRead = 0, bufferWrite = 1, bufferCommit = 2, bufferCheck = 3 };

  // m_hFile of a file that has no system handle: not open, or a memory file.
  static constexpr UINT hFileNull = static_cast<UINT>(-1);

  CFile();
  // Wraps an open system handle without owning it: the destructor leaves it open.
  explicit CFile(UINT hFile);
  // Opens the file; raises CFileException when that fails.
  CFile(LPCWSTR lpszFileName, UINT nOpenFlags);
  // Closes the handle when the object opened it; errors are dropped.
  virtual ~CFile();

  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual DWORD GetPosition() const;
  // The name part of the path given to Open.
  virtual std::u16string GetFileName() const;
  // The path given to Open (empty when not open).
  virtual std::u16string GetFilePath() const;
  virtual void SetFilePath(LPCWSTR lpszNewName);
  // Opens or creates the file. On failure returns FALSE and fills *pError when given.
  // modeCreate truncates an existing file unless modeNoTruncate is given; the truncation
  // happens only once the share lock is held. A folder cannot be opened (accessDenied).
  virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
  // Returns the new position. A position before the start raises badSeek; one past the end
  // is allowed (a later write fills the gap with zeros).
  virtual LONG Seek(LONG lOff, UINT nFrom);
  // Moves the position to dwNewLen (through Seek) and cuts or extends the file there.
  virtual void SetLength(DWORD dwNewLen);
  // Seeks to the end and back (through Seek).
  virtual DWORD GetLength();
  // Returns the bytes read: fewer than nCount only at the end of the file.
  virtual UINT Read(void* lpBuf, UINT nCount);
  // Writes all bytes or raises (diskFull when the system takes fewer).
  virtual void Write(const void* lpBuf, UINT nCount);
  // Closes without raising, also after a failure.
  virtual void Abort();
  // Commits written data to the disk; nothing when not open.
  virtual void Flush();
  // Closes the handle (also one the object does not own) and forgets the path; raises when
  // the system reports an error.
  virtual void Close();
  // Direct access to an internal buffer; a plain file has none and answers 0.
  virtual UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = nullptr, void** ppBufMax = nullptr);

  void SeekToBegin() { Seek(0, begin); }
  DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }

  // Deletes a file; a folder is refused (accessDenied).
  static void Remove(LPCWSTR lpszFileName);
  // Renames or moves a file; fails (accessDenied) when the new name exists.
  static void Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName);

  // The system handle, hFileNull when there is none.
  UINT m_hFile;

 protected:
  BOOL m_bCloseOnDelete;
  std::u16string m_strFileName;

 private:
  int Descriptor() const { return static_cast<int>(m_hFile); }
  [[noreturn]] void ThrowErrno(int error) const;
  [[noreturn]] void ThrowTransferError(int error) const;
};
