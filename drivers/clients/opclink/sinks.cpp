#include "drivers/clients/opclink/sinks.h"

#include <span>

#include "drivers/clients/opclink/da10_reader.h"
#include "drivers/clients/opclink/group.h"
#include "drivers/clients/opclink/live_objects.h"
#include "platform/com/hglobal.h"
#include "platform/opc/da10_formats.h"
#include "platform/ui/clipboard_formats.h"

namespace nx::opclink {
namespace {

using com::AnswerInterface;

std::shared_ptr<OpcGroup> GroupOf(OPCHANDLE handle) { return TheLiveObjects().Find<OpcGroup>(handle); }

// The callback's read results, the quality Bad where the item's error failed.
std::unique_ptr<ReadResult> ReadResultOf(DWORD transactionId, DWORD count, const OPCHANDLE* clientItems,
                                         const VARIANT* values, const WORD* qualities, const FILETIME* timestamps,
                                         const HRESULT* errors) {
  auto result = std::make_unique<ReadResult>();
  result->source = 2;
  result->transactionId = transactionId;
  result->entries.resize(count);
  for (DWORD i = 0; i < count; ++i) {
    ReadEntry& entry = result->entries[i];
    entry.present = true;
    entry.clientHandle = clientItems[i];
    VariantInit(&entry.value);
    VariantCopy(&entry.value, &values[i]);
    entry.quality = FAILED(errors[i]) ? OPC_QUALITY_BAD : qualities[i];
    entry.timestamp = timestamps[i];
  }
  return result;
}

}  // namespace

HRESULT ShutdownSink::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  return AnswerInterface(iid == IID_IUnknown || iid == IID_IOPCShutdown ? this : nullptr, object);
}

HRESULT ShutdownSink::ShutdownRequest(LPCWSTR) {
  m_flag->store(true);
  return S_OK;
}

HRESULT DataCallbackSink::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  return AnswerInterface(iid == IID_IUnknown || iid == IID_IOPCDataCallback ? this : nullptr, object);
}

HRESULT DataCallbackSink::OnDataChange(DWORD, OPCHANDLE group, HRESULT, HRESULT, DWORD count, OPCHANDLE* clientItems,
                                       VARIANT* values, WORD* qualities, FILETIME* timestamps, HRESULT* errors) {
  if (group == 0 || count == 0 || clientItems == nullptr || values == nullptr || qualities == nullptr ||
      timestamps == nullptr || errors == nullptr) {
    return E_INVALIDARG;
  }
  const std::shared_ptr<OpcGroup> target = GroupOf(group);
  if (target == nullptr) return S_OK;
  LiveObjects& live = TheLiveObjects();
  for (DWORD i = 0; i < count; ++i) {
    if (auto item = live.Find<OpcItem>(clientItems[i])) {
      item->Update(values[i], FAILED(errors[i]) ? OPC_QUALITY_BAD : qualities[i], timestamps[i]);
    }
  }
  target->DataChangeSeen();
  return S_OK;
}

HRESULT DataCallbackSink::OnReadComplete(DWORD transactionId, OPCHANDLE group, HRESULT, HRESULT, DWORD count,
                                         OPCHANDLE* clientItems, VARIANT* values, WORD* qualities, FILETIME* timestamps,
                                         HRESULT* errors) {
  if (group == 0 || count == 0 || clientItems == nullptr || values == nullptr || qualities == nullptr ||
      timestamps == nullptr || errors == nullptr) {
    return E_INVALIDARG;
  }
  const std::shared_ptr<OpcGroup> target = GroupOf(group);
  if (target == nullptr) return S_OK;
  target->PostReadResult(ReadResultOf(transactionId, count, clientItems, values, qualities, timestamps, errors));
  return S_OK;
}

