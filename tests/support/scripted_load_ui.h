// The windows' side of a load for tests: pages as proposed, no progress, and a record of
// the failures named and the resets.
#pragma once

#include <QString>
#include <vector>

#include "documents/slot_loader.h"

namespace ovdocs {

class ScriptedLoadUi : public LoadUi {
 public:
  int pageToOpen(const QString&, int, int proposal, bool&) override {
    proposals.push_back(proposal);
    return proposal;
  }
  int photoCdResolution(bool&) override { return 1; }
  void setProgress(int) override {}
  void runQueue(int) override {}
  bool takeEscape() override { return false; }
  void setBusy(bool on) override { busy = on; }
  void loadFailed(const QString& file, const QString& reason) override {
    failures.push_back({file, reason});
  }
  void resetMainView() override { ++mainViewResets; }
  void repaint(OV_HWND) override {}
  void beep() override { ++beeps; }
  bool mayLoseChanges(int slot) override {
    asked.push_back(slot);
    return letGo;
  }
  std::vector<int> asked;  // the slots whose changes were about to be lost
  bool letGo = false;

  int beeps = 0;

  std::vector<int> proposals;
  std::vector<std::pair<QString, QString>> failures;  // file, reason
  bool busy = false;
  int mainViewResets = 0;
};

}  // namespace ovdocs
