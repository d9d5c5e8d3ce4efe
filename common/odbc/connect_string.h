// Texts that reach the driver from configuration: connect strings and SQL identifiers.
// Every connect-string value is wrapped in braces, so that ';' or '=' in a password or a
// name stays part of the value; a value holding '}' cannot be wrapped and is refused. For the
// drivers that take no braces, the plain form refuses every value that would need them.
// Identifiers are checked and quoted with the driver's identifier quote, so that no
// configured name can change what a statement does. A data source login is no connect
// string: its three texts reach the driver manager as separate arguments.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nx::odbc {

// The login of a data source: name, user, password and login time-out in seconds.
struct Login {
  std::u16string dataSource;
  std::u16string user;
  std::u16string password;
  uint32_t timeoutSeconds = 0;
};

// "KEY={value};KEY={value}" in the given order; nothing when a value holds '}' or a NUL, or
// a key is not a plain word.
std::optional<std::u16string> BuildConnectString(const std::vector<std::pair<std::u16string, std::u16string>>& pairs);
// "KEY=value;KEY=value" for drivers that read no braces (SQLite's takes a value up to the next
// ';' as it stands): nothing when a value holds ';', '{', '}' or a NUL, or a key is not a plain
// word, so that no value can end early or be read as braced.
std::optional<std::u16string> BuildPlainConnectString(
    const std::vector<std::pair<std::u16string, std::u16string>>& pairs);
// The longest identifier accepted (the common limit of the products the layer serves).
inline constexpr size_t kMaxIdentifierLength = 128;

// The name quoted with the driver's identifier quote: nothing when it is empty, too long,
// holds a control character or the quote itself. A driver without an identifier quote
// (a blank or empty quote text) takes only names of letters, digits and '_' that do not
// start with a digit, written as they are.
std::optional<std::u16string> QuoteIdentifier(const std::u16string& name, const std::u16string& quote);

// A table's or a procedure's name as its parts: "name", "schema.name" or
// "catalogue.schema.name" (a catalogue keeps any further dots; a name that begins with its
// only dot has no schema).
struct QualifiedName {
  std::u16string catalog;
  std::u16string schema;
  std::u16string name;
};
QualifiedName SplitQualifiedName(const std::u16string& qualified);
// Each part of the name quoted as QuoteIdentifier quotes it, joined by '.' again
// ("schema"."table"); nothing when a part cannot be quoted.
std::optional<std::u16string> QuoteQualifiedName(const std::u16string& qualified, const std::u16string& quote);

}  // namespace nx::odbc
