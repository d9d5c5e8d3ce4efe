#include "plugins/dx/archive.h"

#include <string>

#include "platform/com/bstr.h"

namespace nx::dx {
namespace {

constexpr DWORD kMaxStringLength = 65535;

// The types whose whole value is the image's 8 data bytes.
bool IsPlainScalar(VARTYPE type) {
  switch (type) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_BOOL:
    case VT_DATE:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ArchiveReader::Check(bool read) {
  m_ok = m_ok && read;
  return m_ok;
}

bool ArchiveReader::Number(DWORD& value) {
  std::uint32_t read = 0;
  if (!Check(m_ok && m_in.u32le(read))) return false;
  value = read;
  return true;
}

bool ArchiveReader::Float(float& value) {
  float read = 0;
  if (!Check(m_ok && m_in.f32le(read))) return false;
  value = read;
  return true;
}

bool ArchiveReader::Flag(bool& value) {
  DWORD number = 0;
  if (!Number(number)) return false;
  value = number != 0;
  return true;
}

bool ArchiveReader::String(CString& text) {
  DWORD length = 0;
  if (!Number(length) || !Check(length <= kMaxStringLength && m_in.remaining() >= length * 2)) return false;
  std::u16string units(length, u'\0');
  for (char16_t& unit : units) {
    std::uint16_t read = 0;
    m_in.u16le(read);
    unit = read;
  }
  text = CString(units.data(), static_cast<int>(units.size()));
  return true;
}

bool ArchiveReader::Value(nx::com::OwnedVariant& value) {
  std::uint16_t type = 0;
  std::uint64_t data = 0;
  if (!Check(m_ok && m_in.u16le(type) && m_in.skip(6) && m_in.u64le(data))) return false;
  VARIANT read;
  VariantInit(&read);
  if (type == VT_EMPTY) {
    value.Assign(read);
    return true;
  }
  if (type == VT_BSTR) {
    CString text;
    if (!String(text)) return false;
    read.vt = VT_BSTR;
    read.bstrVal = SysAllocStringLen(text, static_cast<UINT>(text.GetLength()));
    value.Assign(read);
    VariantClear(&read);
    return true;
  }
  if (!Check(IsPlainScalar(type))) return false;
  read.vt = type;
  read.ullVal = data;
  value.Assign(read);
  return true;
}

void ArchiveWriter::Number(DWORD value) { m_out.u32le(value); }

void ArchiveWriter::Float(float value) { m_out.f32le(value); }

void ArchiveWriter::Flag(bool value) { Number(value ? 1 : 0); }

bool ArchiveWriter::String(const CString& text) {
  const auto length = static_cast<DWORD>(text.GetLength());
  if (length > kMaxStringLength) return false;
  Number(length);
  for (int index = 0; index < text.GetLength(); ++index) m_out.u16le(static_cast<std::uint16_t>(text[index]));
  return true;
}

bool ArchiveWriter::Value(const VARIANT& value) {
  const bool bstr = value.vt == VT_BSTR;
  const bool kept = bstr || IsPlainScalar(value.vt);
  const UINT length = bstr && value.bstrVal != nullptr ? SysStringLen(value.bstrVal) : 0;
  if (length > kMaxStringLength) return false;
  m_out.u16le(kept ? value.vt : VT_EMPTY);
  for (int reserved = 0; reserved < 3; ++reserved) m_out.u16le(0);
  m_out.u64le(kept && !bstr ? value.ullVal : 0);
  if (bstr) String(CString(value.bstrVal != nullptr ? value.bstrVal : u"", static_cast<int>(length)));
  return true;
}

}  // namespace nx::dx