HRESULT DataCallbackSink::OnWriteComplete(DWORD transactionId, OPCHANDLE group, HRESULT, DWORD count,
                                          OPCHANDLE* clientItems, HRESULT* errors) {
  if (group == 0 || count == 0 || clientItems == nullptr || errors == nullptr) return E_INVALIDARG;
  const std::shared_ptr<OpcGroup> target = GroupOf(group);
  if (target == nullptr) return S_OK;
  auto result = std::make_unique<WriteResult>();
  result->source = 2;
  result->transactionId = transactionId;
  for (DWORD i = 0; i < count; ++i) result->entries.push_back({true, clientItems[i], errors[i]});
  target->PostWriteResult(std::move(result));
  return S_OK;
}

HRESULT DataCallbackSink::OnCancelComplete(DWORD, OPCHANDLE) { return S_OK; }

HRESULT AdviseSink::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  return AnswerInterface(iid == IID_IUnknown || iid == IID_IAdviseSink ? this : nullptr, object);
}

void AdviseSink::OnDataChange(FORMATETC* format, STGMEDIUM* medium) {
  if (format == nullptr || medium == nullptr) return;
  if (format->tymed != TYMED_HGLOBAL && medium->tymed != TYMED_HGLOBAL) return;
  if (medium->hGlobal == nullptr) return;
  // The memory stays the caller's: it is read where it lies and never freed here.
  const auto* data = static_cast<const std::uint8_t*>(GlobalLock(medium->hGlobal));
  if (data == nullptr) return;
  const std::span<const std::uint8_t> bytes(data, GlobalSize(medium->hGlobal));
  const UINT kind = format->cfFormat;
  if (kind == DataTimeFormat()) {
    std::optional<Da10Data> stream = ReadDataStream(bytes);
    GlobalUnlock(medium->hGlobal);
    if (!stream) return;
    const std::shared_ptr<OpcGroup> group = GroupOf(stream->clientGroup);
    if (group == nullptr) return;
    if (stream->transactionId == 0) {
      LiveObjects& live = TheLiveObjects();
      for (const Da10Item& item : stream->items) {
        if (!item.present) continue;
        if (auto target = live.Find<OpcItem>(item.clientHandle)) {
          target->Update(item.value, item.quality, item.timestamp);
        }
      }
      group->DataChangeSeen();
      return;
    }
    auto result = std::make_unique<ReadResult>();
    result->source = 1;
    result->transactionId = stream->transactionId;
    result->entries.resize(stream->items.size());
    for (std::size_t i = 0; i < stream->items.size(); ++i) {
      Da10Item& item = stream->items[i];
      ReadEntry& entry = result->entries[i];
      entry.present = item.present;
      entry.clientHandle = item.clientHandle;
      entry.value = item.value;  // taken over
      VariantInit(&item.value);
      entry.quality = item.quality;
      entry.timestamp = item.timestamp;
    }
    group->PostReadResult(std::move(result));
    return;
  }
  if (kind == WriteCompleteFormat()) {
    std::optional<Da10Write> stream = ReadWriteStream(bytes);
    GlobalUnlock(medium->hGlobal);
    if (!stream) return;
    const std::shared_ptr<OpcGroup> group = GroupOf(stream->clientGroup);
    if (group == nullptr) return;
    auto result = std::make_unique<WriteResult>();
    result->source = 1;
    result->transactionId = stream->transactionId;
    for (const Da10WriteItem& item : stream->items)
      result->entries.push_back({item.present, item.clientHandle, item.error});
    group->PostWriteResult(std::move(result));
    return;
  }
  GlobalUnlock(medium->hGlobal);
}

UINT DataTimeFormat() {
  static const UINT format = RegisterClipboardFormatW(opc::kFormatDataTime);
  return format;
}
UINT DataFormat() {
  static const UINT format = RegisterClipboardFormatW(opc::kFormatData);
  return format;
}
UINT WriteCompleteFormat() {
  static const UINT format = RegisterClipboardFormatW(opc::kFormatWriteComplete);
  return format;
}

}  // namespace nx::opclink
