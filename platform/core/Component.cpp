/*
 * Passes a component's requests on to its owner, its world and that world's scheduler; the enabled
 * flag is the one thing changed here. Calls that go through the owner do not check for one, so
 * they need a component already attached to an object. SetEnabled is the exception.
 */
#include "platform/core/Component.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/core/Scheduler.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

World& Component::GetWorld() const { return owner_->GetWorld(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // The flag is stored before the world hears of the change, so OnEnabledChanged sees the new
  // value. With no owner yet, the flag is all that changes.
  enabled_ = enabled;
  if (owner_ != nullptr) owner_->GetWorld().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return live_enabled_; }

void Component::SendMessage(std::string_view method, const MethodArg& arg) const { owner_->SendMessage(method, arg); }

RoutineHandle Component::StartRoutine(Routine routine) { return GetWorld().GetScheduler().Start(*this, std::move(routine)); }

void Component::StopRoutine(const RoutineHandle& routine) { GetWorld().GetScheduler().Stop(routine); }

void Component::StopAllRoutines() { GetWorld().GetScheduler().StopAll(*this); }

void Component::Invoke(std::string_view method, float delay) { GetWorld().GetScheduler().Invoke(*this, method, delay, 0); }

void Component::InvokeRepeating(std::string_view method, float delay, float period) {
  // Written as a negated comparison so that NaN is caught along with 0 and negative periods.
  if (!(period > 0)) {
    Log::Warning("A repeating call of \"" + std::string(method) + "\" needs a period above 0; it runs once");
  }
  GetWorld().GetScheduler().Invoke(*this, method, delay, period);
}

void Component::CancelInvoke(std::string_view method) { GetWorld().GetScheduler().CancelInvoke(*this, method); }

void Component::CancelInvoke() { GetWorld().GetScheduler().CancelInvoke(*this, {}); }

bool Component::IsInvoking(std::string_view method) const {
  return owner_->GetWorld().GetScheduler().IsInvoking(*this, method);
}

}  // namespace engine
