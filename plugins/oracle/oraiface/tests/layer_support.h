// What the layer's tests share: a log function that keeps its lines, values, and a layer
// initialised over a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/safearray.h"
#include "platform/text/utf.h"
#include "plugins/oracle/oraiface/vext.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace nx::oraiface::test {

class LogLines {
 public:
  static void Log(const WCHAR* line) {
    std::lock_guard lock(Mutex());
    Lines().push_back(nx::text::Utf16ToUtf8(line));
  }
  static std::vector<std::string> Take() {
    std::lock_guard lock(Mutex());
    std::vector<std::string> lines;
    lines.swap(Lines());
    return lines;
  }
  static size_t Count(const std::string& line) {
    std::lock_guard lock(Mutex());
    size_t n = 0;
    for (const auto& l : Lines()) n += l == line ? 1 : 0;
    return n;
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
};

using nx::test::WaitUntil;

inline constexpr const char* kPurgeLine = "data purge: serious error with data point.  data loss occurs.";

inline FILETIME At(ULONGLONG seconds, ULONGLONG hundredNs = 0) {
  // Seconds after 2026-01-01 00:00:00 UTC.
  constexpr ULONGLONG k2026 = 134'116'992'000'000'000ULL;
  const ULONGLONG ticks = k2026 + seconds * 10'000'000ULL + hundredNs;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

inline vextitemvalue Real(uint32_t item, double value, ULONGLONG second = 0, uint16_t quality = 192) {
  vextitemvalue v{};
  v.itemHandle = item;
  v.value.vt = VT_R8;
  v.value.dblVal = value;
  v.quality = quality;
  v.timestamp = At(second);
  return v;
}

// A VT_R8 array value; the caller clears it.
inline vextitemvalue RealArray(uint32_t item, const std::vector<double>& values) {
  vextitemvalue v = Real(item, 0);
  SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
  for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
    double element = values[static_cast<size_t>(i)];
    SafeArrayPutElement(array, &i, &element);
  }
  v.value.vt = VT_ARRAY | VT_R8;
  v.value.parray = array;
  return v;
}

// The layer's settings of the tests: the kept log lines (emptied), the folder's "store" for
// the files and the item prefix "P.".
inline vextconfig TestSettings(const TempFolder& folder, std::u16string& storage) {
  LogLines::Take();
  vextconfig config(&LogLines::Log);
  storage = folder.Wide("store");
  config.setStoragePath(storage.c_str());
  config.setItemPrependIdentifier(u"P.");
  return config;
}

inline std::string Message(const std::function<void()>& call) {
  try {
    call();
  } catch (vextexception& e) {
    return e.getMessage();
  }
  return "(nothing thrown)";
}

}  // namespace nx::oraiface::test
