// EGD exchanges as a device's configuration holds them: an exchange's ID (the key tag addresses
// name it by), its exchange number on the wire, its ranges of controller references laid one
// after another in its image, and the image itself; consumers add the producing node, the
// multicast group and the timing, producers where they send and how often.
//
// A word range fills (high - low) x 2 + 2 bytes, point p at offset + (p - low) x 2 (little
// endian); a bit range (high - low) / 8 + 1 bytes, point p in byte offset + (p - low) / 8, bit
// (p - low) % 8. Offsets and the data length are always computed from the ranges, never taken
// from a file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/mfc/cstring.h"

class CFile;
class IXmlFile;

namespace nx::ge::egd {

inline constexpr std::int32_t kMaxImageBytes = 1400;
inline constexpr std::size_t kMaxRanges = 1400;

struct CEgdRange {
  int reference = -1;  // index in the reference table, -1 for a text not in it
  std::int32_t offset = 0;
  std::int32_t low = 0;
  std::int32_t high = 0;
};

// Where an XML load reports what it refuses: the message ID and its arguments are the caller's
// to log, with the device, channel and file names it knows.
class ExchangeXmlLog {
 public:
  virtual ~ExchangeXmlLog() = default;
  virtual void BitLowPoint(std::int32_t low) = 0;
  virtual void BitHighPoint(std::int32_t high) = 0;
  virtual void HighBelowLow(std::int32_t high, std::int32_t low) = 0;
};

class CEgdExchange {
 public:
  virtual ~CEgdExchange() = default;

  std::int32_t id = -1;              // 0 to 99999; the x of "Px:r:..."
  std::int32_t exchangeNumber = -1;  // 0 to 99999; the exchange ID on the wire

  const std::vector<CEgdRange>& Ranges() const { return m_ranges; }
  std::int32_t DataLength() const { return m_dataLength; }
  std::array<std::uint8_t, kMaxImageBytes>& Image() { return m_image; }
  const std::array<std::uint8_t, kMaxImageBytes>& Image() const { return m_image; }

  // Inserts before `index` (appends at the count); false for an index outside 0 to the count,
  // high below low, too many ranges or an image that would pass 1400 bytes.
  bool InsertRange(int reference, int index, std::int32_t low, std::int32_t high);
  bool DeleteRange(int index);
  std::optional<CEgdRange> GetRange(int index) const;
  void ComputeOffsets();

 protected:
  CEgdExchange() = default;
  CEgdExchange(const CEgdExchange&) = default;

  // The base record: version 1, exchange number, ranges, ID (a version-0 record has no ID and
  // takes its exchange number). A record beyond the limits InsertRange keeps is refused: the
  // image and the tables it sizes are never overrun.
  bool LoadBase(CFile* file);
  void SaveBase(CFile* file) const;
  // `RangeList` under `parent`: false when it is missing or a range breaks the rules (told to
  // `log` first) or the limits.
  bool LoadRanges(IXmlFile* xml, void* parent, const WCHAR* prefix, ExchangeXmlLog& log);
  bool SaveRanges(IXmlFile* xml, void* parent, const WCHAR* prefix) const;

 private:
  bool Fits(const std::vector<CEgdRange>& ranges);

  std::vector<CEgdRange> m_ranges;
  std::int32_t m_dataLength = 0;
  std::array<std::uint8_t, kMaxImageBytes> m_image{};
};

// What a consumer's data receipt or freshness check changed about its timeliness, for the
// runtime to report: late (2504, with the milliseconds since the last data) or back in time
// (3501).
struct Timeliness {
  enum class Change : std::uint8_t { None, Late, InTime } change = Change::None;
  std::uint32_t elapsedMs = 0;
};

class CEgdConsumerExchange final : public CEgdExchange {
 public:
  CString producerId;                // dotted IPv4 text of the producing node
  std::int32_t groupId = -1;         // 0: none, g: multicast group 224.0.7.g (1 to 32)
  std::int32_t consumedPeriod = -1;  // ms
  std::int32_t updateTimeout = -1;   // ms
  std::uint32_t lastUpdateTick = 0;  // of the last accepted data, 0 for never
  std::int32_t staleness = -1;       // -1 initial, 0 receiving in time, 1 reported late

  std::unique_ptr<CEgdConsumerExchange> Clone() const { return std::make_unique<CEgdConsumerExchange>(*this); }

  // Data received at `nowMs` (the millisecond tick): into the image when its length is the
  // data length (else nothing and no change). The first data only starts the clock; later data
  // later than the consumed period plus the time-out is reported late once, data in time after
  // late or initial data is reported back in time once.
  std::optional<Timeliness> ReceiveData(std::span<const std::uint8_t> data, std::uint32_t nowMs);
  // Whether data came within the consumed period plus the time-out before `nowMs` (never-received
  // exchanges count from tick 0); a stale exchange not yet reported late is reported.
  bool IsFresh(std::uint32_t nowMs, Timeliness& change);

  bool Load(CFile* file);
  void Save(CFile* file) const;
  // The six values and the ranges; false when an element is missing or a range is refused.
  bool LoadXml(IXmlFile* xml, void* element, const WCHAR* prefix, ExchangeXmlLog& log);
  bool SaveXml(IXmlFile* xml, void* parent, const WCHAR* prefix) const;
};

enum class ConsumedType : std::int32_t { Group = 0, Address = 1, Name = 2 };

class CEgdProducerExchange final : public CEgdExchange {
 public:
  ConsumedType consumedType = ConsumedType::Address;
  CString consumedAddress;             // the group number, the IPv4 text or the alias name
  std::int32_t producerInterval = -1;  // ms
  std::int32_t replyRate = -1;         // kept and shown, used nowhere
  std::uint32_t destination = 0;       // the group, or the IPv4 address in network order; 0 unresolved

  std::unique_ptr<CEgdProducerExchange> Clone() const { return std::make_unique<CEgdProducerExchange>(*this); }
  bool Load(CFile* file);
  void Save(CFile* file) const;
  // The values and the ranges (the reply rate is not in XML: -1); false when an element is
  // missing, the consumed type is none of "Group ID", "IP" and "Name", or a range is refused.
  bool LoadXml(IXmlFile* xml, void* element, const WCHAR* prefix, ExchangeXmlLog& log);
  bool SaveXml(IXmlFile* xml, void* parent, const WCHAR* prefix) const;
};

// The texts of the consumed types in XML and in the summary.
const WCHAR* ConsumedTypeText(ConsumedType type);

}  // namespace nx::ge::egd
