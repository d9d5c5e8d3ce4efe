/*
 * Builds, copies, compares and prints arrays of up to two dimensions in the SAFEARRAY layout. The
 * byte size is not stored but computed from the shape, so the shape is set first and the data
 * block is allocated or filled afterwards. The constructor and Assign share this path, and the
 * Init methods follow it with raw data. The block belongs to the descriptor and is null when there
 * is no data.
 */
#include "common/values/array_descriptor.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Element count of any array in the SAFEARRAY layout, counting at most two dimensions.
std::size_t ElementCountOf(const SAFEARRAY& array) {
  const SAFEARRAYBOUND* bounds = array.rgsabound;
  // No dimensions count as one element, so the byte size is then the element size. With three
  // dimensions of 2, 3 and 4 the count is 6.
  if (array.cDims == 0) return 1;
  if (array.cDims == 1) return bounds[0].cElements;
  // Widened before multiplying, so that with a 64-bit size_t the product of two large bounds does
  // not wrap at 32 bits.
  return std::size_t{bounds[0].cElements} * bounds[1].cElements;
}

template <typename T>
T ElementAt(const void* data, std::size_t index) {
  T value;
  // Copied bytewise because the block is untyped. The index is not checked, so the caller keeps it
  // below the element count.
  std::memcpy(&value, static_cast<const BYTE*>(data) + index * sizeof(T), sizeof(T));
  return value;
}

void AppendElement(CString& result, const void* data, std::size_t index, ULONG size, VARTYPE type) {
  // Must come before the switch: a BSTR is a pointer of 4 or 8 bytes and would otherwise be
  // printed as a number.
  if (type == VT_BSTR && size == sizeof(BSTR)) {
    result += ElementAt<BSTR>(data, index);  // a null string appends nothing
    return;
  }
  switch (size) {
    case 1:
      // The type decides the sign: the byte 0xFF gives 255 for VT_UI1 and -1 for other types.
      if (type == VT_UI1) {
        result.AppendFormat(u"%u", ElementAt<std::uint8_t>(data, index));
      } else {
        result.AppendFormat(u"%d", ElementAt<std::int8_t>(data, index));
      }
      break;
    case 2:
      if (type == VT_I2) {
        result.AppendFormat(u"%d", ElementAt<std::int16_t>(data, index));
      } else {
        result.AppendFormat(u"%u", ElementAt<std::uint16_t>(data, index));
      }
      break;
    case 4:
      if (type == VT_I4) {
        result.AppendFormat(u"%d", ElementAt<std::int32_t>(data, index));
      } else if (type == VT_R4) {
        result.AppendFormat(u"%G", static_cast<double>(ElementAt<float>(data, index)));
      } else {
        result.AppendFormat(u"%u", ElementAt<std::uint32_t>(data, index));
      }
      break;
    case 8:
      result.AppendFormat(u"%G", ElementAt<double>(data, index));
      break;
    default:
      break;
  }
}

}  // namespace

void* CArrayDescriptor::operator new(std::size_t size) {
  void* block = std::calloc(1, size);
  if (block == nullptr) throw -1;
  return block;
}

void CArrayDescriptor::operator delete(void* block) { std::free(block); }

CArrayDescriptor::CArrayDescriptor(const SAFEARRAY& source) {
  const SAFEARRAYBOUND* bounds = source.rgsabound;
  const USHORT dims = std::min<USHORT>(source.cDims, 2);
  // The second bound is read only with two dimensions, since a source with one dimension need not
  // have memory for it.
  SetShape(dims, dims > 0 ? bounds[0].cElements : 0, dims > 1 ? bounds[1].cElements : 0, source.cbElements);
  CopyDataFrom(source);
}

CArrayDescriptor::CArrayDescriptor(const CArrayDescriptor& source) : CArrayDescriptor(*source.AsSafeArray()) {}

