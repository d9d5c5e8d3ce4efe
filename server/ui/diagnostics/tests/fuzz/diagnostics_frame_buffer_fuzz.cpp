// The frame buffer fed frames of any length and direction under any limit, as drivers hand
// them over: after every frame the total stays within the limit and equals the records'
// bytes; the text export and the drawing of whatever is kept read only what was stored.
// Input: two bytes of limit (little-endian, times 4), then frames of a direction byte (odd:
// received), a length byte and that many bytes (cut short at the input's end); a length byte
// of 0xFF lowers the limit to the following byte instead.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/ui/dc.h"
#include "server/ui/diagnostics/frame_buffer.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckTotals(const nx::diagnostics::CFrameBuffer& buffer) {
  DWORD total = 0;
  for (const auto& record : buffer.Records()) total += record->length;
  Check(total == buffer.GetTotalBytes());
  Check(total <= buffer.GetLimit());
  Check(buffer.GetCount() <= buffer.GetLimit());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  nx::diagnostics::CFrameBuffer buffer;
  buffer.SetLimit(static_cast<DWORD>(data[0] | (data[1] << 8)) * 4);
  std::size_t at = 2;
  while (at + 2 <= size) {
    const bool received = (data[at] & 1) != 0;
    const std::size_t wanted = data[at + 1];
    at += 2;
    if (wanted == 0xFF) {
      if (at < size) buffer.SetLimit(data[at++]);
      CheckTotals(buffer);
      continue;
    }
    const std::size_t length = wanted < size - at ? wanted : size - at;
    const auto* bytes = reinterpret_cast<const BYTE*>(data + at);
    if (received)
      buffer.AddRx(bytes, static_cast<DWORD>(length));
    else
      buffer.AddTx(bytes, static_cast<DWORD>(length));
    at += length;
    CheckTotals(buffer);
  }
  const std::u16string text = buffer.WriteText();
  Check(text.size() <= buffer.GetCount() * 160 + static_cast<std::size_t>(buffer.GetTotalBytes()) * 3);
  CDC dc;
  CFont font;
  font.CreatePointFont(90, u"Terminal");
  dc.SelectObject(&font);
  buffer.Draw(dc, CRect(0, 0, 300, 200), size % 64, (size & 1) != 0 ? &font : nullptr);
  return 0;
}
