// Which left clicks on the main view open the full screen.
#include "show/full_screen_click.h"

#include <gtest/gtest.h>

namespace ovshow {
namespace {

TEST(FullScreenClick, OnlyTheUsersOwnClickOnAPictureOpensIt) {
  FullScreenClick click;
  click.activated();  // the program's first activation takes nothing
  EXPECT_TRUE(click.opens(false, true));
  EXPECT_FALSE(click.opens(true, true));   // a mouse tool is on
  EXPECT_FALSE(click.opens(false, false));  // nothing to show

  click.activated();  // back to the front: one click is the activation's
  EXPECT_FALSE(click.opens(false, true));
  EXPECT_TRUE(click.opens(false, true));

  click.flag();  // the click that closed a menu
  EXPECT_FALSE(click.opens(false, true));
  EXPECT_TRUE(click.opens(false, true));

  click.activated();
  click.flag();  // both mark the same click
  EXPECT_FALSE(click.opens(false, true));
  EXPECT_TRUE(click.opens(false, true));
}

}  // namespace
}  // namespace ovshow
