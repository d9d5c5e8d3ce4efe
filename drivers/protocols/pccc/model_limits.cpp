#include "drivers/protocols/pccc/model_limits.h"

namespace nx::pccc {
namespace {

// Columns: O I S B T C R N F D BT PD MG A ST L HSC RTC CS IOS.
constexpr int kMaxElements[kPcccModelCount][kFileColumnCount] = {
    {2048, 2048, 97, 256, 256, 256, 256, 256, 256, -1, -1, 256, 256, 512, 256, 256, 255, 255, 255, 255},
    {2, 2, 97, 256, 256, 256, 256, 256, -1, -1, -1, 256, 256, -1, -1, -1, -1, -1, -1, -1},
    {32, 32, 97, 256, 256, 256, 256, 256, -1, -1, -1, 256, 256, -1, -1, -1, -1, -1, -1, -1},
    {32, 32, 97, 256, 256, 256, 256, 256, -1, -1, -1, 256, 256, -1, -1, -1, -1, -1, -1, -1},
    {32, 32, 97, 256, 256, 256, 256, 256, 256, -1, -1, 256, 256, 512, 256, -1, -1, -1, -1, -1},
    {32, 32, 97, 256, 256, 256, 256, 256, 256, -1, -1, 256, 256, 512, 256, -1, -1, -1, -1, -1},
    {32, 32, 97, 256, 256, 256, 256, 256, 256, -1, -1, 256, 256, 512, 256, -1, -1, -1, -1, -1},
    {192, 192, 128, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 1000, 1000, 4000, 1000, -1, -1, -1, -1, -1},
};

bool InRange(int model) { return model >= 0 && model < kPcccModelCount; }

}  // namespace

int MaxElements(int model, FileColumn column) {
  return InRange(model) ? kMaxElements[model][static_cast<int>(column)] : -1;
}

int FileNumberLimit(int model, FileColumn column) {
  if (MaxElements(model, column) < 0) return -1;
  switch (column) {
    case FileColumn::Output:
      return 0;
    case FileColumn::Input:
      return 1;
    case FileColumn::Status:
      return 2;
    case FileColumn::HighSpeedCounter:
      return 224;
    case FileColumn::RealTimeClock:
      return 228;
    case FileColumn::CommsStatus:
      return 72;
    case FileColumn::IoStatus:
      return 106;
    default:
      return model == kModelPlc5 ? 999 : 255;
  }
}

bool FileNumberValid(int model, FileColumn column, int fileNumber) {
  const int limit = FileNumberLimit(model, column);
  return limit >= 0 && (fileNumber == limit || (fileNumber >= 3 && fileNumber <= limit));
}

}  // namespace nx::pccc
