// The music of a slide show: started with the show and stopped at its end. The record's
// sound flags choose none (0x200), the sound settings' MIDI file (0x400) or MP3 music from a
// play list (0x800), looked for first in the show's folder.
#pragma once

#include <QString>
#include <cstdint>

namespace ovshow {

class ShowSound {
 public:
  virtual ~ShowSound() = default;
  virtual void StartShowSound(uint32_t flags, const QString& folder) = 0;
  virtual void StopShowSound(uint32_t flags) = 0;
};

// Until the program has its players: the choices are kept and shown, nothing plays.
class SilentShowSound : public ShowSound {
 public:
  void StartShowSound(uint32_t, const QString&) override {}
  void StopShowSound(uint32_t) override {}
};

}  // namespace ovshow
