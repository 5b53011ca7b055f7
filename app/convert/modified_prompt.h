// "File Modified": the question asked before a changed picture is lost (another picture
// loaded into its slot, the slot cleared, the program closed).
#pragma once

#include <QString>
#include <functional>

#include "platform/message_boxes.h"

namespace ovconvert {

// AskSaveModified: "The file "<name>" has been modified. Do you want to save the changes?"
// with the bare name of `fileName`; Yes, No or Cancel.
ovplatform::MessageBoxes::Answer AskSaveModified(const QString& fileName);

// The answer carried out: No lets the picture go, Cancel keeps it, Yes runs `saveAs` and lets
// it go only when that saved it. True when the caller may go on.
bool mayLoseChanges(const QString& fileName, const std::function<bool()>& saveAs);

}  // namespace ovconvert
