/*
 * Gives the settings and exception classes their ownership of strings. Constructors, setters and
 * assignments pass each incoming text through CopyWide or CopyNarrow, and Replace swaps the copy
 * into a field that may already hold one, so that no object shares a buffer with another or with
 * its caller. Null stays null on the way, except as the text given to a new exception, and the
 * destructors rely on delete[] accepting it.
 */
#include <cstring>

#include "platform/text/utf.h"
#include "plugins/oracle/oraiface/vext.h"

namespace {

WCHAR* CopyWide(const WCHAR* text) {
  if (text == nullptr) return nullptr;
  const size_t length = nx::text::Length(text);
  auto* copy = new WCHAR[length + 1];
  std::memcpy(copy, text, (length + 1) * sizeof(WCHAR));
  return copy;
}

char* CopyNarrow(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::strlen(text);
  auto* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

// The copy is made as the argument, before the old text is freed. A setter can therefore be given
// the object's own current text, as in setStoragePath(getStoragePath()), and a failed allocation
// leaves the field as it was.
template <typename Char>
void Replace(Char*& field, Char* copy) {
  delete[] field;
  field = copy;
}

}  // namespace

vextconfig::vextconfig() = default;

vextconfig::vextconfig(vextlogfunc logFunction) : m_logFunction(logFunction) {}

// m_reserved isn't carried over and starts as zeros in the copy.
vextconfig::vextconfig(const vextconfig& other)
    : m_logFunction(other.m_logFunction),
      m_itemPrependIdentifier(CopyWide(other.m_itemPrependIdentifier)),
      m_storagePath(CopyWide(other.m_storagePath)),
      m_dbIsDisabled(other.m_dbIsDisabled) {}

vextconfig::~vextconfig() {
  delete[] m_itemPrependIdentifier;
  delete[] m_storagePath;
}

vextconfig& vextconfig::operator=(const vextconfig& other) {
  if (this == &other) return *this;
  m_logFunction = other.m_logFunction;
  Replace(m_itemPrependIdentifier, CopyWide(other.m_itemPrependIdentifier));
  Replace(m_storagePath, CopyWide(other.m_storagePath));
  m_dbIsDisabled = other.m_dbIsDisabled;
  return *this;
}

void vextconfig::setItemPrependIdentifier(const WCHAR* prefix) { Replace(m_itemPrependIdentifier, CopyWide(prefix)); }

void vextconfig::setStoragePath(const WCHAR* path) { Replace(m_storagePath, CopyWide(path)); }

vextdbconfig::vextdbconfig() = default;

vextdbconfig::vextdbconfig(const char* userName, const char* password, const char* connectString, vextdbtype type)
    : m_type(type) {
  // The check comes before the first allocation, as the destructor doesn't run for an object whose
  // constructor throws.
  if (userName == nullptr || password == nullptr || connectString == nullptr)
    throw vextexception("vextconfig: invalid arguments.");
  m_userName = CopyNarrow(userName);
  m_password = CopyNarrow(password);
  m_connectString = CopyNarrow(connectString);
}

vextdbconfig::vextdbconfig(const vextdbconfig& other)
    : m_userName(CopyNarrow(other.m_userName)),
      m_password(CopyNarrow(other.m_password)),
      m_connectString(CopyNarrow(other.m_connectString)),
      m_type(other.m_type),
      m_convertTimeZone(other.m_convertTimeZone),
      m_zone(other.m_zone),
      m_mesUserName(CopyNarrow(other.m_mesUserName)) {}

vextdbconfig::~vextdbconfig() {
  delete[] m_userName;
  delete[] m_password;
  delete[] m_connectString;
  delete[] m_mesUserName;
}

vextdbconfig& vextdbconfig::operator=(const vextdbconfig& other) {
  if (this == &other) return *this;
  Replace(m_userName, CopyNarrow(other.m_userName));
  Replace(m_password, CopyNarrow(other.m_password));
  Replace(m_connectString, CopyNarrow(other.m_connectString));
  Replace(m_mesUserName, CopyNarrow(other.m_mesUserName));
  m_type = other.m_type;
  m_convertTimeZone = other.m_convertTimeZone;
  m_zone = other.m_zone;
  return *this;
}

void vextdbconfig::setMESUserName(const char* name) { Replace(m_mesUserName, CopyNarrow(name)); }

// Null also blanks the stored zone, so no earlier one stays behind the cleared flag.
void vextdbconfig::setDestinationTimezone(const TIME_ZONE_INFORMATION* zone) {
  m_convertTimeZone = zone != nullptr;
  m_zone = zone != nullptr ? *zone : TIME_ZONE_INFORMATION{};
}

vextexception::vextexception(const char* message) : m_message(CopyNarrow(message != nullptr ? message : "")) {}

// Throwing and catching by value can copy the object, so each copy needs a message of its own to
// free.
vextexception::vextexception(const vextexception& other) : m_message(CopyNarrow(other.m_message)) {}

vextexception::~vextexception() { delete[] m_message; }

vextexception& vextexception::operator=(const vextexception& other) {
  if (this != &other) Replace(m_message, CopyNarrow(other.m_message));
  return *this;
}
