// The reader of desktop entries found in the applications folder, which any program of the
// user may have written: any bytes, and the round trip of what the writer makes of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/utf.h"
#include "server/ui/shell/desktop_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)nx::shell::ReadExecProgram(bytes);

  // Whatever the program's path, the written entry starts exactly that program.
  nx::shell::DesktopEntry entry;
  entry.name = nx::text::Utf8ToUtf16(bytes);
  entry.program = u"/" + nx::text::Utf8ToUtf16(bytes);
  entry.arguments = {entry.name};
  entry.workingFolder = entry.name;
  const auto program = nx::shell::ReadExecProgram(nx::shell::FormatDesktopEntry(entry));
  std::u16string expected;
  for (const char16_t ch : nx::text::Utf8ToUtf16(nx::text::Utf16ToUtf8(entry.program))) {
    expected += ch;
    if (ch == u'%') expected += u'%';
  }
  if (!program || *program != expected) std::abort();
  return 0;
}
