/*
 * Writes a desktop entry as text and reads the started program back out of such text. Two layers
 * of escaping apply to the Exec value: each argument is quoted first, and the joined command line
 * is then escaped like other string values. Reading undoes them in the opposite order, with
 * UnescapeValue before FirstArgument. Both directions work on UTF-8 bytes and convert from or to
 * UTF-16 at the edges.
 */
#include "server/ui/shell/desktop_entry.h"

#include "platform/text/utf.h"

namespace nx::shell {
namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";
constexpr std::string_view kExecKey = "Exec=";

// The escapes of every string value: backslash, and the control characters that would end
// the line or hide in it.
std::string EscapeValue(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += ch;
        break;
    }
  }
  return out;
}

std::string UnescapeValue(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:  // not an escape: kept as it stands
        out += '\\';
        out += text[i];
        break;
    }
  }
  return out;
}

// One Exec argument: always quoted, with the quoting escapes, and '%' doubled so that no
// field code is formed.
std::string QuoteArgument(std::u16string_view argument) {
  std::string out = "\"";
  for (const char ch : nx::text::Utf16ToUtf8(argument)) {
    // These four characters keep a special meaning inside double quotes. EscapeValue later doubles
    // the added backslash, so a"b becomes "a\"b" here and "a\\"b" in the file.
    if (ch == '"' || ch == '`' || ch == '$' || ch == '\\') out += '\\';
    out += ch;
    if (ch == '%') out += '%';
  }
  return out + "\"";
}

std::string Line(std::string_view key, std::u16string_view value) {
  return std::string(key) + EscapeValue(nx::text::Utf16ToUtf8(value)) + "\n";
}

// The first argument of an unescaped Exec value, quoted or bare.
std::optional<std::string> FirstArgument(std::string_view exec) {
  std::size_t at = exec.find_first_not_of(' ');
  if (at == std::string_view::npos) return std::nullopt;
  // Without a following space, find returns npos and the count becomes huge, which substr cuts to
  // the end of the text.
  if (exec[at] != '"') return std::string(exec.substr(at, exec.find(' ', at) - at));
  std::string out;
  for (++at; at < exec.size(); ++at) {
    if (exec[at] == '"') return out;
    // Skipping the backslash takes the next character literally, so an escaped quote does not end
    // the argument.
    if (exec[at] == '\\' && at + 1 < exec.size()) ++at;
    out += exec[at];
  }
  return std::nullopt;  // no closing quote
}

}  // namespace

std::string FormatDesktopEntry(const DesktopEntry& entry) {
  std::string exec = QuoteArgument(entry.program);
  // The spaces between arguments stand outside the quotes, so a space within an argument cannot
  // split it.
  for (const std::u16string& argument : entry.arguments) exec += " " + QuoteArgument(argument);
  std::string text = std::string(kGroup) + "\nType=Application\n";
  text += Line("Name=", entry.name);
  text += std::string(kExecKey) + EscapeValue(exec) + "\n";
  // An empty folder or comment leaves out its whole line instead of writing a key without a value.
  if (!entry.workingFolder.empty()) text += Line("Path=", entry.workingFolder);
  if (!entry.comment.empty()) text += Line("Comment=", entry.comment);
  return text;
}

std::optional<std::u16string> ReadExecProgram(std::string_view content) {
  bool inGroup = false;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    // A last line without a line break is still examined, and the emptied content then ends the
    // loop.
    content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with('[')) {
      // Every group header sets this anew, so an Exec key in a later group of another name is not
      // taken.
      inGroup = line == kGroup;
    } else if (inGroup && line.starts_with(kExecKey)) {
      const auto program = FirstArgument(UnescapeValue(line.substr(kExecKey.size())));
      // The first Exec key of the group decides: if it is malformed or empty, the search ends
      // without trying a later one.
      if (!program || program->empty()) return std::nullopt;
      return nx::text::Utf8ToUtf16(*program);
    }
  }
  return std::nullopt;
}

}  // namespace nx::shell
