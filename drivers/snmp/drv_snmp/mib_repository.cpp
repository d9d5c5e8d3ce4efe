#include "drivers/snmp/drv_snmp/mib_repository.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/paths/paths.h"
#include "platform/text/utf.h"

namespace nx::snmp {
namespace {

// Longest token kept: a quoted description, and everything else.
constexpr std::size_t kDescriptionLimit = 4096;
constexpr std::size_t kTokenLimit = 128;

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_'; }

struct Token {
  std::string text;
  bool quoted = false;
};

// The tokens of a MIB text, one at a time.
class CMibTokens {
 public:
  explicit CMibTokens(std::string_view text) : m_text(text) {}

  // The next token cut to `limit` characters; nothing at the end of the text.
  std::optional<Token> Next(std::size_t limit) {
    SkipBlanksAndComments();
    if (m_at >= m_text.size()) return std::nullopt;
    Token token;
    const char first = m_text[m_at];
    if (first == '"') {
      token.quoted = true;
      const std::size_t end = m_text.find('"', m_at + 1);
      const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
      token.text = m_text.substr(m_at + 1, stop - m_at - 1);
      m_at = end == std::string_view::npos ? m_text.size() : end + 1;
    } else if (IsWordCharacter(first)) {
      const std::size_t begin = m_at;
      while (m_at < m_text.size() && IsWordCharacter(m_text[m_at])) {
        // "--" inside a word starts a comment.
        if (m_text[m_at] == '-' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '-') break;
        ++m_at;
      }
      token.text = m_text.substr(begin, m_at - begin);
    } else if (m_text.substr(m_at, 3) == "::=") {
      token.text = "::=";
      m_at += 3;
    } else {
      token.text = std::string(1, first);
      ++m_at;
    }
    if (token.text.size() > limit) token.text.resize(limit);
    return token;
  }

 private:
  void SkipBlanksAndComments() {
    while (m_at < m_text.size()) {
      if (std::isspace(static_cast<unsigned char>(m_text[m_at])) != 0) {
        ++m_at;
      } else if (m_text.substr(m_at, 2) == "--") {
        // A comment runs to the end of its line or to the next "--".
        m_at += 2;
        while (m_at < m_text.size() && m_text[m_at] != '\n' && m_text.substr(m_at, 2) != "--") ++m_at;
        if (m_at < m_text.size() && m_text[m_at] != '\n') m_at += 2;
      } else {
        return;
      }
    }
  }

  std::string_view m_text;
  std::size_t m_at = 0;
};

// Trimmed, without line feeds and tabs, and with single blanks.
std::string CleanDescription(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n\v\f");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
  std::string clean;
  for (const char c : text.substr(begin, end - begin + 1)) {
    if (c == '\n' || c == '\t') continue;
    if (c == ' ' && !clean.empty() && clean.back() == ' ') continue;
    clean.push_back(c);
  }
  return clean;
}

int Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value * 10 + (text[at + i] - '0');
  return value;
}

std::string ModificationDate(const std::u16string& path) {
  struct stat status {};
  if (stat(nx::paths::ToOs(path).c_str(), &status) != 0) return {};
  std::tm local{};
  localtime_r(&status.st_mtime, &local);
  char text[64] = {};
  std::strftime(text, sizeof text, "%Y%m%d%H%MZ", &local);
  return text;
}

}  // namespace

bool ReadMibModuleHeader(std::string_view text, const std::function<bool(const std::string&)>& known,
                         MibModuleHeader& header) {
  header = MibModuleHeader{};
  CMibTokens tokens(text);
  const std::optional<Token> name = tokens.Next(kTokenLimit);
  const std::optional<Token> definitions = tokens.Next(kTokenLimit);
  if (!name || name->quoted || !definitions || definitions->quoted || definitions->text != "DEFINITIONS") {
    return false;
  }
  header.name = name->text;
  bool imports = false;
  bool identity = false;
  bool awaitDescription = false;
  bool awaitDate = false;
  bool haveDescription = false;
  bool haveDate = false;
  std::string description;
  while (!(haveDescription && haveDate)) {
    const std::optional<Token> token = tokens.Next(awaitDescription ? kDescriptionLimit : kTokenLimit);
    if (!token) break;
    if (imports) {
      if (token->text == ";" && !token->quoted) {
        imports = false;
      } else if (token->text == "FROM" && !token->quoted) {
        const std::optional<Token> module = tokens.Next(kTokenLimit);
        if (!module) break;
        if (!known(module->text)) header.missingImports.push_back(module->text);
      }
      continue;
    }
    if (token->quoted) {
      if (awaitDescription) {
        description = token->text;
        haveDescription = true;
        awaitDescription = false;
      } else if (awaitDate) {
        header.date = token->text;
        haveDate = true;
        awaitDate = false;
      }
      continue;
    }
    if (token->text == "IMPORTS") {
      imports = true;
    } else if (token->text == "MODULE-IDENTITY") {
      identity = true;
    } else if (identity && token->text == "DESCRIPTION") {
      awaitDescription = !haveDescription;
    } else if (identity && token->text == "LAST-UPDATED") {
      awaitDate = !haveDate;
    }
  }
  if (haveDescription) header.description = CleanDescription(description);
  return true;
}

bool FormatModuleDate(std::string_view date, std::string& display) {
  std::tm when{};
  std::size_t at = 0;
  if (date.size() == 13) {
    when.tm_year = Digits(date, 0, 4) - 1900;
    at = 4;
  } else if (date.size() == 11) {
    when.tm_year = Digits(date, 0, 2);
    at = 2;
  } else {
    return false;
  }
  when.tm_mon = Digits(date, at, 2) - 1;
  when.tm_mday = Digits(date, at + 2, 2);
  when.tm_hour = Digits(date, at + 4, 2);
  when.tm_min = Digits(date, at + 6, 2);
  when.tm_isdst = 0;
  const std::time_t time = std::mktime(&when);
  char text[32] = {};
  if (ctime_r(&time, text) == nullptr) return false;
  display = text;
  if (!display.empty() && display.back() == '\n') display.pop_back();
  return true;
}

void CMibRepository::AddFolder(const std::u16string& folder) {
  m_folders.push_back(folder);
  for (const std::u16string& entry : nx::paths::ListFiles(folder, u"*")) {
    const std::u16string path = nx::paths::Join(folder, entry);
    std::ifstream file(nx::paths::ToOs(path), std::ios::binary);
    if (!file) continue;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    MibModuleHeader header;
    const auto known = [this](const std::string& module) { return m_files.contains(module); };
    if (!ReadMibModuleHeader(text, known, header)) continue;
    m_files[header.name] = path;
    m_descriptions[header.name] = header.description;
    m_dates[header.name] = header.date.empty() ? ModificationDate(path) : header.date;
  }
}

std::string CMibRepository::DateOf(const std::string& module) const {
  const auto found = m_dates.find(module);
  return found == m_dates.end() ? std::string() : found->second;
}

}  // namespace nx::snmp
