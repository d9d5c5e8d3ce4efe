/*
 * Turns system error numbers into a small set of causes and causes into messages for the user. An
 * errno value passes through two tables: OsErrorFromErrno gives the system error number, and
 * OsErrorToException reduces that to a cause. The exception keeps both numbers, so callers can
 * branch on the cause while the finer number remains available. Message text is built only when
 * asked for, from the cause and the stored file name.
 */
#include "platform/files/file_exception.h"

#include <algorithm>
#include <string_view>

#include "platform/files/os_error.h"

namespace {

// "%1" stands for the file's name.
std::u16string_view MessageTemplate(int cause) {
  // GetErrorMessage relies on each template holding "%1", the default included; a new text without
  // it would make the replacement there throw std::out_of_range.
  switch (cause) {
    case CFileException::none:
      return u"No error occurred while accessing %1.";
    case CFileException::fileNotFound:
      return u"%1 was not found.";
    case CFileException::badPath:
      return u"%1 contains an invalid path.";
    case CFileException::tooManyOpenFiles:
      return u"%1 could not be opened because too many files are open.";
    case CFileException::accessDenied:
      return u"Access to %1 was denied.";
    case CFileException::invalidFile:
      return u"An invalid file handle was used with %1.";
    case CFileException::removeCurrentDir:
      return u"%1 could not be removed because it is in use as a folder.";
    case CFileException::directoryFull:
      return u"%1 could not be created because the folder is full.";
    case CFileException::badSeek:
      return u"Seeking in %1 failed.";
    case CFileException::hardIO:
      return u"A device error occurred while accessing %1.";
    case CFileException::sharingViolation:
      return u"%1 is in use by another program (sharing violation).";
    case CFileException::lockViolation:
      return u"A locked part of %1 was accessed (lock violation).";
    case CFileException::diskFull:
      return u"The disk is full; %1 could not be written.";
    case CFileException::endOfFile:
      return u"An attempt was made to access %1 past its end.";
    default:
      return u"An unexpected error occurred while accessing %1.";
  }
}

}  // namespace

// A null name is stored as an empty string, which the message later shows as "an unnamed file".
CFileException::CFileException(int cause, LONG lOsError, LPCWSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName ? lpszFileName : u"") {}

std::u16string CFileException::GetErrorMessage() const {
  const std::u16string_view name = m_strFileName.empty() ? std::u16string_view(u"an unnamed file") : m_strFileName;
  std::u16string text(MessageTemplate(m_cause));
  // Only the first "%1" is replaced, and the inserted name is not searched again, so a file name
  // that itself contains "%1" comes out unchanged.
  const std::size_t at = text.find(u"%1");
  text.replace(at, 2, name);
  if (at == 0 && m_strFileName.empty()) text[0] = u'A';
  return text;
}

BOOL CFileException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  // The help context is written before the buffer check, so it is set even when the call returns
  // FALSE.
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || nMaxError == 0) return FALSE;
  const std::u16string text = GetErrorMessage();
  // Sizes count UTF-16 units, with one kept for the terminator: a buffer of 10 receives at most 9
  // units of text. A cut text still returns TRUE.
  const std::size_t n = std::min<std::size_t>(text.size(), nMaxError - 1);
  std::copy_n(text.data(), n, lpszError);
  lpszError[n] = u'\0';
  return TRUE;
}

int CFileException::OsErrorToException(LONG lOsError) {
  // Several numbers share one cause, so the mapping cannot be reversed; m_lOsError is what tells a
  // write-protected disk from an existing file. directoryFull and endOfFile are never produced
  // here.
  switch (static_cast<DWORD>(lOsError)) {
    case ERROR_SUCCESS:
      return none;
    case ERROR_FILE_NOT_FOUND:
      return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_CANT_RESOLVE_FILENAME:
    case ERROR_NOT_SAME_DEVICE:
      return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
      return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_BUSY:
      return accessDenied;
    case ERROR_INVALID_HANDLE:
      return invalidFile;
    case ERROR_DIR_NOT_EMPTY:
      return removeCurrentDir;
    case ERROR_NEGATIVE_SEEK:
    case ERROR_SEEK_ON_DEVICE:
      return badSeek;
    case ERROR_IO_DEVICE:
      return hardIO;
    case ERROR_SHARING_VIOLATION:
      return sharingViolation;
    case ERROR_LOCK_VIOLATION:
      return lockViolation;
    case ERROR_DISK_FULL:
      return diskFull;
    // Numbers without a case land here, such as ERROR_INVALID_PARAMETER from a bad open mode, and
    // so does the constructor's default of -1.
    default:
      return generic;
  }
}

void CFileException::ThrowOsError(LONG lOsError, LPCWSTR lpszFileName) {
  // This throws whatever the number is: ERROR_SUCCESS would raise an exception with cause none, so
  // callers check for failure first.
  throw CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCWSTR lpszFileName) {
  // ENOENT, for example, becomes ERROR_FILE_NOT_FOUND and then the cause fileNotFound.
  ThrowOsError(static_cast<LONG>(nx::files::OsErrorFromErrno(nErrno)), lpszFileName);
}
