// The exception that file operations raise: a cause from a fixed list, the system error
// number behind it and the name of the file concerned. Thrown by value.
#pragma once

#include <exception>
#include <string>

#include "platform/win/types.h"

class CFileException : public std::exception {
 public:
  enum {
    none,
    generic,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };

  explicit CFileException(int cause = none, LONG lOsError = -1, LPCWSTR lpszFileName = nullptr);

  // The message for the user, naming the file; copied into the buffer and cut to fit it
  // (always terminated when nMaxError > 0). The help context, when asked for, is 0.
  BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
  std::u16string GetErrorMessage() const;

  const char* what() const noexcept override { return "CFileException"; }

  // The cause that a system error number stands for (generic when none fits).
  static int OsErrorToException(LONG lOsError);
  // Throws the exception for a system error number.
  [[noreturn]] static void ThrowOsError(LONG lOsError, LPCWSTR lpszFileName = nullptr);
  // Throws the exception for a POSIX errno value; m_lOsError holds the system error number
  // that stands for it.
  [[noreturn]] static void ThrowErrno(int nErrno, LPCWSTR lpszFileName = nullptr);

  int m_cause;
  LONG m_lOsError;
  std::u16string m_strFileName;
};
