#pragma once
// The saved progress: five integer keys of the preference store, read once when the
// record is first reached and all written back, then flushed, on every change.

#include "platform/core/TypeOf.h"

namespace game {

class Preferences {
 public:
  static constexpr const char* kTypeName = "Preferences";
  static void Describe(engine::ClassBuilder<Preferences>& c) {
    c.Field("_level", &Preferences::_level).Doc("highest unlocked level, 1-based; key \"level\"");
    c.Field("_coins", &Preferences::_coins).Doc("coin balance; key \"coins\"");
    c.Field("_rateUs", &Preferences::_rateUs).Doc("rating counter; key \"rateUs\"");
    c.Field("_ads", &Preferences::_ads).Doc("advertising counter; key \"ads\"");
    c.Field("_isRate", &Preferences::_isRate).Doc("rated flag; key \"israte\"");
    c.Method("Load", &Preferences::Load);
    c.Method("Save", &Preferences::Save);
    c.Method("SetLevel", &Preferences::SetLevel);
    c.Method("SetCoins", &Preferences::SetCoins);
  }

  // Made and loaded on the first call.
  static Preferences& Instance();
  // Forgets the loaded values: the next Instance() loads the installed store again.
  static void ResetInstance();

  int _level = 1;
  int _coins = 0;
  int _rateUs = 1;
  int _ads = 0;
  int _isRate = 0;

  void Load();
  void Save();

  int Level() const { return _level; }
  void SetLevel(int value);
  int Coins() const { return _coins; }
  void SetCoins(int value);
};

}  // namespace game
