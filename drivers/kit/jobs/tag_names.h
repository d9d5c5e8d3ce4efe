// Helpers of tag imports that read names and descriptions from text files: a doubled double
// quote taken as one, the digit count of an array dimension, and the event-log message of a
// name that was too long and was renamed (a tag, or the element tags of an array with their
// "_XX_YY" suffix).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nx::kit {

// The characters a generated tag's name may have at most.
inline constexpr int kMaxImportedNameLength = 256;

// Each pair of double quotes becomes one, from the start of the text.
void UnDoubleQuotes(std::u16string& text);

// The decimal digits of `number` (at most 7); -1 for 0, which stands for no dimension.
int CountDecimalDigits(unsigned number);

// Where an import's messages go: a text and its event type (0 information, 1 error).
using ImportLog = std::function<void(const std::u16string& text, int eventType)>;
inline constexpr int kImportInformation = 0;
inline constexpr int kImportError = 1;

// The driver's event log (FwLogText).
ImportLog FrameworkImportLog();

// Logs that `oldName` exceeded kMaxImportedNameLength characters and became `newName`; with
// `rowDigits` -1 for a tag, else for the tags of an array whose element suffix has as many X
// (at least one) and, unless `columnDigits` is -1, as many Y.
void LogTagRenamed(const ImportLog& log, std::u16string_view newName, std::u16string_view oldName, int rowDigits,
                   int columnDigits);

}  // namespace nx::kit
