// Texts typed into the device pages: the query's word test and the records to store take any
// text, and the records stay within 1 and the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/dbsim/odbclink/pages/page_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int limit = 1 + (data[0] | (data[1] << 8));
  std::u16string text;
  for (size_t i = 2; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  (void)nx::odbclink::pages::QueryWordFault(text);
  const int records = nx::odbclink::pages::RecordsToStore(text, limit);
  if (records < 1 || records > limit) std::abort();
  return 0;
}
