#include "platform/com/stream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "platform/com/com_object.h"
#include "platform/sync/ordered_mutex.h"

namespace {

// The block and the stream length shared by a stream and its clones.
struct StreamMemory {
  HGLOBAL block = nullptr;
  ULONGLONG size = 0;
  bool deleteOnRelease = false;
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kPlatformState};

  ~StreamMemory() {
    if (deleteOnRelease) GlobalFree(block);
  }
};

class HGlobalStream final : public nx::com::ComObject<IStream> {
 public:
  HGlobalStream(std::shared_ptr<StreamMemory> memory, ULONGLONG position)
      : m_memory(std::move(memory)), m_position(position) {}

  HGLOBAL Block() const { return m_memory->block; }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    const bool known = iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream;
    return nx::com::AnswerInterface(known ? this : nullptr, object);
  }

  HRESULT Read(void* data, ULONG count, ULONG* read) override {
    if (data == nullptr) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_memory->mutex);
    const ULONGLONG available = m_memory->size > m_position ? m_memory->size - m_position : 0;
    const ULONG taken = static_cast<ULONG>(std::min<ULONGLONG>(count, available));
    if (taken != 0) {
      const auto* bytes = static_cast<const BYTE*>(GlobalLock(m_memory->block));
      if (bytes == nullptr) return E_HANDLE;
      std::memcpy(data, bytes + m_position, taken);
      GlobalUnlock(m_memory->block);
      m_position += taken;
    }
    if (read != nullptr) *read = taken;
    return S_OK;
  }

  HRESULT Write(const void* data, ULONG count, ULONG* written) override {
    if (written != nullptr) *written = 0;
    if (data == nullptr) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_memory->mutex);
    const ULONGLONG end = m_position + count;
    if (end > GlobalSize(m_memory->block) && !Grow(end)) return STG_E_MEDIUMFULL;
    if (count != 0) {
      auto* bytes = static_cast<BYTE*>(GlobalLock(m_memory->block));
      if (bytes == nullptr) return E_HANDLE;
      std::memcpy(bytes + m_position, data, count);
      GlobalUnlock(m_memory->block);
    }
    m_position = end;
    m_memory->size = std::max(m_memory->size, end);
    if (written != nullptr) *written = count;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    std::lock_guard lock(m_memory->mutex);
    LONGLONG base = 0;
    switch (origin) {
      case STREAM_SEEK_SET:
        base = 0;
        break;
      case STREAM_SEEK_CUR:
        base = static_cast<LONGLONG>(m_position);
        break;
      case STREAM_SEEK_END:
        base = static_cast<LONGLONG>(m_memory->size);
        break;
      default:
        return STG_E_INVALIDFUNCTION;
    }
    LONGLONG target = 0;
    if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0) return STG_E_INVALIDFUNCTION;
    m_position = static_cast<ULONGLONG>(target);
    if (newPosition != nullptr) newPosition->QuadPart = m_position;
    return S_OK;
  }

  HRESULT SetSize(ULARGE_INTEGER newSize) override {
    std::lock_guard lock(m_memory->mutex);
    if (newSize.QuadPart != GlobalSize(m_memory->block) && !Grow(newSize.QuadPart)) return STG_E_MEDIUMFULL;
    m_memory->size = newSize.QuadPart;
    return S_OK;
  }

  HRESULT CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override {
    if (target == nullptr) return STG_E_INVALIDPOINTER;
    ULONGLONG totalRead = 0;
    ULONGLONG totalWritten = 0;
    HRESULT result = S_OK;
    BYTE chunk[4096];
    while (totalRead < count.QuadPart) {
      ULONG got = 0;
      const ULONG want = static_cast<ULONG>(std::min<ULONGLONG>(sizeof chunk, count.QuadPart - totalRead));
      result = Read(chunk, want, &got);
      if (FAILED(result) || got == 0) break;
      totalRead += got;
      ULONG put = 0;
      result = target->Write(chunk, got, &put);
      totalWritten += put;
      if (FAILED(result)) break;
    }
    if (read != nullptr) read->QuadPart = totalRead;
    if (written != nullptr) written->QuadPart = totalWritten;
    return result;
  }

  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (stat == nullptr) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_memory->mutex);
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = m_memory->size;
    return S_OK;
  }

  HRESULT Clone(IStream** copy) override {
    if (copy == nullptr) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_memory->mutex);
    auto* clone = new (std::nothrow) HGlobalStream(m_memory, m_position);
    *copy = clone;
    if (clone == nullptr) return E_OUTOFMEMORY;
    clone->AddRef();
    return S_OK;
  }

 private:
  // Resizes the block to `bytes`, with the mutex held.
  bool Grow(ULONGLONG bytes) {
    return bytes <= SIZE_MAX && GlobalReAlloc(m_memory->block, static_cast<SIZE_T>(bytes), GMEM_MOVEABLE) != nullptr;
  }

  std::shared_ptr<StreamMemory> m_memory;
  ULONGLONG m_position;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, LPSTREAM* stream) {
  if (stream == nullptr) return E_INVALIDARG;
  *stream = nullptr;
  const bool madeHere = memory == nullptr;
  if (madeHere) {
    memory = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (memory == nullptr) return E_OUTOFMEMORY;
  } else if (GlobalLock(memory) == nullptr) {
    return E_INVALIDARG;
  } else {
    GlobalUnlock(memory);
  }
  try {
    auto shared = std::make_shared<StreamMemory>();
    shared->block = memory;
    shared->size = GlobalSize(memory);
    auto* created = new HGlobalStream(shared, 0);
    // Only a stream that exists takes the block over: a failure leaves it to the caller.
    shared->deleteOnRelease = deleteOnRelease != FALSE;
    created->AddRef();
    *stream = created;
    return S_OK;
  } catch (const std::bad_alloc&) {
    if (madeHere) GlobalFree(memory);
    return E_OUTOFMEMORY;
  }
}

HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* memory) {
  if (memory == nullptr) return E_INVALIDARG;
  *memory = nullptr;
  auto* own = dynamic_cast<HGlobalStream*>(stream);
  if (own == nullptr) return E_INVALIDARG;
  *memory = own->Block();
  return S_OK;
}
