/*
 * Reads the first diagnostic record of an ODBC handle and turns it into a SQLSTATE and a one-line
 * message, with a fixed text when no record can be read.
 */
#include "common/odbc/diagnostics.h"

#include "common/odbc/handles.h"

namespace nx::odbc {

using detail::FromBuffer;
using detail::Ok;

Diagnostic FirstDiagnostic(HandleType type, void* handle) {
  if (handle == nullptr) return {{}, kUnknownError};
  SQLWCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  std::vector<SQLWCHAR> message(SQL_MAX_MESSAGE_LENGTH + 1);
  SQLRETURN got = SQLGetDiagRecW(static_cast<SQLSMALLINT>(type), handle, 1, state, &native, message.data(),
                                 static_cast<SQLSMALLINT>(message.size()), &length);
  // The length leaves out the NUL, so a message of 600 characters needs 601 units. Reading a
  // record does not remove it, so the second call gets the same one whole.
  if (Ok(got) && length >= static_cast<SQLSMALLINT>(message.size())) {
    message.resize(static_cast<size_t>(length) + 1);
    got = SQLGetDiagRecW(static_cast<SQLSMALLINT>(type), handle, 1, state, &native, message.data(),
                         static_cast<SQLSMALLINT>(message.size()), &length);
  }
  if (!Ok(got)) return {{}, kUnknownError};
  std::u16string text = FromBuffer(message);
  std::erase(text, u'\n');
  return {std::u16string(state, state + 5), std::move(text)};
}

std::u16string ErrorText(HandleType type, void* handle) { return FirstDiagnostic(type, handle).text; }

}  // namespace nx::odbc
