// The driver's account of a failed call: the first diagnostic record of a handle.
#pragma once

#include <cstdint>
#include <string>

namespace nx::odbc {

// ODBC handle types, as SQL_HANDLE_ENV, SQL_HANDLE_DBC and SQL_HANDLE_STMT.
enum class HandleType : int16_t { Environment = 1, Connection = 2, Statement = 3 };

inline constexpr const char16_t* kUnknownError = u"Unknown SQL error message";

// The handle's first diagnostic record: its five-character SQLSTATE (empty when there is no
// record) and its message without line feeds (kUnknownError when there is none).
struct Diagnostic {
  std::u16string state;
  std::u16string text;
};
Diagnostic FirstDiagnostic(HandleType type, void* handle);

// The message of the handle's first diagnostic record without line feeds, or
// kUnknownError when there is none.
std::u16string ErrorText(HandleType type, void* handle);

}  // namespace nx::odbc
