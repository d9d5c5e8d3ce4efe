// A simulated ADS target over AMS/TCP: memory areas by index group, symbols found by name
// (upper and lower case alike) and reached by handle, and the write of a handle's release.
// A handle asked for with a read longer than four bytes comes with the symbol's size and type.
// A symbol's information by name, a data type's by name (its upload entry; a type the target
// does not hold, the base types among them, is "symbol not found", as a TwinCAT 2 target has
// it), the upload information and the symbol and data-type upload blocks (the data types in
// ascending name order, as controllers upload them), and the sum read, write and read-write of
// any of these. A read of an upload block or an entry gets at most the block or the entry.
// Each request is answered from the target's AMS address back to the request's source with
// the request's invoke ID; a frame whose lengths disagree gets no answer, a command the
// target does not serve gets "service not supported".
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/protocols/ads/ads_layouts.h"
#include "drivers/protocols/ads/ams_frames.h"
#include "tests/sim/codec.h"

namespace nx::sim::ads {

// ADS errors of the device.
inline constexpr std::uint32_t kErrorInvalidGroup = 0x702;
inline constexpr std::uint32_t kErrorInvalidOffset = 0x703;
inline constexpr std::uint32_t kErrorInvalidData = 0x706;
inline constexpr std::uint32_t kErrorInvalidHandle = 0x710;

// The data type's information by name: a read-write of its name, the reply its upload entry.
inline constexpr std::uint32_t kGroupDataTypeInfoByNameEx = 0xF011;

// Where a frame carries its invoke ID.
inline constexpr std::size_t kInvokeIdAt = nx::ads::kAmsTcpHeaderBytes + 28;

struct Symbol {
  std::string name;
  std::uint32_t group = 0;
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  std::string type;
  std::uint32_t dataType = 0;  // the ADS data type code
  std::uint32_t flags = 0;
  std::string comment{};
};

class AdsTarget final : public Codec {
 public:
  explicit AdsTarget(const nx::ads::AmsAddress& address) : m_address(address) {}

  // An area of `size` zero bytes under `group`.
  void AddArea(std::uint32_t group, std::size_t size);
  void AddSymbol(const Symbol& symbol);
  void AddDataType(const nx::ads::DataTypeEntry& dataType);
  // The upload blocks as the target serves them.
  Bytes SymbolBlock() const;
  Bytes DataTypeBlock() const;
  // The area's bytes from `offset` (the test sets and reads the controller's memory).
  void Set(std::uint32_t group, std::uint32_t offset, std::span<const std::uint8_t> bytes);
  Bytes Get(std::uint32_t group, std::uint32_t offset, std::size_t size) const;
  // Handles handed out and not released.
  std::size_t OpenHandles() const;
  // The symbol goes from the program (its handles with it); false when there is none so named.
  bool RemoveSymbol(std::string_view name);
  // While not 0, every request of the index group (alone or in a sum command) is refused with
  // this ADS error.
  void Refuse(std::uint32_t group, std::uint32_t error);

  // Requests served since the last ClearCounts: by the index group of the request (a sum command
  // counts once, under its own group), and by the index group of each sum sub-request.
  std::size_t Requests(std::uint32_t group) const;
  std::size_t SubRequests(std::uint32_t group) const;
  // The plain reads and writes of an area since the last ClearCounts, in order.
  struct Access {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    bool operator==(const Access&) const = default;
  };
  std::vector<Access> Reads(std::uint32_t group) const;
  std::vector<Access> Writes(std::uint32_t group) const;
  void ClearCounts();

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  bool ToOtherStation(Bytes& frame) const override;

 private:
  struct Reply {
    std::uint32_t result = 0;
    Bytes data;
    bool hasData = false;
  };

  Reply Serve(std::uint16_t command, std::uint32_t group, std::uint32_t offset, std::uint32_t length,
              std::span<const std::uint8_t> data);
  Reply Read(std::uint32_t group, std::uint32_t offset, std::uint32_t length);
  Reply Write(std::uint32_t group, std::uint32_t offset, std::span<const std::uint8_t> data);
  Reply ReadWrite(std::uint32_t group, std::uint32_t offset, std::uint32_t length, std::span<const std::uint8_t> data);
  Reply Sum(std::uint32_t group, std::uint32_t count, std::uint32_t length, std::span<const std::uint8_t> data);
  Reply HandleByName(std::uint32_t length, std::span<const std::uint8_t> data);
  Reply InfoByName(std::uint32_t length, std::span<const std::uint8_t> data);
  Reply DataTypeByName(std::uint32_t length, std::span<const std::uint8_t> data);
  const Symbol* SymbolOfHandle(std::uint32_t handle) const;
  const Symbol* SymbolNamed(std::span<const std::uint8_t> name) const;
  Bytes SymbolBlockLocked() const;
  Bytes DataTypeBlockLocked() const;

  const nx::ads::AmsAddress m_address;
  mutable std::mutex m_mutex;
  std::map<std::uint32_t, Bytes> m_areas;
  std::vector<Symbol> m_symbols;
  std::map<std::string, std::size_t> m_byName;                // upper-case name -> symbol
  std::map<std::string, nx::ads::DataTypeEntry> m_dataTypes;  // by name, in byte order
  std::map<std::uint32_t, std::size_t> m_handles;             // handle -> symbol
  std::uint32_t m_nextHandle = 0x1000;
  std::map<std::uint32_t, std::uint32_t> m_refusals;   // by index group
  std::map<std::uint32_t, std::size_t> m_requests;     // by index group
  std::map<std::uint32_t, std::size_t> m_subRequests;  // by the sub-request's index group
  std::map<std::uint32_t, std::vector<Access>> m_reads;
  std::map<std::uint32_t, std::vector<Access>> m_writes;
};

}  // namespace nx::sim::ads
