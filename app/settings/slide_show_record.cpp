/*
 * Loads and saves the slide show's options as one fixed-size binary record: length and magic are
 * checked on load and stamped on save.
 */
#include "settings/slide_show_record.h"

#include "settings/reg_store.h"

namespace ovsettings {

SlideShowRecord loadSlideShow(const RegStore& store) {
  SlideShowRecord record;
  if (!store.readRecord(kSlideShowLocation, record) || record.length != SlideShowRecord::kLength ||
      record.magic != SlideShowRecord::kMagic) {
    return SlideShowRecord{};
  }
  if (!(record.delay >= 0 && record.delay <= SlideShowRecord::kMaxDelay)) {
    // A NaN delay passes neither bound, so it lands here like -1 or 3e6 would.
    record.delay = SlideShowRecord::kDefaultDelay;  // NaN fails both comparisons
  }
  return record;
}

bool saveSlideShow(RegStore& store, const SlideShowRecord& record) {
  SlideShowRecord stored = record;
  // Both fields are forced, so a caller's copy with stray header fields still loads back.
  stored.length = SlideShowRecord::kLength;
  stored.magic = SlideShowRecord::kMagic;
  return store.writeRecord(kSlideShowLocation, stored);
}

}  // namespace ovsettings
