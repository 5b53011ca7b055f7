// The main window's status bar `StatusBar1`: five panels (0 takes what the four fixed ones
// leave: 90, 90, 100 and 150 pixels) and a 140-pixel progress bar, hidden while not in use.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <array>

namespace ovshell {

class StatusPanels {
 public:
  enum Panel { kHint = 0, kMousePosition = 1, kMode = 2, kZoom = 3, kFourth = 4 };
  explicit StatusPanels(QStatusBar* bar);

  void setText(Panel panel, const QString& text) { panels_[panel]->setText(text); }
  QString text(int panel) const;
  // Shown while `percent` is above 0.
  void setProgress(int percent);

 private:
  std::array<QLabel*, 5> panels_{};
  QProgressBar* progress_;

 public:
  // Whether an operation reports its progress now.
  bool inProgress() const;
};

}  // namespace ovshell
