/*
 * Adds the "pref" and "ads" actions. Arguments are checked while the script is parsed, but the
 * services are looked up when a step runs, so a step acts on whatever is installed at that moment.
 * The actions return 0, which lets the next line run without waiting a frame.
 */
#include "platform/script/ServiceActions.h"

#include "platform/ads/HouseAds.h"
#include "platform/core/Services.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace engine {
namespace {

using Args = std::vector<ScriptWord>;

ScenarioAction ParsePref(const Args& args, std::string& error) {
  const std::string& verb = args[0].text;
  // The registry allows 2 or 3 arguments for both verbs, so each verb checks its own count; "pref
  // get KEY 5" falls through to the error.
  if (verb == "get" && args.size() == 2) {
    return [key = args[1].text](ScenarioContext& c) {
      const PreferenceStore& store = Services::Get<PreferenceStore>();
      // HasKey tells a missing key, traced as null, from a stored 0.
      c.Trace("pref", {{"key", key}, {"value", store.HasKey(key) ? EventFields(store.GetInt(key)) : EventFields()}});
      return 0;
    };
  }
  if (verb == "set" && args.size() == 3) {
    const std::optional<int> value = ReadInt(args[2]);
    if (!value) {
      error = "VALUE must be a whole number that fits 32 bits, not \"" + args[2].text + "\"";
      return {};
    }
    return [key = args[1].text, value = *value](ScenarioContext&) {
      PreferenceStore& store = Services::Get<PreferenceStore>();
      store.SetInt(key, value);
      store.Flush();
      return 0;
    };
  }
  error = "\"pref\" takes set KEY VALUE or get KEY";
  return {};
}

ScenarioAction ParseAds(const Args& args, std::string& error) {
  const std::string& kind = args[1].text;
  const std::string& answer = args[2].text;
  if (args[0].text != "available" || (kind != "banner" && kind != "interstitial") ||
      (answer != "true" && answer != "false")) {
    error = "\"ads\" takes available banner|interstitial true|false";
    return {};
  }
  return [kind = kind == "banner" ? HouseAds::Kind::Banner : HouseAds::Kind::Interstitial,
          available = answer == "true"](ScenarioContext&) {
    // Availability is set through HouseAds itself, so with another advertising service the step
    // warns and the script carries on.
    if (auto* house = dynamic_cast<HouseAds*>(&Services::Get<Advertising>())) {
      house->SetAvailable(kind, available);
    } else {
      Log::Warning("ads available: the advertising service installed is not the house ads; nothing changed");
    }
    return 0;
  };
}

}  // namespace

void AddServiceActions(ActionRegistry& actions) {
  actions.Add("pref", {"pref set KEY VALUE | pref get KEY", 2, 3, ParsePref});
  actions.Add("ads", {"ads available banner|interstitial true|false", 3, 3, ParseAds});
}

}  // namespace engine
