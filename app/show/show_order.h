// Which entry of the file list a slide show takes next: in list order from the start entry
// (later passes from the top), or at random, each entry once a pass, the last quarter of a
// pass in list order. Entries that cannot be shown are passed over.
#pragma once

#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace ovshow {

struct ShowEntry {
  bool folder = false;
  bool selected = false;
};

class ShowOrder {
 public:
  ShowOrder(std::vector<ShowEntry> entries, int start, bool random, uint32_t seed);

  int count() const { return static_cast<int>(entries_.size()); }
  // Starts the next pass (the first one starts at construction).
  void newPass();
  bool passEnded() const { return ended_; }
  // The next entry of this pass that is neither a folder, nor left out by a selection of two
  // or more entries, nor refused by `readable`; nothing when the pass ends first. `skipped`
  // counts the entries passed over.
  std::optional<int> next(const std::function<bool(int)>& readable, int* skipped = nullptr);

 private:
  int choose();
  bool usable(int entry, const std::function<bool(int)>& readable) const;

  std::vector<ShowEntry> entries_;
  bool random_;
  bool multiSelection_ = false;
  int start_;
  bool firstPass_ = true;
  int cursor_ = 0;  // sequential: the next entry to look at
  std::vector<bool> taken_;
  int takenCount_ = 0;
  bool ended_ = false;
  std::mt19937 rng_;
};

}  // namespace ovshow
