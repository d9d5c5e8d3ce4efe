/*
 * Reads and writes a whole state file in one call and reports the result as a FileOutcome. Failure
 * to open carries the system's error text, while a failed transfer carries the text of
 * NoFileErrorText. No CFileException caught here leaves these functions.
 */
#include "drivers/dbsim/sim_common/item_state_file.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files/file.h"
#include "platform/paths/paths.h"

namespace nx::dbsim {
namespace {

// No file a channel writes comes near this; anything larger is refused before it is read.
constexpr DWORD kMaxStateFileBytes = 1u << 30;

constexpr UINT kReadFlags = CFile::modeRead | CFile::shareExclusive | CFile::typeBinary;
// modeCreate empties an existing file, so a shorter state leaves no old bytes behind its end.
constexpr UINT kWriteFlags = CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary;

CString TextOf(const CFileException& error) { return CString(error.GetErrorMessage().c_str()); }

std::u16string_view ViewOf(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

bool IsMissingPath(const CFileException& error) {
  return error.m_cause == CFileException::badPath || error.m_cause == CFileException::fileNotFound;
}

bool CreateFolderOf(const CString& path) {
  const std::u16string_view folder = nx::paths::Folder(ViewOf(path));
  if (folder.empty()) return false;
  std::error_code error;
  // The error code decides, not the return value, which is also false when the folder already
  // exists.
  std::filesystem::create_directories(nx::paths::ToOs(folder), error);
  return !error;
}

FileOutcome Failed(FileStatus status, CString error) { return FileOutcome{status, std::move(error)}; }

}  // namespace

CString NoFileErrorText(const CString& path) { return TextOf(CFileException(CFileException::none, 0, path)); }

FileOutcome ReadStateFile(const CString& path, std::vector<BYTE>& bytes) {
  CFile file;
  CFileException error;
  if (!file.Open(path, kReadFlags, &error)) return Failed(FileStatus::OpenFailed, TextOf(error));
  try {
    const DWORD length = file.GetLength();
    if (length > kMaxStateFileBytes) return Failed(FileStatus::TransferFailed, NoFileErrorText(path));
    bytes.resize(length);
    // A short read counts as failure. `bytes` has been resized by then, so its contents mean
    // something only when the outcome is a success.
    if (file.Read(bytes.data(), length) != length) return Failed(FileStatus::TransferFailed, NoFileErrorText(path));
    file.Close();
  } catch (const CFileException&) {
    file.Abort();
    return Failed(FileStatus::TransferFailed, NoFileErrorText(path));
  }
  return FileOutcome{};
}

FileOutcome WriteStateFile(const CString& path, std::span<const BYTE> bytes) {
  CFile file;
  CFileException error;
  if (!file.Open(path, kWriteFlags, &error)) {
    // The order matters: the folder is created only when the path was missing, and the second Open
    // runs only after that worked. It reuses `error`, so the text reported is that of the last
    // attempt to open.
    if (!IsMissingPath(error) || !CreateFolderOf(path) || !file.Open(path, kWriteFlags, &error)) {
      return Failed(FileStatus::OpenFailed, TextOf(error));
    }
  }
  try {
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Closed inside the try block so that an error raised while closing also counts as a failed
    // transfer.
    file.Close();
  } catch (const CFileException&) {
    file.Abort();
    return Failed(FileStatus::TransferFailed, NoFileErrorText(path));
  }
  return FileOutcome{};
}

}  // namespace nx::dbsim
