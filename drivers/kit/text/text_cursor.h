// The address text cursor as drivers name it: the cursor and the suffixes address grammars
// share live with the pure protocol code (drivers/protocols/common/text_cursor.h), so that a
// protocol library's own grammar reads its text with them too.
#pragma once

#include "drivers/protocols/common/text_cursor.h"

namespace nx::kit {

using protocols::ArrayDimensions;
using protocols::ArrayForm;
using protocols::ArrayRules;
using protocols::Blanks;
using protocols::DecimalText;
using protocols::DigitValue;
using protocols::DotSuffix;
using protocols::FormatArraySuffix;
using protocols::HasControlCharacter;
using protocols::IsBlank;
using protocols::NumberRules;
using protocols::ReadArraySuffix;
using protocols::ReadDotSuffix;
using protocols::SuffixRead;
using protocols::TextCursor;
using protocols::UpperAscii;
using protocols::WithoutBlanks;

}  // namespace nx::kit
