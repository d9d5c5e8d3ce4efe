/*
 * Translates between UTF-16 lines and Windows-1252 bytes on top of the CFile transfers.
 * WriteString converts the text first and then expands the line ends, while both ReadString forms
 * get their bytes from ReadLineBytes and convert them afterwards. No data is buffered between
 * calls, so line reads can be mixed with Read, Write and Seek.
 */
#include "platform/files/text_file.h"

#include <algorithm>
#include <limits>

#include "platform/text/ansi.h"

namespace {

// Must be at least 2: with 1, a CR would sit at the edge of every block and the loop in
// ReadLineBytes would never get past it.
constexpr UINT kChunk = 512;

}  // namespace

CStdioFile::CStdioFile(LPCWSTR lpszFileName, UINT nOpenFlags) {
  CFileException error;
  if (!Open(lpszFileName, nOpenFlags, &error)) throw error;
}

BOOL CStdioFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  m_bTextMode = !(nOpenFlags & typeBinary);
  return CFile::Open(lpszFileName, nOpenFlags, pError);
}

void CStdioFile::WriteString(LPCWSTR lpsz) {
  if (!lpsz) return;
  const std::string narrow = nx::text::Utf16ToAnsi(lpsz);
  if (!m_bTextMode) {
    Write(narrow.data(), static_cast<UINT>(narrow.size()));
    return;
  }
  std::string translated;
  translated.reserve(narrow.size() + narrow.size() / 16);
  for (char c : narrow) {
    if (c == '\n') translated += '\r';
    translated += c;
  }
  Write(translated.data(), static_cast<UINT>(translated.size()));
}

std::string CStdioFile::ReadLineBytes(std::size_t maxChars) {
  std::string line;
  char chunk[kChunk];
  while (line.size() < maxChars) {
    const DWORD start = GetPosition();
    const UINT got = Read(chunk, kChunk);
    const bool atEnd = got < kChunk;  // Read returns less only at the end of the file
    std::size_t used = 0;
    bool lineEnded = false;
    while (used < got && line.size() < maxChars && !lineEnded) {
      const char c = chunk[used];
      if (m_bTextMode && c == '\r') {
        // With the CR at index 511, used stays 511, the seek below returns to it, and the next
        // block starts with the CR and its successor.
        if (used + 1 == got && !atEnd) break;  // CR at the chunk's edge: decide with the next chunk
        if (used + 1 < got && chunk[used + 1] == '\n') {
          // The pair counts as one character towards maxChars, so a limit never separates CR from
          // LF.
          line += '\n';
          used += 2;
          lineEnded = true;
          continue;
        }
      }
      line += c;
      ++used;
      lineEnded = c == '\n';
    }
    if (used < got) Seek(static_cast<LONG>(start + used), begin);
    if (lineEnded || atEnd) break;
  }
  return line;
}

LPWSTR CStdioFile::ReadString(LPWSTR lpsz, UINT nMax) {
  if (!lpsz || nMax == 0) return nullptr;
  const std::string line = ReadLineBytes(nMax - 1);
  if (line.empty()) {
    lpsz[0] = u'\0';
    return nullptr;
  }
  // Every Windows-1252 byte is one UTF-16 unit, so the text fits as the bytes did.
  const std::u16string text = nx::text::AnsiToUtf16(line);
  std::copy(text.begin(), text.end(), lpsz);
  lpsz[text.size()] = u'\0';
  return lpsz;
}

BOOL CStdioFile::ReadString(std::u16string& rString) {
  std::string line = ReadLineBytes(std::numeric_limits<std::size_t>::max());
  // An empty line arrives as "\n", so no bytes at all means the end of the file.
  if (line.empty()) {
    rString.clear();
    return FALSE;
  }
  if (line.back() == '\n') line.pop_back();
  rString = nx::text::AnsiToUtf16(line);
  return TRUE;
}
