// The 29 transitions of the slide show: their names in the options' list, the engine wipe
// code of each bit of the stored set, and the choice of the next one during a show.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <random>
#include <vector>

namespace ovshow {

inline constexpr int kTransitionCount = 29;
inline constexpr uint32_t kDefaultTransitions = 0x0FE7FFFF;

// "Left To Right" ... "Gears", in bit order.
const QStringList& transitionNames();
// The engine wipe code of bit `bit` (0..28).
int wipeCodeOfBit(int bit);
// The wipe codes of the set's bits, in bit order; bits above 28 are ignored.
std::vector<int> enabledWipeCodes(uint32_t set);

// The next wipe code of a show: in bit order, or at random without a repeat until every
// enabled one was used. None when no transition is enabled: slides then load plainly.
class WipeChooser {
 public:
  WipeChooser(uint32_t set, bool random, uint32_t seed);
  bool any() const { return !codes_.empty(); }
  int next();

 private:
  std::vector<int> codes_;
  bool random_;
  size_t position_ = 0;
  std::vector<bool> used_;
  size_t usedCount_ = 0;
  std::mt19937 rng_;
};

}  // namespace ovshow