// Leaves the data block alone, so until the caller replaces or refills it the computed byte size
// may not match the block.
void CArrayDescriptor::SetShape(USHORT dims, ULONG first, ULONG second, ULONG elementSize) {
  cDims = dims;
  fFeatures = FADF_FIXEDSIZE;
  cbElements = elementSize;
  cLocks = 0;
  rgsabound[0] = SAFEARRAYBOUND{first, 0};
  rgsabound[1] = SAFEARRAYBOUND{second, 0};
}

void CArrayDescriptor::CopyDataFrom(const SAFEARRAY& source) {
  if (source.pvData == nullptr) {
    FreeData();
    return;
  }
  const std::size_t bytes = GetByteSize();
  // An existing block is reused without a check, so the caller must have freed one that is too
  // small for the new shape.
  if (pvData == nullptr) AllocData(bytes);
  std::memmove(pvData, source.pvData, bytes);
}

void CArrayDescriptor::Init(DWORD count, WORD elementSize, const void* data) {
  SetShape(1, count, 0, elementSize);
  // The old block is freed here, before the copy, so `data` must not point into it.
  AllocData(GetByteSize());
  if (data != nullptr) std::memcpy(pvData, data, GetByteSize());
}

void CArrayDescriptor::Init2D(WORD rows, WORD columns, WORD elementSize, const void* data) {
  if (rows >= 2) {
    SetShape(2, rows, columns, elementSize);
  } else {
    // Rows of 0 and 1 end up alike: with 5 columns both give 5 elements.
    SetShape(1, columns, 0, elementSize);
  }
  AllocData(GetByteSize());
  if (data != nullptr) std::memcpy(pvData, data, GetByteSize());
}

void CArrayDescriptor::Assign(const SAFEARRAY& source) {
  if (&source == AsSafeArray()) return;
  const std::size_t sourceBytes = ElementCountOf(source) * source.cbElements;
  // Must run before SetShape, while the size still describes the old block. Going from 100 bytes
  // to 10 keeps the block, but it then counts as 10, so a later 50 replaces it.
  if (GetByteSize() < sourceBytes) FreeData();
  const SAFEARRAYBOUND* bounds = source.rgsabound;
  const USHORT dims = std::min<USHORT>(source.cDims, 2);
  SetShape(dims, dims > 0 ? bounds[0].cElements : 0, dims > 1 ? bounds[1].cElements : 0, source.cbElements);
  CopyDataFrom(source);
}

void CArrayDescriptor::AllocData(std::size_t bytes) {
  FreeData();
  // A block even for no elements, so that an empty array still has data.
  pvData = std::calloc(std::max<std::size_t>(bytes, 1), 1);
  if (pvData == nullptr) throw -1;
}

void CArrayDescriptor::FreeData() {
  std::free(pvData);
  // The null lets FreeData run again, as in the destructor, without freeing twice.
  pvData = nullptr;
}

std::size_t CArrayDescriptor::GetElementCount() const { return ElementCountOf(*AsSafeArray()); }

void CArrayDescriptor::ToText(CString& result, VARTYPE elementType) const {
  result.Empty();
  if (pvData == nullptr) return;
  const std::size_t count = GetElementCount();
  // Cannot be zero inside the loop: with no columns the count is zero as well and the loop does
  // not run. Two rows of two give "1", tab, "2", CR LF, "3", tab, "4", CR LF.
  const std::size_t rowLength = cDims < 2 ? count : GetColumns();
  const VARTYPE type = static_cast<VARTYPE>(elementType & ~VT_ARRAY);
  for (std::size_t index = 0; index < count; ++index) {
    if (index % rowLength != 0) result += u'\t';
    AppendElement(result, pvData, index, cbElements, type);
    if ((index + 1) % rowLength == 0) result += u"\r\n";
  }
}

bool CArrayDescriptor::IsEqual(const CArrayDescriptor& other) const {
  if (pvData == nullptr || other.pvData == nullptr) return pvData == other.pvData;
  const std::size_t bytes = GetByteSize();
  // Compares raw bytes, so BSTR elements are equal only when the pointers are, even if their texts
  // match.
  return bytes == other.GetByteSize() && std::memcmp(pvData, other.pvData, bytes) == 0;
}
