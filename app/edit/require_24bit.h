// Require24Bit: the brush tools, red-eye and borders work on 24-bit pictures only; a shallower
// one may be promoted first, when the user agrees.
#pragma once

#include <QString>
#include <functional>

namespace ovdocs {
class ImageSlots;
}

namespace ovedit {

// The question for a picture of `depth` bits from `file`.
QString require24BitQuestion(const QString& file, int depth);

// True at once when the slot's recorded depth is 24 or more. Otherwise asks the question
// (Yes/No, warning); Yes runs `increaseTo24` (the "Increase Color" edit) and gives its
// result, No gives false.
bool Require24Bit(const ovdocs::ImageSlots& slots, int slot,
                  const std::function<bool()>& increaseTo24);

}  // namespace ovedit
