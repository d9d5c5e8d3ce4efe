#include "common/odbc/select_text.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace nx::odbc {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v'; }
bool IsWordChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
         c > 0x7F;
}
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// One token of the statement: a word, a quoted name or literal (its text), or one character
// of punctuation.
struct Token {
  enum class Kind { Word, Quoted, Literal, Punctuation };
  Kind kind;
  std::u16string text;
};

char16_t ClosingQuote(char16_t open) {
  switch (open) {
    case u'"':
    case u'`':
    case u'\'':
      return open;
    case u'[':
      return u']';
    default:
      return 0;
  }
}

// The statement's tokens, without spaces and comments; nothing when a quote or comment is
// left open.
std::optional<std::vector<Token>> Tokens(const std::u16string& sql) {
  std::vector<Token> tokens;
  size_t at = 0;
  while (at < sql.size()) {
    const char16_t c = sql[at];
    if (IsSpace(c)) {
      ++at;
    } else if (c == u'-' && at + 1 < sql.size() && sql[at + 1] == u'-') {
      const size_t end = sql.find(u'\n', at);
      at = end == std::u16string::npos ? sql.size() : end + 1;
    } else if (c == u'/' && at + 1 < sql.size() && sql[at + 1] == u'*') {
      const size_t end = sql.find(u"*/", at + 2);
      if (end == std::u16string::npos) return std::nullopt;
      at = end + 2;
    } else if (const char16_t close = ClosingQuote(c)) {
      std::u16string text;
      size_t i = at + 1;
      for (;; ++i) {
        if (i >= sql.size()) return std::nullopt;
        if (close == u'\'' && sql[i] == u'\\') {
          // Data sources disagree whether a backslash escapes the quote after it, so a
          // literal holding one could end in different places: such a text is refused.
          return std::nullopt;
        }
        if (sql[i] != close) {
          text += sql[i];
        } else if (close != u']' && i + 1 < sql.size() && sql[i + 1] == close) {
          text += sql[++i];  // a doubled quote stands for itself
        } else {
          break;
        }
      }
      tokens.push_back({c == u'\'' ? Token::Kind::Literal : Token::Kind::Quoted, text});
      at = i + 1;
    } else if (IsWordChar(c)) {
      std::u16string word;
      while (at < sql.size() && IsWordChar(sql[at])) word += sql[at++];
      tokens.push_back({Token::Kind::Word, word});
    } else {
      tokens.push_back({Token::Kind::Punctuation, std::u16string(1, c)});
      ++at;
    }
  }
  return tokens;
}

// `word` is upper-case; words of the statement match it in any case.
bool IsWord(const Token& token, std::u16string_view word) {
  if (token.kind != Token::Kind::Word || token.text.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (Upper(token.text[i]) != word[i]) return false;
  }
  return true;
}

bool IsAnyWord(const Token& token, std::initializer_list<std::u16string_view> words) {
  for (const auto word : words) {
    if (IsWord(token, word)) return true;
  }
  return false;
}
bool IsPunctuation(const Token& token, char16_t c) {
  return token.kind == Token::Kind::Punctuation && token.text.size() == 1 && token.text[0] == c;
}

}  // namespace

bool IsSingleSelect(const std::u16string& sql) {
  // A ';' anywhere but at the end could start a second statement on a data source that
  // reads quotes or comments differently, so none is taken, not even inside a literal.
  const size_t last = sql.find_last_not_of(u" \t\r\n\f\v");
  const size_t separator = sql.find(u';');
  if (separator != std::u16string::npos && separator != last) return false;
  const auto tokens = Tokens(sql);
  if (!tokens || tokens->empty() || !IsWord(tokens->front(), u"SELECT")) return false;
  // Words that make a statement change something, also where a data source runs a second
  // statement without a separator.
  for (const Token& token : *tokens) {
    if (IsAnyWord(token,
                  {u"INTO",   u"INSERT",  u"UPDATE",   u"DELETE", u"MERGE",    u"REPLACE",  u"UPSERT", u"DROP",
                   u"CREATE", u"ALTER",   u"TRUNCATE", u"RENAME", u"GRANT",    u"REVOKE",   u"EXEC",   u"EXECUTE",
                   u"CALL",   u"DECLARE", u"SET",      u"BEGIN",  u"COMMIT",   u"ROLLBACK", u"ATTACH", u"DETACH",
                   u"PRAGMA", u"VACUUM",  u"COPY",     u"LOCK",   u"SHUTDOWN", u"KILL"}))
      return false;
  }
  return true;
}

SelectedTableName SelectedTable(const std::u16string& sql) {
  const auto tokens = Tokens(sql);
  if (!tokens) return {};
  for (const Token& token : *tokens) {
    if (IsAnyWord(token, {u"UNION", u"INTERSECT", u"EXCEPT", u"GROUP", u"DISTINCT"})) return {};
  }
  for (size_t i = 0; i + 1 < tokens->size(); ++i) {
    if (!IsWord((*tokens)[i], u"FROM")) continue;
    const Token& name = (*tokens)[i + 1];
    if (name.kind != Token::Kind::Word && name.kind != Token::Kind::Quoted) return {};
    // The rest of the FROM clause names no further table.
    for (size_t j = i + 2; j < tokens->size(); ++j) {
      const Token& next = (*tokens)[j];
      if (IsAnyWord(next, {u"WHERE", u"ORDER", u"HAVING", u"LIMIT", u"FOR", u"OFFSET", u"FETCH"})) break;
      if (IsPunctuation(next, u',') || IsPunctuation(next, u'.') || IsPunctuation(next, u'(') ||
          IsAnyWord(next, {u"JOIN", u"INNER", u"LEFT", u"RIGHT", u"FULL", u"CROSS", u"NATURAL"}))
        return {};
    }
    return {name.text, name.kind == Token::Kind::Quoted};
  }
  return {};
}

}  // namespace nx::odbc
