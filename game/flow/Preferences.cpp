#include "game/flow/Preferences.h"

#include <optional>

#include "platform/core/Services.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {
namespace {

std::optional<Preferences>& Slot() {
  static std::optional<Preferences> instance;
  return instance;
}

engine::PreferenceStore& Store() { return engine::Services::Get<engine::PreferenceStore>(); }

}  // namespace

Preferences& Preferences::Instance() {
  std::optional<Preferences>& slot = Slot();
  if (!slot) {
    slot.emplace();
    slot->_level = 1;
    slot->_rateUs = 1;
    slot->Load();
  }
  return *slot;
}

void Preferences::ResetInstance() { Slot().reset(); }

void Preferences::Load() {
  const engine::PreferenceStore& store = Store();
  _isRate = store.GetInt("israte", 0);
  _level = store.GetInt("level", 1);
  _coins = store.GetInt("coins", 0);
  _rateUs = store.GetInt("rateUs", 1);
  _ads = store.GetInt("ads", 0);
}

// A flush the store cannot make keeps the values in memory and is tried again with the
// next one; the store warns about it, and the game goes on. The frame never waits for
// the disk.
void Preferences::Save() {
  engine::PreferenceStore& store = Store();
  store.SetInt("israte", _isRate);
  store.SetInt("level", _level);
  store.SetInt("coins", _coins);
  store.SetInt("rateUs", _rateUs);
  store.SetInt("ads", _ads);
  store.FlushWithoutWaiting();
}

void Preferences::SetLevel(int value) {
  _level = value;
  Save();
}

void Preferences::SetCoins(int value) {
  _coins = value;
  Save();
}

}  // namespace game
