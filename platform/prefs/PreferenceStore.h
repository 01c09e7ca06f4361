#pragma once
// The key-value preference store: integer values by key, kept in the save folder.
// Reached through Services::Get<PreferenceStore>(); the default, until a host installs
// its own, keeps values in memory only.
//
// A write is handed to storage as its frame ends (PreferenceFlushSystem) or through
// FlushWithoutWaiting(), which write it without holding the frame up, or at once through
// Flush(), which waits for it; a flush that failed is tried again at later frame ends. Each write is
// a "prefs" event (key, value), each flush a "prefs-flush" event (ok).

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/World.h"

namespace engine {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual int GetInt(std::string_view key, int default_value = 0) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;

  // Writes every change to storage now. False when storage refused it: the changes stay
  // in memory and are tried again at the next flush.
  virtual bool Flush() = 0;
  // Hands every change to storage now, as a frame end does, without waiting for the disk.
  // False when storage refused it at once; a write that fails later is a warning.
  virtual bool FlushWithoutWaiting() { return Flush(); }
  // The end of a frame: flushes when there were writes since the last flush, or when a
  // failed flush is due to be tried again.
  virtual void EndFrame() = 0;
  // Returns once every change handed to storage is written or refused: at the end of a run.
  virtual void WaitForWrites() {}
  // Why, when every save this store tried failed (none reached storage); empty otherwise.
  virtual std::string SaveFailure() const { return {}; }

  static std::unique_ptr<PreferenceStore> MakeDefault();
};

// Calls the installed store's EndFrame. Hosts add one to their world in FramePhase::EndOfFrame.
class PreferenceFlushSystem final : public FrameSystem {
 public:
  void RunPhase(FramePhase phase, World& world) override;
};

}  // namespace engine
