// The windows' side of a load for tests: pages as proposed, no progress, and a record of
// what was shown, asked and reset.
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
  void showEngineErrors() override { ++errorReports; }
  void resetMainView() override { ++mainViewResets; }
  void repaint(OV_HWND) override {}
  void showFileInformation(const TIMAGEINFO& info) override { shown.push_back(info.fileName); }
  SaveAnswer askSave(int slot) override {
    asked.push_back(slot);
    return answer;
  }
  void beep() override { ++beeps; }

  std::vector<int> asked;
  SaveAnswer answer = SaveAnswer::kCancel;
  int beeps = 0;

  std::vector<int> proposals;
  std::vector<QString> shown;
  bool busy = false;
  int errorReports = 0, mainViewResets = 0;
};

}  // namespace ovdocs
