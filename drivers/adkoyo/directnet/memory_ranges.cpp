#include "drivers/adkoyo/directnet/memory_ranges.h"

#include <array>

#include "drivers/adkoyo/directnet/models.h"

namespace nx::directnet {
namespace {

using R = ElementRange;

// Up to three ranges a form and model; `count` 0 where the model lacks the form.
struct RangeSet {
  std::uint8_t count = 0;
  std::array<R, 3> ranges{};
};

constexpr RangeSet One(std::uint32_t high) { return {1, {R{0, high}}}; }
constexpr RangeSet kNone{};

// Rows: X, Y, C, S, T, CT, SP, GX, GY, SR, IO; columns: the models in index order.
constexpr std::array<std::array<RangeSet, 12>, kBitFormCount> kBitRanges{{
    // X
    {One(377), One(777), One(177), One(177), One(777), One(1777), kNone, kNone, One(777), One(477), One(477),
     One(1777)},
    // Y
    {One(377), One(777), One(177), One(177), One(777), One(1777), kNone, kNone, One(777), One(477), One(477),
     One(1777)},
    // C
    {One(777), One(1777), One(377), One(377), One(1777), One(3777), RangeSet{1, {R{160, 373}}},
     RangeSet{2, {R{160, 373}, R{1000, 1067}}}, One(1777), One(737), One(1777), One(3777)},
    // S
    {One(377), One(1777), One(377), One(777), One(1777), One(1777), kNone, kNone, One(1777), One(577), One(1777),
     One(1777)},
    // T
    {One(177), One(377), One(77), One(177), One(377), One(377), kNone, kNone, One(377), One(177), One(377), One(377)},
    // CT
    {One(177), One(177), One(77), One(177), One(177), One(377), RangeSet{1, {R{600, 677}}}, RangeSet{1, {R{600, 677}}},
     One(177), One(177), One(177), One(377)},
    // SP
    {One(777), One(777), RangeSet{2, {R{0, 117}, R{540, 577}}}, RangeSet{2, {R{0, 137}, R{540, 617}}}, One(777),
     One(777), RangeSet{2, {R{374, 377}, R{770, 777}}}, RangeSet{3, {R{374, 377}, R{770, 777}, R{1070, 1077}}},
     One(777), RangeSet{2, {R{0, 137}, R{320, 617}}}, RangeSet{2, {R{0, 137}, R{320, 717}}},
     RangeSet{2, {R{0, 137}, R{320, 717}}}},
    // GX
    {kNone, One(3777), kNone, kNone, kNone, One(3777), kNone, kNone, kNone, One(737), One(1777), One(3777)},
    // GY
    {kNone, One(3777), kNone, kNone, kNone, One(3777), kNone, kNone, kNone, kNone, kNone, One(3777)},
    // SR
    {kNone, kNone, kNone, kNone, kNone, kNone, RangeSet{1, {R{400, 577}}}, RangeSet{1, {R{400, 577}}}, kNone, kNone,
     kNone, kNone},
    // IO
    {kNone, kNone, kNone, kNone, kNone, kNone, RangeSet{2, {R{0, 157}, R{700, 767}}},
     RangeSet{2, {R{0, 157}, R{700, 767}}}, kNone, kNone, kNone, kNone},
}};

constexpr R kDl05V[] = {{0, 177},       {1000, 7777},   {40400, 40417}, {40500, 40517}, {40600, 40637},
                        {41000, 41017}, {41100, 41107}, {41140, 41147}, {41200, 41237}};
constexpr R kDl230V[] = {{0, 77},        {1000, 1077},   {2000, 2377},   {4000, 4177},   {7620, 7647},
                         {7750, 7777},   {40400, 40407}, {40500, 40507}, {40600, 40617}, {41000, 41017},
                         {41100, 41103}, {41140, 41143}, {41200, 41204}, {41226, 41227}};
constexpr R kDl240V[] = {{0, 177},       {1000, 1177},   {2000, 4377},   {7620, 7737},   {7746, 7777},
                         {40400, 40407}, {40500, 40507}, {40600, 40617}, {41000, 41037}, {41100, 41107},
                         {41140, 41147}, {41200, 41205}, {41226, 41230}};
constexpr R kDl430V[] = {{0, 177},       {1000, 1177},   {1400, 7777},   {40000, 40037}, {40400, 40423}, {40500, 40523},
                         {40600, 40635}, {41000, 41027}, {41040, 41147}, {41200, 41205}, {41215, 41230}};
constexpr R kDl440V[] = {{0, 377},       {700, 737},     {1000, 1177},   {1400, 17777},  {40000, 40077}, {40400, 40423},
                         {40500, 40523}, {40600, 40677}, {41000, 41147}, {41200, 41205}, {41215, 41234}};

constexpr R kDl05Hints[] = {{40400, 40417}, {40500, 40517}, {40600, 40637}, {41200, 41237}, {41100, 41107},
                            {0, 177},       {41140, 41147}, {1000, 7777},   {41000, 41017}};
constexpr R kDl06Hints[] = {{40400, 40437}, {40500, 40537}, {40600, 40677}, {41200, 41237}, {41100, 41117},
                            {0, 377},       {41040, 41147}, {1000, 1177},   {41140, 41147}, {400, 677},
                            {1200, 7377},   {10000, 17777}, {7400, 7577},   {41000, 41017}, {40000, 40177},
                            {40200, 40377}, {700, 777},     {7600, 7777},   {36000, 37777}};
constexpr R kDl230Hints[] = {{40400, 40407}, {40500, 40507}, {40600, 40617}, {41200, 41204}, {41226, 41227},
                             {41100, 41103}, {0, 77},        {41140, 41143}, {1000, 1077},   {2000, 2377},
                             {4000, 4177},   {41000, 41017}, {7620, 7647},   {7750, 7777}};
constexpr R kDl240Hints[] = {{40400, 40407}, {40500, 40507}, {40600, 40617}, {41200, 41205}, {41226, 41230},
                             {41100, 41107}, {0, 177},       {41140, 41147}, {1000, 1177},   {2000, 3777},
                             {4000, 4377},   {41000, 41037}, {7620, 7737},   {7746, 7777}};
constexpr R kDl250Hints[] = {{40400, 40437}, {40500, 40537}, {40600, 40677}, {41200, 41237}, {41100, 41117},
                             {0, 377},       {41140, 41147}, {1000, 1177},   {1400, 7377},   {10000, 17777},
                             {41000, 41077}, {7400, 7777},   {37000, 37777}};
constexpr R kDl260Hints[] = {{40400, 40477}, {40500, 40577}, {40600, 40777}, {41200, 41237}, {41100, 41117},
                             {0, 377},       {41040, 41157}, {1000, 1377},   {41140, 41157}, {400, 777},
                             {1400, 7377},   {10000, 35777}, {41000, 41077}, {40000, 40177}, {40200, 40377},
                             {7600, 7777},   {36000, 37777}};
constexpr R kDl430Hints[] = {{40400, 40423}, {40500, 40523}, {40600, 40635}, {41200, 41205}, {41215, 41230},
                             {41100, 41107}, {0, 177},       {41040, 41147}, {1000, 1177},   {1400, 7377},
                             {10000, 17777}, {41000, 41027}, {40000, 40037}, {7400, 7777}};
constexpr R kDl440Hints[] = {{40400, 40423}, {40500, 40523}, {40600, 40677}, {41200, 41205},
                             {41215, 41230}, {41231, 41234}, {41100, 41117}, {0, 377},
                             {41040, 41147}, {1000, 1177},   {1400, 7377},   {10000, 17777},
                             {41000, 41077}, {40000, 40077}, {700, 737},     {7400, 7777}};
constexpr R kDl450Hints[] = {{40400, 40477}, {40500, 40577}, {40600, 40777}, {41200, 41237}, {41100, 41117},
                             {0, 377},       {41040, 41157}, {1000, 1377},   {1400, 7377},   {10000, 37777},
                             {41000, 41077}, {40000, 40177}, {40200, 40377}, {700, 737},     {7400, 7777}};

}  // namespace

std::span<const ElementRange> BitFormRanges(BitForm form, int model) {
  if (model < 0 || model >= kModelCount) return {};
  const RangeSet& set = kBitRanges[static_cast<std::size_t>(form)][static_cast<std::size_t>(model)];
  return std::span(set.ranges).first(set.count);
}

std::span<const ElementRange> VMemoryRanges(int model) {
  switch (model) {
    case kDl05:
      return kDl05V;
    case kDl230:
      return kDl230V;
    case kDl240:
      return kDl240V;
    case kDl430:
      return kDl430V;
    case kDl440:
      return kDl440V;
    default:
      return {};
  }
}

bool VMemoryUpTo65535(int model) {
  return model == kDl06 || model == kDl250 || model == kDl260 || model == kDl350 || model == kDl450;
}

std::span<const ElementRange> VMemoryHintBlocks(int model) {
  switch (model) {
    case kDl05:
      return kDl05Hints;
    case kDl06:
      return kDl06Hints;
    case kDl230:
      return kDl230Hints;
    case kDl240:
      return kDl240Hints;
    case kDl250:
    case kDl350:
      return kDl250Hints;
    case kDl260:
      return kDl260Hints;
    case kDl430:
      return kDl430Hints;
    case kDl440:
      return kDl440Hints;
    case kDl450:
      return kDl450Hints;
    default:
      return {};
  }
}

bool InRanges(std::span<const ElementRange> ranges, std::uint32_t number) {
  for (const ElementRange& range : ranges) {
    if (number >= range.low && number <= range.high) return true;
  }
  return false;
}

}  // namespace nx::directnet
