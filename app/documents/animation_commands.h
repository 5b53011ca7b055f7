// The logic behind "Play GIF &Animation" and "Animation Delay": when they are enabled, the
// size of the animation window, and the frame delay in milliseconds over the engine's
// hundredths of a second.
#pragma once

#include <QSize>

#include "documents/image_info.h"
#include "ovengine/ov_types.h"

namespace ovdocs {

// The save dialog's entry for GIF.
constexpr qint32 kGifSaveFormatIndex = 5;
// The animation window is never narrower, so its toolbar always fits.
constexpr int kGifWindowMinWidth = 210;
// The delay dialog's value when the engine cannot tell.
constexpr int kDefaultFrameDelayMs = 100;
// The largest delay the dialog offers (a GIF's delay field holds 65535 hundredths).
constexpr int kMaxFrameDelayMs = 655350;

// "Play GIF &Animation": an image that came from a GIF file of more than one page.
bool canPlayGifAnimation(OV_IMAGE image, const TIMAGEINFO& info);
// "Animation Delay": the main view is active and holds an image.
bool canSetAnimationDelay(bool mainViewActive, OV_IMAGE image);

// Client size of the animation window: the picture (at least kGifWindowMinWidth wide) with
// the toolbar above it.
QSize gifWindowClientSize(const QSize& picture, int toolbarHeight);

// The image's animation delay in milliseconds (engine value x 10); kDefaultFrameDelayMs when
// there is no image or the engine refuses.
int animationDelayMs(OV_IMAGE image);
// Stores `ms` / 10 (whole hundredths of a second). False when the engine refuses.
bool setAnimationDelayMs(OV_IMAGE image, int ms);

}  // namespace ovdocs
