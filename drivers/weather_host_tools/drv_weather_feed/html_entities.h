// The weather driver's text helpers: the service writes some characters of its texts as
// named HTML entities, which every text read from a response passes through; and a heap copy
// of a wide text.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace nx::weather {

// Replaces the twelve named entities the service uses by their characters, entity by entity
// over the whole text in a fixed order ("&amp;" third, so "&amp;deg;" becomes the degree sign
// but "&amp;quot;" only "&quot;"). No other entity and no numeric reference is replaced.
void DecodeHtmlEntities(std::u16string& text);

// A new buffer of the text and its terminating zero, freed with delete[]; null without memory.
WCHAR* DuplicateWideString(const WCHAR* text);

}  // namespace nx::weather
