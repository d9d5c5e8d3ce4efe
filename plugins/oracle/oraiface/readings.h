// The text readings of one queued value, which both connection kinds send and the
// store-and-forward file stores: a tag code and a value text per reading (one for a scalar,
// one per element for an array, named name[0], name[1], ...), with the value's time and
// quality.
#pragma once

#include <string>
#include <vector>

#include "plugins/oracle/oraiface/value_group.h"

inline constexpr const char* kConversionError = "CONVERSION ERROR";

struct ReadingSet {
  FILETIME timestamp{};
  std::vector<std::string> tagCodes;    // UTF-8
  std::vector<std::string> valueTexts;  // UTF-8, one per tag code
  uint16_t quality = 0;
  bool isArray = false;
};

// The readings of an entry; `prefix` (null or empty for none) goes before the name. An
// array whose element type cannot be read raises vextexception "unable to determine variant
// type for SAFEARRAY.".
ReadingSet BuildReadings(const __internal_vextValueEntry& entry, const WCHAR* prefix);

// UTF-16 as UTF-8; nothing for text that is not UTF-16 (an unpaired surrogate).
bool ToUtf8(std::u16string_view text, std::string& utf8);
