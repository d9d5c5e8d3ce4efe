// A text file of 8-bit characters (Windows-1252), read and written in lines of UTF-16 text:
// CSV exports and imports, exported logs. In text mode (the default; typeText) a line ends
// in CR LF on disk: WriteString writes each "\n" as CR LF and reading turns CR LF into "\n".
// With typeBinary the line ends pass unchanged. Read and Write move bytes unchanged in both.
#pragma once

#include <string>

#include "platform/files/file.h"

class CStdioFile : public CFile {
 public:
  CStdioFile() = default;
  // Opens the file; raises CFileException when that fails.
  CStdioFile(LPCWSTR lpszFileName, UINT nOpenFlags);

  BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

  // Writes the text (nothing for null); a character the code page cannot hold becomes '?'.
  virtual void WriteString(LPCWSTR lpsz);
  // Reads up to nMax - 1 characters, stopping after a line feed, which is kept; the text is
  // terminated. Returns lpsz, or null when the end of the file came before any character.
  virtual LPWSTR ReadString(LPWSTR lpsz, UINT nMax);
  // Reads one line without its line end. FALSE when the end of the file came before any
  // character (an empty line gives TRUE and an empty text).
  virtual BOOL ReadString(std::u16string& rString);

 private:
  // The bytes of the next line, line end translated, at most maxChars of them; stops after
  // a line feed. The file position ends right behind what was taken.
  std::string ReadLineBytes(std::size_t maxChars);

  bool m_bTextMode = true;
};
