/*
 * Replaces a file by writing a staging file beside it and renaming that over the old one. Prepare
 * checks the target and fixes both paths, the caller writes to StagingPath and closes it, then
 * Commit renames or Discard deletes. A non-empty m_staging marks a replacement as pending; there
 * is no destructor to clean up, so the caller must end with one of the two. WriteWhole runs the
 * full sequence for content already in memory.
 */
#include "platform/files/file_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/paths/paths.h"

namespace nx::files {
namespace {

std::filesystem::path OsPath(const std::u16string& path) { return nx::paths::ToOs(path); }

// The file a write to `target` lands in: the target itself, or what a symbolic link names.
std::u16string ReplacedFile(const std::u16string& target) {
  std::error_code error;
  // A path that is no link, or a link that cannot be resolved, is used as given.
  if (!std::filesystem::is_symlink(OsPath(target), error)) return target;
  const std::filesystem::path resolved = std::filesystem::canonical(OsPath(target), error);
  return error ? target : nx::paths::FromOs(resolved.string());
}

bool CanReplace(const std::u16string& target, UINT openFlags, CFileException& error) {
  CFile probe;
  // Without the create and truncate flags the probe neither makes a missing file nor empties an
  // existing one.
  const UINT probeFlags = (openFlags & ~(CFile::modeCreate | CFile::modeNoTruncate)) | CFile::modeWrite;
  if (probe.Open(target.c_str(), probeFlags, &error)) return true;
  return error.m_cause == CFileException::fileNotFound;
}

}  // namespace

bool FileReplacement::Prepare(const std::u16string& target, UINT openFlags, CFileException& error) {
  Discard();
  if (!CanReplace(target, openFlags, error)) return false;
  m_replaced = ReplacedFile(target);
  m_staging = m_replaced + kStagingSuffix;
  std::error_code ignored;
  std::filesystem::remove(OsPath(m_staging), ignored);
  const std::filesystem::file_status former = std::filesystem::status(OsPath(m_replaced), ignored);
  if (std::filesystem::is_regular_file(former)) {
    const auto mode = static_cast<mode_t>(former.permissions() & std::filesystem::perms::all);
    // O_EXCL ensures the file is newly made with this mode. A failure is not reported here; it
    // shows when the caller opens the staging path.
    const int staging = ::open(OsPath(m_staging).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (staging >= 0) ::close(staging);
  }
  return true;
}

void FileReplacement::Commit() {
  const std::filesystem::path staging = OsPath(m_staging);
  const std::filesystem::path replaced = OsPath(m_replaced);
  std::error_code error;
  const std::filesystem::file_status former = std::filesystem::status(replaced, error);
  if (!error && std::filesystem::exists(former)) {
    // The umask may have removed bits when the staging file was created, so the mode is set again
    // before the rename.
    std::filesystem::permissions(staging, former.permissions(), error);  // best effort
  }
  std::filesystem::rename(staging, replaced, error);
  if (error) CFileException::ThrowErrno(error.value(), m_replaced.c_str());
  // Cleared only after the rename succeeds, so after a failure Discard still knows what to delete.
  m_staging.clear();
}

void FileReplacement::Discard() {
  if (!IsPending()) return;
  std::error_code ignored;
  std::filesystem::remove(OsPath(m_staging), ignored);
  m_staging.clear();
}

bool WriteWhole(const std::u16string& target, std::string_view content, UINT openFlags) {
  FileReplacement replacement;
  CFileException error;
  if (!replacement.Prepare(target, openFlags, error)) return false;
  try {
    CFile file(replacement.StagingPath().c_str(), openFlags);
    file.Write(content.data(), static_cast<UINT>(content.size()));
    // Flushing before the rename keeps the target's name from pointing at content not yet on disk.
    // Closing first lets a late write error stop the commit.
    file.Flush();
    file.Close();
    replacement.Commit();
  } catch (const CFileException&) {
    // The file object has already been destroyed during unwinding, so its handle is closed before
    // the staging file is removed.
    replacement.Discard();
    return false;
  }
  return true;
}

}  // namespace nx::files
