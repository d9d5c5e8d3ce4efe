// A handle on a counted UTF-16 string in the system string (BSTR) layout, allocated from
// the C heap: a 32-bit byte length of the text, the text and a zero character, handed
// around as a pointer to the text. The buffer also turns numbers into text.
//
// A buffer either owns its block (it made it) or borrows one (Attach). Storing a text
// reuses the block in place when its recorded length holds the new text, borrowed or not;
// otherwise that block is freed, borrowed or not, and an owned block of the text's byte
// length plus 6 bytes takes its place. Allocation failure throws the int -1 and leaves the
// buffer without a block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/com/bstr.h"
#include "platform/win/types.h"

class CBstrBuffer {
 public:
  CBstrBuffer() = default;
  ~CBstrBuffer();
  CBstrBuffer(const CBstrBuffer&) = delete;
  CBstrBuffer& operator=(const CBstrBuffer&) = delete;

  // Frees the block, owned or not, and forgets it.
  void Free();
  // Lets go of an owned block (freeing it), then borrows the block of `text` (may be null).
  // Attaching the block the buffer already holds changes nothing.
  void Attach(BSTR text);
  // The text pointer (null without a block); the caller takes the block over.
  BSTR Detach();

  void FromBool(BYTE value);         // "%d"
  void FromChar(std::int8_t value);  // "%d"
  void FromByte(BYTE value);         // "%u"
  void FromShort(SHORT value);       // "%d"
  void FromWord(WORD value);         // "%u"
  void FromLong(LONG value);         // "%d"
  void FromDWord(DWORD value);       // "%u"
  void FromFloat(float value);       // "%.10G"
  void FromDouble(double value);     // "%.10G"
  // Zero-terminated text; null stores the empty text.
  void FromString(const WCHAR* text);
  // Zero-terminated 8-bit text in the ANSI code page, widened; null, or a failed
  // conversion, stores the empty text.
  void FromAnsi(const char* text);
  // Another counted string, its length taken from its length field; null stores the
  // empty text.
  void Assign(BSTR text);

  // The text read as a decimal floating-point number; no block reads as 0.0.
  double ToDouble() const;
  // Both null, or equal recorded byte lengths and equal bytes (case matters).
  bool IsEqual(BSTR other) const;

 private:
  BSTR Text() const;
  void StoreText(const WCHAR* text, std::size_t length);
  void StoreFormatted(const WCHAR* format, ...);

  BYTE* m_block = nullptr;  // the length field; the text follows it
  bool m_owned = false;
};
