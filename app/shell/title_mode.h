// The title mode word `Default` "MS_Title_Mode", shared by the title line and the view
// background colour. Every change is written at once.
#pragma once

#include <QtGlobal>

#include "shell/title_text.h"

namespace ovsettings {
class RegStore;
}

namespace ovshell {

class TitleMode {
 public:
  // Reads the stored word (kDefaultTitleMode when missing).
  explicit TitleMode(ovsettings::RegStore& store);

  quint32 bits() const { return bits_; }
  bool has(quint32 bit) const { return (bits_ & bit) == bit; }
  // Upper and lower case exclude each other (withTitleBit).
  void set(quint32 bit, bool on);
  void toggle(quint32 bit) { set(bit, !has(bit)); }
  // Writes the word; also done by every change.
  bool save();

 private:
  ovsettings::RegStore& store_;
  quint32 bits_;
};

}  // namespace ovshell
