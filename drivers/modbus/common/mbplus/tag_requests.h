// What the drivers on the layer do alike with a tag's request once the framework hands it out:
// the layout of a scan tag from an accepted address, a block member served from its block's
// data, and the global data tags served from the adapter's global data.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/contract/device.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/modbus/server.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/mfc/cstring_view.h"
#include "platform/win/types.h"

namespace nx::mbplus {

class CMbpChannel;
class CMbpLayer;
class MbpAdapterImage;
struct MbpTransaction;

// A single string (a string array is an array).
bool IsString(const CScanTag& record);
// The elements of an array tag, rows times columns: its data size counts registers (or
// coils), which an element of a 32-bit or Double array takes two or four of.
std::size_t ArrayElements(const CScanTag& record);
CString DeviceName(CScanTag& record);
inline const WCHAR* DeviceNameText(const CString& name) { return static_cast<const WCHAR*>(name); }
// The tag's address as configured ("" without one).
const WCHAR* AddressOf(const CScanTag& record);
// The write ends with `success`; a failed write is the device's error.
void CompleteWrite(CScanTag& record, bool success);
// A string tag's write value as the registers of its size (`lowByteFirst`: each register's
// characters swapped).
std::vector<std::uint8_t> WriteTextRegisters(CScanTag& record, bool lowByteFirst);
// An array tag's elements from `wire` into its storage (Booleans one bit each, in wire order).
bool DecodeArrayInto(CScanTag& record, std::span<const std::uint8_t> wire, const nx::kit::WordOrder& order);

// What an address gives a scan tag, with the driver's own fields.
template <typename Fields>
struct TagLayout {
  Fields fields;
  int dataSize = 0;
  bool isArray = false;
  WORD rows = 0;
  WORD columns = 0;
  bool blockable = false;
  DWORD blockKey = 0;
  DWORD blockFlags = 0;
  int blockOffset = 0;
  DWORD bitMask = 0;
};

// The fields every driver's tag fields have, from the accepted address.
template <typename Fields, typename Address>
void FillAddressFields(Fields& f, const Address& a) {
  f.addressType = a.area;
  f.startAddress = static_cast<std::uint16_t>(a.offset);
  f.readFunction = static_cast<std::uint8_t>(a.readFunction);
  f.writeFunction = static_cast<std::uint8_t>(a.writeFunction);
  f.dataSlave = static_cast<std::uint8_t>(a.slavePath);
  f.firstWordLow = static_cast<std::uint8_t>(a.firstWordLow);
  f.stringType = static_cast<std::uint8_t>(a.stringOrder);
  f.bitMask = a.bitMask;
}

// The layout's size, array and block from the accepted address with `dataType`: an array
// takes two bytes an element, a string its length, any other its type's size (two at least).
// Tags of data master devices are blocked, keyed by device (`areasPerDevice` areas each), area
// and block start.
template <typename Fields, typename Address>
void LayOutShape(TagLayout<Fields>& layout, const Address& a, int dataType, int driverNumber, DWORD areasPerDevice) {
  layout.bitMask = a.bitMask;
  if (a.elementCount != 0) {
    layout.dataSize = 2 * a.elementCount;
    if (dataType != DATATYPE_STRING) {
      layout.isArray = true;
      layout.rows = static_cast<WORD>(a.rows);
      layout.columns = static_cast<WORD>(a.columns);
    }
    return;
  }
  if (a.stringOrder != 0) {
    layout.dataSize = a.bit > 0 ? a.bit : 0;
    return;
  }
  const auto type = static_cast<DATATYPE>(dataType);
  layout.dataSize = a.itemBytes != 0 ? a.itemBytes : static_cast<int>(nx::kit::RegisterValueBytes(type));
  if (layout.dataSize == 0) layout.dataSize = 2;
  if (a.slavePath == 0) {
    layout.blockable = true;
    layout.blockKey = nx::kit::BlockKey(driverNumber, a.area, a.blockStart, areasPerDevice);
    layout.blockOffset = a.byteOffset;
  }
}

// The record takes the layout: the driver's fields, and the framework's (the area is the
// fields' addressType; the block flags go into the second block key).
template <ScanTagFields Fields>
void ApplyToRecord(const TagLayout<Fields>& layout, CScanTag& record) {
  SetTagFields(record, layout.fields);
  record.addressType = layout.fields.addressType;
  record.dataSize = layout.dataSize;
  record.flags.isArray = layout.isArray;
  record.arrayRows = layout.rows;
  record.arrayColumns = layout.columns;
  record.flags.blockable = layout.blockable;
  record.blockKey1 = layout.blockKey;
  record.blockKey2 = layout.blockFlags;
  record.offset = layout.blockOffset;
  record.bitMask = layout.bitMask;
}

// The tag's value from its data (the bytes at its place in its block); false when it is not
// decoded.
using DecodeData = std::function<bool(std::span<const BYTE> data, CVariantValue& value)>;

// The once-logged messages of a tag the drivers share (a driver's own take the other bits): the
// missing global data and its error, and the block, array or string the device refused, which
// is logged again only after a good read.
namespace status {
inline constexpr std::uint8_t kNoGlobalDataLogged = 1;
inline constexpr std::uint8_t kGlobalDataErrorLogged = 2;
inline constexpr std::uint8_t kBadAddressLogged = 8;
}  // namespace status

// Where a tag's read starts and how many bits or registers it takes.
struct ReadRange {
  std::uint32_t start = 0;
  std::uint32_t count = 0;
};

// The read of an array or a string: from its own `start`, the registers of `ownBytes`; of a
// block or a tag on its own: from its block's start and its place in the block, the bits of its
// bytes (`bits`: a coil or relay area) or their registers.
ReadRange ReadRangeOf(const CScanTag& record, std::uint16_t start, bool bits, std::uint32_t ownBytes);

// A Dispatch of a driver's requests: the channel's next requests, up to 512, each served by
// `serve` (1 when done, 0 when a transaction is to go, -1 when Dispatch is to return); after
// one done, `next` (where given) says whether to take another. True when a transaction is to
// go for a request of a device.
using ServeRequest = std::function<int(CScanTag& record)>;
using NextRequest = std::function<bool(CScanTag& record, int taken)>;
bool DispatchRequests(CMbpChannel& channel, MbpTransaction& transaction, const ServeRequest& serve,
                      const NextRequest& next = {});

// A read the device refused with an exception, its message logged by the driver: an illegal
// address (exception 2 or 3) is the framework's to handle, any other exception fails the read.
void EndRefusedRead(CScanTag& record, bool illegal);

// A member of a block handed out on its own: its value comes from its block's data, and only
// after a good read of the block; otherwise the tag is invalidated (its data was never read).
void ServeBlockMember(CScanTag& record, const DecodeData& decode);

// A data slave tag's place in its adapter's images: `bytes` bytes of the coils or inputs from
// byte `start`, or the registers that hold `bytes` bytes from register `start`.
struct ImagePlace {
  nx::modbus::Table table = nx::modbus::Table::HoldingRegisters;
  std::uint32_t start = 0;
  std::size_t bytes = 0;
};

// The image table of an area (nx::mbplus::area): the coils, inputs, input or holding registers;
// none for any other area.
std::optional<nx::modbus::Table> ImageTableOf(std::uint16_t code);

// The place of a data slave tag in `table` from `start`: as many bytes as its data (two at the
// least).
ImagePlace SlaveImagePlace(const CScanTag& record, nx::modbus::Table table, std::uint32_t start);

// A data slave tag's read or write of its place, under the image's lock, on the place's bytes
// as they would come off the network (registers high byte first): `read` takes its value from
// them; `write` puts its write value into them, and what it leaves there is stored back (as
// far as the table goes). With `whole`, a place that runs past its table's end fails; without,
// its bytes end where the table ends.
using ImageRead = std::function<bool(std::span<const std::uint8_t> wire)>;
using ImageWrite = std::function<bool(std::vector<std::uint8_t>& wire)>;
bool ReadSlaveImage(MbpAdapterImage& image, const ImagePlace& place, bool whole, const ImageRead& read);
bool WriteSlaveImage(MbpAdapterImage& image, const ImagePlace& place, bool whole, const ImageWrite& write);

// A data slave tag's request over the images of the channel's adapter: `access` reads the
// tag's value from them or stores its write value in them (`write`), and the request ends with
// whether it did; without the adapter's slave path it fails.
using ImageAccess = std::function<bool(MbpAdapterImage& image)>;
void ServeSlaveRequest(CMbpLayer& layer, CMbpChannel& channel, CScanTag& record, bool write, const ImageAccess& access);

// A read's good reply data into the tag: a string or an array through `decodeInto` (its value
// or array storage from the data), any other tag's data copied for its block to decode.
using DecodeInto = std::function<bool(std::span<const std::uint8_t> data)>;
void CompleteRead(CScanTag& record, std::span<const std::uint8_t> data, const DecodeInto& decodeInto);
// The same for a read the device answered in full: a refused address of the tag is logged again
// from now on (`statusBits`: the tag's once-logged messages).
void CompleteGoodRead(CScanTag& record, std::uint8_t& statusBits, std::span<const std::uint8_t> data,
                      const DecodeInto& decodeInto);

// drv_DecodeTagValue: the record's value from its data, for a slot of the layer's table. The
// framework calls it under the scan tag table's lock, from the channel threads' completions
// too, so the channel table's lock (a lower level) is not taken here.
void DecodeTagValue(int slot, CScanTag* record, const DecodeData& decode);

// drv_ParseTagAddress's analysis: `analyze(text, dataType, access)` answers whether the tag's
// address is valid, resolving its type and access. An invalid one is logged with the device's
// name and false answered; a valid one's type goes into the record.
using AnalyzeText = std::function<bool(const WCHAR* text, int& dataType, int& access)>;
bool AnalyzeTagAddress(CScanTag& record, const AnalyzeText& analyze);

// The text of a framework string.
// What a driver's address analysis knows of the device (the driver's context type, with its
// settings, model index and routing path): the device's settings by `settingsOf`, and with a
// device, its model's index by `modelIndex` and its routing path as configured.
template <typename Context, typename Settings>
Context DeviceContext(CDevice* device, Settings (*settingsOf)(CDevice*), int (*modelIndex)(std::u16string_view)) {
  Context context;
  context.settings = settingsOf(device);
  if (device != nullptr) {
    context.modelIndex = modelIndex(device->GetModel());
    context.deviceId = device->GetStringId();
  }
  return context;
}

// drv_IsAddressValid: the code of the driver's analysis of the address in `context`; a valid
// address goes back in its normal form, with its type and access.
template <typename Context, typename Address>
int CheckAddressText(const Context& context, CString& address, int& dataType, int& access,
                     int (*analyze)(const Context&, std::u16string_view, int&, int&, Address&),
                     std::u16string (*normalForm)(const Address&, int)) {
  Address record;
  int type = dataType;
  int resolvedAccess = access;
  const int code = analyze(context, ViewOf(address), type, resolvedAccess, record);
  if (code != 0) return code;
  address = CString(normalForm(record, type).c_str());
  dataType = type;
  access = resolvedAccess;
  return code;
}

// drv_ReleaseTag: a released global data tag (area `globalDataArea`, not a block) is counted
// off the layer's.
void ReleaseTag(CMbpLayer& layer, CScanTag* record, std::uint16_t globalDataArea);

// What serving a global data tag needs of the driver's fields.
struct GlobalDataTag {
  std::uint16_t word = 0;  // the first of the node's words the tag takes
  nx::kit::WordOrder order{};
  std::uint8_t* statusBits = nullptr;  // the tag's once-logged messages
  bool writeOnly = false;              // a write also sets the tag's value
};

// The global data tags of a driver's requests, from the adapter's global data cache of the
// channel's adapter and the node of the device's routing path. The netlib kind has none: that
// is logged once per start.
class CMbpGlobalDataRequests {
 public:
  explicit CMbpGlobalDataRequests(CMbpLayer& layer) : m_layer(layer) {}

  // A new start of the driver logs the missing global data once again.
  void Reset() { m_disabledLogged = false; }

  // The tag's request: 1 when done, -1 after a write (the dispatch returns).
  int Serve(CMbpChannel& channel, CScanTag& record, const GlobalDataTag& tag);

 private:
  bool Disabled();

  CMbpLayer& m_layer;
  std::atomic<bool> m_disabledLogged{false};
};

}  // namespace nx::mbplus
