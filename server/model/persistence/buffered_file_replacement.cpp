// How CBufferedFile replaces a file as a whole: written under a staging name beside the
// target, renamed over it by a successful Close, removed when the save is abandoned.
#include "server/model/persistence/buffered_file.h"

BOOL CBufferedFile::OpenReplacement(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  const std::u16string target = lpszFileName ? lpszFileName : u"";
  CFileException error;
  if (!m_replacement.Prepare(target, nOpenFlags, error) ||
      !CFile::Open(m_replacement.StagingPath().c_str(), nOpenFlags, &error)) {
    m_replacement.Discard();
    error.m_strFileName = target;
    if (pError) *pError = error;
    return FALSE;
  }
  m_strFileName = target;
  return TRUE;
}

void CBufferedFile::CommitReplacement() {
  CFile::Flush();  // the content is on the disk before the name points at it
  CFile::Close();
  m_replacement.Commit();
}
