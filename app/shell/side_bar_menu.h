// A drop-down menu that can carry the gradient side bar: a 22-pixel strip down its left edge,
// dark at the top and light at the bottom, with the product's mark centred at its foot.
#pragma once

#include <QMenu>

namespace ovshell {

class SideBarMenu : public QMenu {
 public:
  static constexpr int kWidth = 22;

  using QMenu::QMenu;

  void setSideBar(bool on);
  bool sideBar() const { return side_bar_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool side_bar_ = false;
};

}  // namespace ovshell
