// How CBufferedFile replaces a file as a whole: written under a staging name beside the
// target, renamed over it by a successful Close, removed when the save is abandoned.
#include <filesystem>
#include <system_error>

#include "platform/paths/paths.h"
#include "server/model/buffered_file.h"

namespace {

std::filesystem::path OsPath(const std::u16string& path) { return nx::paths::ToOs(path); }

// The file a write to `target` lands in: the target itself, or what a symbolic link names.
std::u16string ReplacedFile(const std::u16string& target) {
  std::error_code error;
  if (!std::filesystem::is_symlink(OsPath(target), error)) return target;
  const std::filesystem::path resolved = std::filesystem::canonical(OsPath(target), error);
  return error ? target : nx::paths::FromOs(resolved.string());
}

// Whether the existing target could be opened for writing as the flags ask (a missing one
// passes: the staging file's creation checks its folder). On failure `error` says why.
bool CanReplace(LPCWSTR target, UINT nOpenFlags, CFileException& error) {
  CFile probe;
  const UINT probeFlags = (nOpenFlags & ~(CFile::modeCreate | CFile::modeNoTruncate)) | CFile::modeWrite;
  if (probe.Open(target, probeFlags, &error)) return true;
  return error.m_cause == CFileException::fileNotFound;
}

}  // namespace

BOOL CBufferedFile::OpenReplacement(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  const std::u16string target = lpszFileName ? lpszFileName : u"";
  CFileException error;
  if (!CanReplace(target.c_str(), nOpenFlags, error)) {
    if (pError) *pError = error;
    return FALSE;
  }
  const std::u16string replaced = ReplacedFile(target);
  const std::u16string staging = replaced + kStagingSuffix;
  std::error_code ignored;
  std::filesystem::remove(OsPath(staging), ignored);  // a leftover of an earlier failure
  if (!CFile::Open(staging.c_str(), nOpenFlags, &error)) {
    error.m_strFileName = target;
    if (pError) *pError = error;
    return FALSE;
  }
  m_strFileName = target;
  m_strStagingPath = staging;
  m_strReplacedPath = replaced;
  return TRUE;
}

void CBufferedFile::CommitReplacement() {
  CFile::Flush();  // the content is on the disk before the name points at it
  CFile::Close();
  const std::filesystem::path staging = OsPath(m_strStagingPath);
  const std::filesystem::path replaced = OsPath(m_strReplacedPath);
  std::error_code error;
  const std::filesystem::file_status former = std::filesystem::status(replaced, error);
  if (!error && std::filesystem::exists(former)) {
    std::filesystem::permissions(staging, former.permissions(), error);  // best effort
  }
  std::filesystem::rename(staging, replaced, error);
  if (error) CFileException::ThrowErrno(error.value(), m_strReplacedPath.c_str());
  m_strStagingPath.clear();
}

void CBufferedFile::RemoveStagingFile() {
  if (!IsReplacing()) return;
  std::error_code ignored;
  std::filesystem::remove(OsPath(m_strStagingPath), ignored);
  m_strStagingPath.clear();
}
