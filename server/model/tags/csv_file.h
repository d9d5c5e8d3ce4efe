// What the CSV imports share beyond single fields: reading a file's lines in pieces, finding
// the header line and matching its column titles.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CStdioFile;

namespace nx::model::csv {

// Column titles are kept and compared up to this many characters.
inline constexpr std::size_t kMaxTitleChars = 63;
// Fields of a row hold at most this many characters.
inline constexpr std::size_t kMaxFieldChars = 1023;

class LineReader {
 public:
  // Lines are read in pieces of this many characters, the line feed included.
  static constexpr UINT kPieceChars = 2047;

  explicit LineReader(CStdioFile& file) : m_file(file) {}

  // The next piece of a line: its first kPieceChars characters, or what is left of it,
  // with the line feed when it fits. Nothing at the end of the file.
  std::optional<std::u16string> Piece();
  // The next whole line's first piece; the rest of a longer line is dropped.
  std::optional<std::u16string> Line();
  // The first line that is neither blank nor a comment (";" after white space).
  std::optional<std::u16string> Header();

  static bool EndsLine(const std::u16string& piece) { return !piece.empty() && piece.back() == u'\n'; }

 private:
  CStdioFile& m_file;
};

// Why a header was refused: a message ID (1821 to 1824) and the title it names, if any.
struct HeaderFault {
  UINT messageId;
  std::u16string title;
};

// The columns of the header, as indexes into `titles`, matched without regard to case.
std::optional<HeaderFault> ReadHeader(const std::u16string& line, WCHAR delimiter, std::span<const CString> titles,
                                      std::vector<std::size_t>& columns);

}  // namespace nx::model::csv
