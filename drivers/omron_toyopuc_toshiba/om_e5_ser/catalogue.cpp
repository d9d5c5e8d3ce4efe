/*
 * Builds the parameter records of all models at compile time from one table of definitions, in
 * which a bit mask tells the models that have each parameter. Build expands the table model by
 * model, and E5ParametersOf relies on that order to return a model's records as one span. The
 * bits, the model indexes and kModelNames have to keep the same order.
 */
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/catalogue.h"

#include <algorithm>

#include "drivers/kit/text/text_cursor.h"

namespace nx::omron::e5ser {
namespace {

// Models by bit, in index order.
enum : std::uint16_t {
  // Bit n stands for the model at index n of kModelNames; Build and Count test the masks by that
  // index.
  kE5afA = 1 << 0,
  kE5afAh = 1 << 1,
  kE5ajA = 1 << 2,
  kE5axA = 1 << 3,
  kE5axAh = 1 << 4,
  kE5axDaa = 1 << 5,
  kE5axPrr = 1 << 6,
  kE5axVaa = 1 << 7,
  kE5cnPt = 1 << 8,
  kE5cnTc = 1 << 9,
  kE5ejA = 1 << 10,
  kE5gnPt = 1 << 11,
  kE5gnTc = 1 << 12,
  // The 13 low bits, one for each model; a further model needs a wider shift here.
  kAll = (1 << 13) - 1,
};

// The masks below that start from kAll name the models left out: this one keeps 10 of the 13.
constexpr std::uint16_t kNoAlarm2 = kAll & ~(kE5afAh | kE5axAh | kE5axVaa);
constexpr std::uint16_t kNoShift = kAll & ~(kE5ajA | kE5ejA);
constexpr std::uint16_t kHeater = kAll & ~(kE5afA | kE5axA | kE5axDaa | kE5axPrr | kE5axVaa);
constexpr std::uint16_t kAutoTuners = kAll & ~(kE5ajA | kE5cnPt | kE5cnTc | kE5ejA | kE5gnPt | kE5gnTc);
constexpr std::uint16_t kFuzzy = kE5afA | kE5afAh;

constexpr DATATYPE kF = DATATYPE_FLOAT;
constexpr DATATYPE kS = DATATYPE_SHORT;
constexpr DATATYPE kB = DATATYPE_BOOLEAN;

// One parameter with the models that have it. Its position in kDefinitions is its number, so a row
// put in between would renumber all rows after it.
struct Definition {
  const char16_t* mnemonic;
  UINT description;
  DATATYPE type;
  std::uint8_t access;
  std::uint8_t follows;
  std::uint16_t models;
};

// By parameter number.
constexpr Definition kDefinitions[] = {
    {u"AL-1", 4602, kF, 1, 1, kAll},
    {u"AL-2", 4603, kF, 1, 1, kNoAlarm2},
    {u"IN-S", 4604, kF, 1, 1, kNoShift},
    {u"P", 4605, kF, 1, 0, kAll},
    {u"I", 4606, kS, 1, 0, kAll},
    {u"D", 4607, kS, 1, 0, kAll},
    {u"SL-L", 4608, kF, 0, 1, kNoShift},
    {u"SL-H", 4609, kF, 0, 1, kNoShift},
    {u"O", 4613, kF, 0, 0, kAll},
    {u"IN-T", 4614, kS, 0, 0, kAll},
    {u"PV", 4615, kF, 0, 1, kAll},
    {u"SV", 4625, kF, 1, 1, kAll},
    {u"AT", 4616, kB, 1, 0, kAutoTuners},
    {u"AL-1-MD", 4617, kS, 0, 0, kAll},
    {u"AL-2-MD", 4618, kS, 0, 0, kNoAlarm2},
    {u"CTR-MD", 4619, kB, 0, 0, kAll},
    {u"O-OP", 4620, kB, 0, 0, kAll},
    {u"IN-S-DSPL", 4621, kB, 0, 0, kAll},
    {u"DSPL-UNIT", 4622, kB, 0, 0, kAll},
    {u"PID-DSPL", 4623, kB, 0, 0, kAll},
    {u"O-TYPE", 4624, kB, 0, 0, kAll},
    {u"REMOTE", 4626, kB, 0, 0, kAll},
    {u"RAM-MD", 4627, kB, 0, 0, kAll},
    {u"AL-1-OUT", 4628, kB, 0, 0, kAll},
    {u"AL-2-OUT", 4629, kB, 0, 0, kNoAlarm2},
    {u"SP-S-IN", 4630, kB, 0, 0, kAll},
    {u"BURNOUT", 4645, kB, 0, 0, kAll},
    {u"BACKUP", 4647, kB, 1, 0, kAll},
    {u"O-MD-S", 4648, kB, 1, 0, kE5axPrr},
    {u"HB", 4649, kF, 1, 1, kHeater},
    {u"CT", 4650, kF, 0, 0, kHeater},
    {u"C-SC", 4651, kF, 1, 0, kE5axVaa},
    {u"C-DB", 4652, kF, 1, 0, kE5axVaa},
    {u"FU", 4653, kS, 1, 0, kFuzzy},
    {u"FU-S-1", 4654, kF, 1, 0, kFuzzy},
    {u"FU-S-2", 4655, kF, 1, 0, kFuzzy},
    {u"INITIALSTATUS", 4656, kS, 0, 0, kAll},
};

constexpr std::array<E5Parameter, kParameterRecords> Build() {
  std::array<E5Parameter, kParameterRecords> records{};
  std::size_t next = 0;
  for (int model = 0; model < kModelCount; ++model) {
    for (std::size_t number = 0; number < std::size(kDefinitions); ++number) {
      const Definition& d = kDefinitions[number];
      // A row skipped still uses up its number: E5AF_AH has no AL-2, so its second record is IN-S
      // with number 2, not 1.
      if ((d.models & (1u << model)) == 0) continue;
      records[next++] = {.model = model,
                         .mnemonic = d.mnemonic,
                         .number = static_cast<std::uint8_t>(number),
                         .dataType = d.type,
                         .access = d.access,
                         .followsDecimalPoint = d.follows,
                         .description = d.description};
    }
  }
  return records;
}

constexpr std::size_t Count() {
  std::size_t count = 0;
  for (const Definition& d : kDefinitions) {
    for (int model = 0; model < kModelCount; ++model) count += (d.models >> model) & 1u;
  }
  return count;
}
// Build fills an array of fixed size, so the count must match exactly: more records would run past
// its end, fewer would leave default records of model 0 behind the last model. A changed mask or
// row needs kParameterRecords changed with it.
static_assert(Count() == kParameterRecords);

constexpr std::array<E5Parameter, kParameterRecords> kCatalogue = Build();

}  // namespace

std::span<const E5Parameter> E5Catalogue() { return kCatalogue; }

std::span<const E5Parameter> E5ParametersOf(int model) {
  const auto first =
      std::find_if(kCatalogue.begin(), kCatalogue.end(), [&](const auto& p) { return p.model == model; });
  // The first record of another model ends the span, which is right only because a model's records
  // are adjacent. For an index out of range both searches give the end, and the span is empty.
  const auto last = std::find_if(first, kCatalogue.end(), [&](const auto& p) { return p.model != model; });
  return {first, last};
}

int E5ModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (std::size_t i = 0; i < kModelNames.size(); ++i) {
    // Only the case is evened out; hyphen and underscore stay different, so E5AX-A is found and
    // E5AX_A is not.
    if (kit::UpperAscii(kModelNames[i]) == upper) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace nx::omron::e5ser
