// "TIFF Save Properties" shows what the options allow and hands each click to them.
#include "convert/tiff_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "ovengine/ovengine.h"
#include "scripted_boxes.h"

using namespace ovconvert;

// The options describe a three-page LZW file at 24 bits opened for appending, so the page box
// offers one more than the page count (maximum and value 4), and setting it writes straight
// through to options.page().
TEST(TiffDialog, ControlsFollowTheOptions) {
  ovtest::ScriptedBoxes boxes;
  TiffOptions options("/scans/three.tif", 3, IG_COMPRESSION_LZW, 24);
  TiffDialog dialog(options);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "TIFF Save Properties");
  EXPECT_TRUE(dialog.appendBox()->isChecked());
  EXPECT_TRUE(dialog.item(1)->isChecked());
  EXPECT_FALSE(dialog.item(0)->isEnabled());
  EXPECT_EQ(dialog.pageBox()->maximum(), 4);
  EXPECT_EQ(dialog.pageBox()->value(), 4);
  EXPECT_EQ(dialog.pagesLabel()->text(), "File contains 3 page(s)");
  dialog.pageBox()->setValue(2);
  EXPECT_EQ(options.page(), 2);

  // The scripted Yes answers the one message box that unchecking append brings up, so the click
  // does not wait on a person; the last check counts that box.
  boxes.answer(ovplatform::MessageBoxes::Answer::kYes);
  dialog.appendBox()->click();
  EXPECT_FALSE(options.append());
  EXPECT_FALSE(dialog.pageBox()->isEnabled());
  EXPECT_EQ(dialog.pageBox()->value(), 1);
  EXPECT_TRUE(dialog.item(2)->isEnabled());   // JPEG at 24 bits
  EXPECT_FALSE(dialog.item(4)->isEnabled());  // Huffman needs 1 bit
  dialog.item(3)->click();
  EXPECT_EQ(options.selected(), 3);
  EXPECT_EQ(options.saveCode(), IG_SAVE_CODE(IG_FORMAT_TIF, IG_COMPRESSION_PACKED_BITS));
  EXPECT_EQ(boxes.shown.size(), 1u);
}
