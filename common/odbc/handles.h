// What the ODBC layer's sources share below their public headers: the driver manager's
// handles with their lifetime, wide text arguments and buffers. Only the layer's own
// sources include this header; callers never see the driver manager's declarations.
#pragma once

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <string>
#include <vector>

namespace nx::odbc::detail {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide text must be UTF-16");

inline bool Ok(SQLRETURN result) { return SQL_SUCCEEDED(result); }

// A text argument, zero-padded: unixODBC's wide entry points convert some arguments by a
// fixed length (a data source name by 33 characters) whatever length is passed.
class WideArgument {
 public:
  explicit WideArgument(const std::u16string& text) : m_length(static_cast<SQLINTEGER>(text.size())) {
    m_buffer.assign(text.begin(), text.end());
    m_buffer.resize(text.size() + kPadding, SQLWCHAR{0});
  }
  SQLWCHAR* data() { return m_buffer.data(); }
  SQLSMALLINT length() const { return static_cast<SQLSMALLINT>(m_length); }
  SQLINTEGER longLength() const { return m_length; }

 private:
  static constexpr size_t kPadding = 64;
  std::vector<SQLWCHAR> m_buffer;
  SQLINTEGER m_length;
};

// Names compared as data sources compare identifiers: ignoring the case of ASCII letters.
inline bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
  const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return upper(x) == upper(y); });
}

inline std::u16string FromBuffer(const std::vector<SQLWCHAR>& buffer) {
  const auto end = std::find(buffer.begin(), buffer.end(), SQLWCHAR{0});
  return std::u16string(buffer.begin(), end);
}

class Handle {
 public:
  Handle(SQLSMALLINT type, SQLHANDLE parent) : m_type(type) {
    if (!Ok(SQLAllocHandle(type, parent, &m_handle))) m_handle = SQL_NULL_HANDLE;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (m_handle != SQL_NULL_HANDLE) SQLFreeHandle(m_type, m_handle);
  }
  SQLHANDLE get() const { return m_handle; }
  SQLSMALLINT type() const { return m_type; }
  // Frees the handle and allocates a new one of its type under `parent`. A handle that the
  // driver manager refuses to free is let go: it cannot be used again either way.
  void Renew(SQLHANDLE parent) {
    if (m_handle != SQL_NULL_HANDLE) SQLFreeHandle(m_type, m_handle);
    if (!Ok(SQLAllocHandle(m_type, parent, &m_handle))) m_handle = SQL_NULL_HANDLE;
  }
  explicit operator bool() const { return m_handle != SQL_NULL_HANDLE; }

 private:
  SQLSMALLINT m_type;
  SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

// An environment of an ODBC version.
class Environment : public Handle {
 public:
  explicit Environment(uintptr_t version) : Handle(SQL_HANDLE_ENV, SQL_NULL_HANDLE) {
    if (*this) m_ready = Ok(SQLSetEnvAttr(get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(version), 0));
  }
  bool Ready() const { return m_ready; }

 private:
  bool m_ready = false;
};

}  // namespace nx::odbc::detail
