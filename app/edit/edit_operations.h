// The edit commands' operations: caption, view rule, selection use and engine call of each.
#pragma once

#include <optional>

#include "commands/command_id.h"
#include "edit/crop_units.h"
#include "edit/edit_choices.h"
#include "edit/edit_operation.h"

namespace ovedit {

// Captions the Undo command routes to the brush tools' own undo.
inline constexpr char kBrushStrokeCaption[] = "Brush Stroke";
inline constexpr char kCloneCaption[] = "Clone";

// The operation of a command that opens no dialog (rotations, mirrors, colour promotions,
// grey scale, swap, invert, the two quick fixes); none for any other command.
// `recordedDepth` is the depth in the slot's record, which some calls take as a flag.
std::optional<EditOperation> plainOperation(ovcommands::CommandId command, int recordedDepth);

// "Increase Color" to `bits` (4, 8 or 24).
EditOperation promoteOperation(int bits);
// "Color Reduction" to `bits` (1, 4 or 8).
EditOperation reduceOperation(int bits, const ReduceChoice& choice);
// "Brightness Contrast" (gammaPage false) or "Gamma".
EditOperation toneOperation(bool gammaPage, const ToneChoice& choice, int recordedDepth);
// "Smooth" or "Sharpen" by `factor`.
EditOperation factorOperation(bool sharpen, int factor);
EditOperation pixelFixOperation(const PixelFixChoice& choice);
EditOperation noiseOperation(const NoiseChoice& choice);
// "Crop": the picture becomes the crop window's rectangle, with its resolution when it set one.
EditOperation cropOperation(const CropResult& result);
EditOperation effectOperation(const EffectChoice& choice);

// The effects dialog's engine call for a page, also used for its preview: `twistScale`
// scales the twist size (the preview is smaller than the picture), keeping it at least 2.
OV_ERRCOUNT applyEffect(const EffectChoice& choice, OV_IMAGE image, const OV_RECT* selection,
                        double twistScale = 1.0);

}  // namespace ovedit
