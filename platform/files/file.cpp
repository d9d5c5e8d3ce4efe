/*
 * Implements file access over POSIX descriptors, translating flags, paths and errno values into
 * the class's own terms. Open hands the work to OpenDescriptor, which opens, checks, locks and
 * truncates in that order and returns either a descriptor or a system error number. Reading,
 * writing and seeking then go straight to the kernel through m_hFile, with no buffering here, so
 * the position lives in the descriptor and not in the object. Failures end in CFileException,
 * thrown with the stored path or, in Open, copied into the caller's object by Fill.
 */
#include "platform/files/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/files/os_error.h"
#include "platform/paths/paths.h"

namespace {

// A null pointer becomes an empty view, because building a string_view from null is undefined.
std::u16string_view View(LPCWSTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

std::string OsPath(LPCWSTR path) { return nx::paths::ToOs(View(path)); }

// Open reports through this instead of throwing; a null pError means the caller wants only the
// FALSE result.
void Fill(CFileException* pError, DWORD osError, LPCWSTR fileName) {
  if (!pError) return;
  pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(osError));
  pError->m_lOsError = static_cast<LONG>(osError);
  pError->m_strFileName = View(fileName);
}

// A missing file whose folder is missing too is a bad path, as the system reports it.
DWORD OpenError(int error, LPCWSTR fileName) {
  // The error number arrives by value, so the stat call below may overwrite errno without losing
  // it. For a missing "data/a.txt" the folder "data" is tested: if it is absent the answer is path
  // not found, otherwise file not found. A name without a folder part skips the test.
  if (error == ENOENT) {
    const std::u16string_view folder = nx::paths::Folder(View(fileName));
    struct stat info;
    if (!folder.empty() && (::stat(nx::paths::ToOs(folder).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
      return ERROR_PATH_NOT_FOUND;
    }
  }
  return nx::files::OsErrorFromErrno(error);
}

// modeRead is 0, so it is recognised by both write bits being clear. Setting both bits (value 3)
// matches no mode and gives -1, which OpenDescriptor turns into ERROR_INVALID_PARAMETER before
// touching the disk.
int AccessFlags(UINT nOpenFlags) {
  switch (nOpenFlags & (CFile::modeWrite | CFile::modeReadWrite)) {
    case CFile::modeRead:
      return O_RDONLY;
    case CFile::modeWrite:
      return O_WRONLY;
    case CFile::modeReadWrite:
      return O_RDWR;
    default:
      return -1;
  }
}

// The share modes are values of one field, not separate bits: 0x30 is shareDenyRead, not a mix of
// 0x10 and 0x20. They must be compared after masking, never tested bit by bit.
constexpr UINT kShareModeBits = 0x70;

// The advisory lock that stands for the share mode; 0 for none.
int ShareLock(UINT nOpenFlags) {
  switch (nOpenFlags & kShareModeBits) {
    case CFile::shareExclusive:
    case CFile::shareDenyRead:
      return LOCK_EX;
    case CFile::shareDenyWrite:
      return LOCK_SH;
    default:
      return 0;
  }
}

// Opens, locks and truncates as the flags say; the descriptor, or -1 with the system error.
int OpenDescriptor(LPCWSTR lpszFileName, UINT nOpenFlags, DWORD& osError) {
  const int access = AccessFlags(nOpenFlags);
  if (access < 0) {
    osError = ERROR_INVALID_PARAMETER;
    return -1;
  }
  const int create = (nOpenFlags & CFile::modeCreate) ? O_CREAT : 0;
  const bool ownerOnly = (nOpenFlags & CFile::modeOwnerOnly) != 0;
  // O_TRUNC is left out on purpose: it would empty the file before the checks and the lock below
  // have passed. O_CLOEXEC keeps the descriptor out of programs started with exec, and O_NOCTTY
  // stops a terminal from becoming the controlling one.
  const int fd = ::open(OsPath(lpszFileName).c_str(),
                        access | create | O_CLOEXEC | O_NOCTTY | (ownerOnly ? O_NOFOLLOW : 0), ownerOnly ? 0600 : 0666);
  if (fd < 0) {
    osError = OpenError(errno, lpszFileName);
    return -1;
  }
  struct stat info;
  osError = ERROR_SUCCESS;
  // The chain stops at the first failure, so its order matters: type, then ownership, then lock,
  // then truncation. osError stays ERROR_SUCCESS only when all the steps that apply have passed.
  if (::fstat(fd, &info) != 0) {
    osError = nx::files::OsErrorFromErrno(errno);
  } else if (S_ISDIR(info.st_mode)) {
    // Opening a folder for reading succeeds on POSIX systems, so it has to be refused here.
    osError = ERROR_ACCESS_DENIED;
  } else if (ownerOnly && (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)) {
    // 077 covers the group and other permission bits: mode 0640 leaves 040 and is refused, while
    // 0600 leaves 0 and passes.
    osError = ERROR_ACCESS_DENIED;
  } else if (const int lock = ShareLock(nOpenFlags); lock != 0 && ::flock(fd, lock | LOCK_NB) != 0) {
    // LOCK_NB makes a held lock fail at once instead of waiting for its holder.
    osError = errno == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : nx::files::OsErrorFromErrno(errno);
  } else if (create && !(nOpenFlags & CFile::modeNoTruncate) && ::ftruncate(fd, 0) != 0) {
    osError = nx::files::OsErrorFromErrno(errno);
  }
  // The error number is already stored, so the close here cannot disturb it. Closing also drops a
  // lock that was taken.
  if (osError != ERROR_SUCCESS) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(UINT hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCWSTR lpszFileName, UINT nOpenFlags) : CFile() {
  CFileException error;
  // The delegated constructor has already completed, so the destructor runs when this throws; it
  // finds hFileNull and closes nothing.
  if (!Open(lpszFileName, nOpenFlags, &error)) throw error;
}

CFile::~CFile() {
  // Inside a destructor the call reaches this class's Abort, not an override, so a derived class
  // must release its own resources itself.
  if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

void CFile::ThrowErrno(int error) const { CFileException::ThrowErrno(error, m_strFileName.c_str()); }

void CFile::ThrowTransferError(int error) const {
  // An open handle without the access asked for (reading a file opened for writing only).
  if (error == EBADF && ::fcntl(Descriptor(), F_GETFD) != -1) {
    CFileException::ThrowOsError(ERROR_ACCESS_DENIED, m_strFileName.c_str());
  }
  ThrowErrno(error);
}

DWORD CFile::GetPosition() const {
  // Moving by 0 from the current place only asks for the position. A pipe cannot seek and raises
  // badSeek through ESPIPE.
  const off_t pos = ::lseek(Descriptor(), 0, SEEK_CUR);
  if (pos < 0) ThrowErrno(errno);
  return static_cast<DWORD>(pos);
}

std::u16string CFile::GetFileName() const { return std::u16string(nx::paths::FileName(m_strFileName)); }

std::u16string CFile::GetFilePath() const { return m_strFileName; }

void CFile::SetFilePath(LPCWSTR lpszNewName) { m_strFileName = View(lpszNewName); }

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_hFile != hFileNull) {  // one object holds one file at a time
    Fill(pError, ERROR_INVALID_PARAMETER, lpszFileName);
    return FALSE;
  }
  DWORD osError = ERROR_SUCCESS;
  const int fd = OpenDescriptor(lpszFileName, nOpenFlags, osError);
  if (fd < 0) {
    Fill(pError, osError, lpszFileName);
    return FALSE;
  }
  // The members are set only after success, so a failed Open leaves the object closed and ready
  // for another try.
  m_hFile = static_cast<UINT>(fd);
  m_bCloseOnDelete = TRUE;
  m_strFileName = View(lpszFileName);
  return TRUE;
}

LONG CFile::Seek(LONG lOff, UINT nFrom) {
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  // The check must come before the table lookup, since nFrom is the index into kWhence.
  if (nFrom > end) CFileException::ThrowOsError(ERROR_INVALID_PARAMETER, m_strFileName.c_str());
  const off_t pos = ::lseek(Descriptor(), lOff, kWhence[nFrom]);
  if (pos < 0) {
    // The only invalid argument left is a position before the start.
    if (errno == EINVAL) CFileException::ThrowOsError(ERROR_NEGATIVE_SEEK, m_strFileName.c_str());
    ThrowErrno(errno);
  }
  return static_cast<LONG>(pos);
}

void CFile::SetLength(DWORD dwNewLen) {
  // ftruncate does not move the position, so this Seek is what places it at the new end.
  Seek(static_cast<LONG>(dwNewLen), begin);
  if (::ftruncate(Descriptor(), static_cast<off_t>(dwNewLen)) != 0) ThrowErrno(errno);
}

DWORD CFile::GetLength() {
  // At position 100 of a 500-byte file this remembers 100, gets 500 from the end, then returns to
  // 100. The position moves for a moment, so another user of the same descriptor could see it at
  // the end.
  const DWORD position = static_cast<DWORD>(Seek(0, current));
  const DWORD length = static_cast<DWORD>(Seek(0, end));
  Seek(static_cast<LONG>(position), begin);
  return length;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  auto* out = static_cast<char*>(lpBuf);
  UINT done = 0;
  while (done < nCount) {
    // One read may deliver less than asked, for example from a pipe, so the loop goes on until the
    // count is met or 0 signals the end. If an error follows a partial read, the exception hides
    // how many bytes already arrived.
    const ssize_t got = ::read(Descriptor(), out + done, nCount - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowTransferError(errno);
    }
    if (got == 0) break;
    done += static_cast<UINT>(got);
  }
  return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  const auto* in = static_cast<const char*>(lpBuf);
  UINT done = 0;
  while (done < nCount) {
    const ssize_t put = ::write(Descriptor(), in + done, nCount - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowTransferError(errno);
    }
    // A result of 0 makes no progress and would keep the loop running forever.
    if (put == 0) CFileException::ThrowOsError(ERROR_DISK_FULL, m_strFileName.c_str());
    done += static_cast<UINT>(put);
  }
}

void CFile::Abort() {
  // Calling this again does nothing, because the handle is reset to hFileNull.
  if (m_hFile != hFileNull) ::close(Descriptor());
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.clear();
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  // Pipes and terminals cannot be synchronised; there is nothing to commit for them.
  if (::fsync(Descriptor()) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

void CFile::Close() {
  // The descriptor is released even when close reports an error (EINTR included).
  const int result = m_hFile != hFileNull ? ::close(Descriptor()) : 0;
  // errno is saved before other work can change it, and the name is moved aside for the message.
  // The object is reset before the throw, so the destructor cannot close the same number again
  // after it may have been given to another file.
  const int error = errno;
  const std::u16string name = std::move(m_strFileName);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.clear();
  if (result != 0 && error != EINTR) CFileException::ThrowErrno(error, name.c_str());
}

UINT CFile::GetBufferPtr(UINT, UINT, void**, void**) { return 0; }

void CFile::Remove(LPCWSTR lpszFileName) {
  if (::unlink(OsPath(lpszFileName).c_str()) != 0) {
    CFileException::ThrowOsError(static_cast<LONG>(OpenError(errno, lpszFileName)), lpszFileName);
  }
}

void CFile::Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName) {
  // RENAME_NOREPLACE makes the check for an existing target and the rename one atomic step; a
  // plain rename would silently replace the target.
  if (::renameat2(AT_FDCWD, OsPath(lpszOldName).c_str(), AT_FDCWD, OsPath(lpszNewName).c_str(), RENAME_NOREPLACE) !=
      0) {
    const DWORD osError = errno == EEXIST ? ERROR_ALREADY_EXISTS : OpenError(errno, lpszOldName);
    CFileException::ThrowOsError(static_cast<LONG>(osError), lpszOldName);
  }
}
