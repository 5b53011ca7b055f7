/*
 * Maps each transition bit 0..28 to its display name and its engine wipe code. WipeChooser
 * collects the codes of the enabled bits once, in bit order. It then hands them out either
 * cyclically or at random, using each one once per round.
 */
#include "show/transitions.h"

namespace ovshow {
namespace {

// Indexed by bit, in the same order as transitionNames(); the value is the wipe code passed to the
// engine.
constexpr int kWipeCodes[kTransitionCount] = {0,  1,  22, 23, 2,  3,  24, 25, 26, 4,
                                              5,  6,  7,  8,  27, 28, 9,  10, 11, 12,
                                              13, 14, 15, 16, 17, 18, 19, 20, 21};

}  // namespace

const QStringList& transitionNames() {
  // The list is built once, on the first call, and returned by reference afterwards.
  static const QStringList names = {
      "Left To Right",        "Right To Left",         "Top To Bottom",
      "Bottom To Top",        "Sparkle",               "Diagional Upper Left",
      "Diagional Lower Right", "Diagional Upper Right", "Diagional Lower Left",
      "Clock",                "Sparkle Clock",         "Double Clock",
      "Slide Right",          "Slide Left",            "Slide Up",
      "Slide Down",           "Random Bars Down",      "Rain",
      "Book",                 "Roll",                  "Unroll",
      "Expand Proportional",  "Expand Horizontal",     "Expand Vertical",
      "Strips Horizontal",    "Strips Vertical",       "Cells",
      "Ball",                 "Gears"};
  return names;
}

int wipeCodeOfBit(int bit) { return bit >= 0 && bit < kTransitionCount ? kWipeCodes[bit] : -1; }

std::vector<int> enabledWipeCodes(uint32_t set) {
  std::vector<int> codes;
  // Only bits 0..28 are tested, so higher bits never add a code.
  for (int bit = 0; bit < kTransitionCount; ++bit)
    if (set & (1u << bit)) codes.push_back(kWipeCodes[bit]);
  return codes;
}

WipeChooser::WipeChooser(uint32_t set, bool random, uint32_t seed)
    : codes_(enabledWipeCodes(set)), random_(random), used_(codes_.size()), rng_(seed) {}

int WipeChooser::next() {
  if (codes_.empty()) return -1;
  // Cycles through the codes in order: with three codes, the calls return codes 0, 1, 2, 0, and so
  // on.
  if (!random_) return codes_[position_++ % codes_.size()];
  // Once every code has been used, a new round starts with all codes available again.
  if (usedCount_ == codes_.size()) {
    used_.assign(codes_.size(), false);
    usedCount_ = 0;
  }
  std::uniform_int_distribution<size_t> pick(0, codes_.size() - 1);
  size_t i;
  // Draws again until it finds an unused index. This ends because at least one index is still
  // unused; with four codes and three used, about four draws are expected.
  do i = pick(rng_);
  while (used_[i]);
  used_[i] = true;
  ++usedCount_;
  return codes_[i];
}

}  // namespace ovshow
