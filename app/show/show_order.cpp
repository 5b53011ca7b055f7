/*
 * Picks slide show entries pass by pass. choose() yields raw indices, either sequentially from a
 * cursor or at random without repeats. next() passes over folders, entries left out of a
 * multi-selection and entries refused by readable, until the pass ends.
 */
#include "show/show_order.h"

#include <algorithm>

namespace ovshow {

ShowOrder::ShowOrder(std::vector<ShowEntry> entries, int start, bool random, uint32_t seed)
    : entries_(std::move(entries)), random_(random), start_(start), rng_(seed) {
  multiSelection_ = std::count_if(entries_.begin(), entries_.end(),
                                  [](const ShowEntry& e) { return e.selected; }) >= 2;
  // A start out of range falls back to the top.
  if (start_ < 0 || start_ >= count()) start_ = 0;
  newPass();
}

void ShowOrder::newPass() {
  // Only the first sequential pass begins at start_; later passes, and every random pass, begin at
  // 0.
  cursor_ = firstPass_ && !random_ ? start_ : 0;
  firstPass_ = false;
  taken_.assign(entries_.size(), false);
  takenCount_ = 0;
  ended_ = entries_.empty();
}

int ShowOrder::choose() {
  const int n = count();
  if (!random_) {
    const int entry = cursor_++;
    // The pass ends with the list's last entry, shown or passed over.
    if (cursor_ >= n) ended_ = true;
    return entry;
  }
  int entry = 0;
  // For example, with n = 8, picks are random while fewer than 6 entries are taken (8 - 8/4); the
  // last 2 are found by a scan from 0.
  if (takenCount_ < n - n / 4) {
    std::uniform_int_distribution<int> pick(0, n - 1);
    do entry = pick(rng_);
    while (taken_[static_cast<size_t>(entry)]);
  } else {
    while (taken_[static_cast<size_t>(entry)]) ++entry;
  }
  taken_[static_cast<size_t>(entry)] = true;
  if (++takenCount_ == n) ended_ = true;
  return entry;
}

bool ShowOrder::usable(int entry, const std::function<bool(int)>& readable) const {
  const ShowEntry& e = entries_[static_cast<size_t>(entry)];
  if (e.folder || (multiSelection_ && !e.selected)) return false;
  return !readable || readable(entry);
}

std::optional<int> ShowOrder::next(const std::function<bool(int)>& readable, int* skipped) {
  while (!ended_) {
    const int entry = choose();
    if (usable(entry, readable)) return entry;
    if (skipped) ++*skipped;
  }
  return std::nullopt;
}

}  // namespace ovshow
