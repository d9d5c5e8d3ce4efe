/*
 * Holds one counted UTF-16 string and converts other values into it. Numbers are formatted and
 * 8-bit text is widened first; both then pass, like the string setters, through one store routine,
 * which alone allocates blocks and writes the length field. The block pointer and the ownership
 * flag change together, and a null block goes with a false flag.
 */
#include "common/values/bstr_buffer.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/text/ansi.h"
#include "platform/text/format.h"
#include "platform/text/numbers.h"

namespace {

constexpr std::size_t kLengthBytes = sizeof(DWORD);
// Besides the text: the length field and the terminator.
constexpr std::size_t kOverheadBytes = kLengthBytes + sizeof(WCHAR);

// The block must not be null. Copying the bytes avoids relying on the block's alignment.
DWORD RecordedBytes(const BYTE* block) {
  DWORD bytes;
  std::memcpy(&bytes, block, kLengthBytes);
  return bytes;
}

BYTE* BlockOf(BSTR text) { return text == nullptr ? nullptr : reinterpret_cast<BYTE*>(text) - kLengthBytes; }

}  // namespace

CBstrBuffer::~CBstrBuffer() {
  if (m_owned) std::free(m_block);
}

void CBstrBuffer::Free() {
  std::free(m_block);
  m_block = nullptr;
  m_owned = false;
}

void CBstrBuffer::Attach(BSTR text) {
  if (BlockOf(text) == m_block) return;  // already ours: freeing it first would lose it
  if (m_owned) std::free(m_block);
  m_block = BlockOf(text);
  m_owned = false;
}

BSTR CBstrBuffer::Detach() {
  // The pointer is derived from m_block, so it is taken before that field is cleared.
  const BSTR text = Text();
  m_block = nullptr;
  m_owned = false;
  return text;
}

BSTR CBstrBuffer::Text() const { return m_block == nullptr ? nullptr : reinterpret_cast<BSTR>(m_block + kLengthBytes); }

void CBstrBuffer::StoreText(const WCHAR* text, std::size_t length) {
  const std::size_t bytes = length * sizeof(WCHAR);
  // Text, length field and terminator together must fit in 32 bits; a longer text throws before
  // the held block is touched.
  if (bytes > 0xFFFF'FFFFu - kOverheadBytes) throw -1;
  // The recorded length is the only capacity known. Once 3 characters overwrite a 10-character
  // text the field says 6 bytes, so a 5-character text then gets a new block.
  if (m_block != nullptr && RecordedBytes(m_block) / sizeof(WCHAR) < length) {
    // Allocate before freeing: the text may lie in the block being replaced.
    auto* fresh = static_cast<BYTE*>(std::malloc(bytes + kOverheadBytes));
    if (fresh == nullptr) {
      Free();
      throw -1;
    }
    std::memcpy(fresh + kLengthBytes, text, bytes);
    Free();
    m_block = fresh;
    m_owned = true;
  } else {
    if (m_block == nullptr) {
      m_block = static_cast<BYTE*>(std::malloc(bytes + kOverheadBytes));
      if (m_block == nullptr) throw -1;
      m_owned = true;
    }
    // The source may be this buffer's own text, so the two ranges can overlap.
    std::memmove(m_block + kLengthBytes, text, bytes);
  }
  const DWORD recorded = static_cast<DWORD>(bytes);
  std::memcpy(m_block, &recorded, kLengthBytes);
  std::memset(m_block + kLengthBytes + bytes, 0, sizeof(WCHAR));
}

void CBstrBuffer::StoreFormatted(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  const std::u16string text = nx::text::FormatV(format, args);
  va_end(args);
  StoreText(text.data(), text.size());
}

void CBstrBuffer::FromBool(BYTE value) { StoreFormatted(u"%d", value); }
void CBstrBuffer::FromChar(std::int8_t value) { StoreFormatted(u"%d", value); }
void CBstrBuffer::FromByte(BYTE value) { StoreFormatted(u"%u", value); }
void CBstrBuffer::FromShort(SHORT value) { StoreFormatted(u"%d", value); }
void CBstrBuffer::FromWord(WORD value) { StoreFormatted(u"%u", value); }
void CBstrBuffer::FromLong(LONG value) { StoreFormatted(u"%d", value); }
void CBstrBuffer::FromDWord(DWORD value) { StoreFormatted(u"%u", value); }
// The float is widened before ten significant digits are taken, so 0.1f gives 0.1000000015.
void CBstrBuffer::FromFloat(float value) { StoreFormatted(u"%.10G", static_cast<double>(value)); }
void CBstrBuffer::FromDouble(double value) { StoreFormatted(u"%.10G", value); }

void CBstrBuffer::FromString(const WCHAR* text) {
  if (text == nullptr) text = u"";
  StoreText(text, std::char_traits<WCHAR>::length(text));
}

void CBstrBuffer::FromAnsi(const char* text) {
  std::u16string wide;
  // A std::runtime_error becomes the empty text; other exceptions leave here before the block
  // changes.
  try {
    wide = nx::text::AnsiToUtf16(text == nullptr ? "" : text);
  } catch (const std::runtime_error&) {
    wide.clear();
  }
  StoreText(wide.data(), wide.size());
}

void CBstrBuffer::Assign(BSTR text) {
  if (text == nullptr) {
    StoreText(u"", 0);
    return;
  }
  // Characters after an embedded zero are kept, and an odd byte count is rounded down: 5 bytes
  // store 2 characters.
  StoreText(text, RecordedBytes(BlockOf(text)) / sizeof(WCHAR));
}

double CBstrBuffer::ToDouble() const {
  const BSTR text = Text();
  // The view ends at the first zero character, so text after an embedded zero is not parsed.
  return text == nullptr ? 0.0 : nx::text::ParseDouble(std::u16string_view(text)).value;
}

bool CBstrBuffer::IsEqual(BSTR other) const {
  const BSTR text = Text();
  if (text == nullptr || other == nullptr) return text == other;
  const DWORD bytes = RecordedBytes(m_block);
  // The lengths are compared first so that memcmp stays inside both texts.
  return bytes == RecordedBytes(BlockOf(other)) && std::memcmp(text, other, bytes) == 0;
}
