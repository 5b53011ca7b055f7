// The slides of a show on screen: files read ahead by a SlidePreparer, each shown in slot 0
// of the window the show is in, plainly by that window's fit or with a transition from the
// picture before, which is deleted once the new one is on view.
#pragma once

#include <QStringList>
#include <functional>

#include "documents/fit_rules.h"
#include "show/slide_preparer.h"
#include "show/slide_show.h"

namespace ovdocs {
class ImageSlots;
class ImageView;
class SlotLoader;
}  // namespace ovdocs

namespace ovshow {

class ShowStage : public SlideStage {
 public:
  // `view` gives the window the show is in; a transition ends early once `keepGoing` says no.
  ShowStage(ovdocs::ImageSlots& slots, ovdocs::SlotLoader& loader,
            std::function<ovdocs::ImageView*()> view, std::function<bool()> keepGoing);

  // The show's copy of the file list, its fit and whether slides come with transitions (then
  // they are placed and rendered ahead for the window).
  void begin(QStringList files, ovdocs::FitSettings fit, bool transitions);
  // Drops the slide made ahead.
  void end();

  bool readable(int entry) override;
  void prepare(int entry) override;
  bool show(int entry, int code, int granularity, int time,
            std::optional<uint32_t> background) override;

 private:
  // The client size slides are made for; empty when they are only decoded ahead.
  QSize preparedSize() const;
  static OV_BOOL wipeStep(int32_t* counter, int32_t total);

  ovdocs::ImageSlots& slots_;
  ovdocs::SlotLoader& loader_;
  std::function<ovdocs::ImageView*()> view_;
  std::function<bool()> keep_going_;
  QStringList files_;
  ovdocs::FitSettings fit_;
  bool transitions_ = false;
  SlidePreparer preparer_;
};

}  // namespace ovshow
