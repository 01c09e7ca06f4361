#pragma once
// The outside services game code asks for (the preference store, advertising, analytics,
// audio ...): one installed implementation per interface, reached by the interface type.
//
//   engine::Services::Get<engine::Analytics>().LogEvent("Level 1 Complete ");
//   engine::Services::Install<engine::Advertising>(std::make_unique<HouseAds>());
//
// Hosts install theirs when they start; tests install fakes. Until something is
// installed, Get makes the interface's default, which the interface names itself:
//
//   static std::unique_ptr<Interface> MakeDefault();
//
// Main thread only. A reference from Get stays good until that service is replaced or
// Reset. Services are never destroyed at process exit (their order against the log and
// the event stream would be undefined there): hosts that need a last write flush first.

#include <memory>
#include <utility>

namespace engine {

class Services {
 public:
  template <class Interface>
  static Interface& Get() {
    std::unique_ptr<Interface>& slot = Slot<Interface>();
    if (!slot) slot = Interface::MakeDefault();
    return *slot;
  }

  // Returns the one it replaces (null when the default was in use or none existed yet).
  // Installing null puts back the default, made on the next Get.
  template <class Interface>
  static std::unique_ptr<Interface> Install(std::unique_ptr<Interface> service) {
    return std::exchange(Slot<Interface>(), std::move(service));
  }

  // Drops every service, newest interface first; the next Get of each makes its default.
  static void Reset();

 private:
  template <class Interface>
  static std::unique_ptr<Interface>& Slot() {
    // Leaked on purpose, see above.
    static std::unique_ptr<Interface>* const slot = [] {
      auto* made = new std::unique_ptr<Interface>();
      RememberSlot([] { Slot<Interface>().reset(); });
      return made;
    }();
    return *slot;
  }

  static void RememberSlot(void (*drop)());
};

}  // namespace engine
