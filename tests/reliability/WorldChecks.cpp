/*
 * Walks the object tree from the world's roots, depth first, and turns the first non-finite number
 * it meets into one line of text. An empty string means "nothing wrong" at every level, so each
 * caller passes on the first non-empty result unchanged and stops there.
 */
#include "tests/reliability/WorldChecks.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace reliability {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

bool Finite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

std::string Describe(const GameObject& object, const char* what, std::initializer_list<float> values) {
  std::string text = object.Path() + ": " + what + " (";
  // Empty before the first number and ", " after it, so {1, nan, 3} is written as "(1, nan, 3)".
  const char* separator = "";
  for (float v : values) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(v));
    text += separator;
    text += number;
    separator = ", ";
  }
  return text + ")";
}

std::string Check(const GameObject& object, const char* what, const Vector3& v) {
  return Finite({v.x, v.y, v.z}) ? std::string() : Describe(object, what, {v.x, v.y, v.z});
}

std::string Check(const GameObject& object, const char* what, const Quaternion& q) {
  return Finite({q.x, q.y, q.z, q.w}) ? std::string() : Describe(object, what, {q.x, q.y, q.z, q.w});
}

std::string CheckObject(const GameObject& object) {
  const engine::Transform& t = object.GetTransform();
  // The braces build all five results before the loop starts; their order only decides which one
  // is reported when several are bad, with local values ahead of world ones.
  for (std::string problem :
       {Check(object, "local position", t.LocalPosition()), Check(object, "local rotation", t.LocalRotation()),
        Check(object, "local scale", t.LocalScale()), Check(object, "position", t.Position()),
        Check(object, "rotation", t.Rotation())}) {
    if (!problem.empty()) return problem;
  }
  if (const auto* body = object.GetComponent<engine::Rigidbody>()) {
    for (std::string problem :
         {Check(object, "velocity", body->Velocity()), Check(object, "angular velocity", body->AngularVelocity())}) {
      if (!problem.empty()) return problem;
    }
  }
  // An object is checked before its children, so a bad value that spreads down the tree is
  // reported at the highest object that has it.
  for (const GameObject* child : object.Children()) {
    std::string problem = CheckObject(*child);
    if (!problem.empty()) return problem;
  }
  return {};
}

}  // namespace

std::string FindNonFinite(const engine::World& world) {
  for (const GameObject* root : world.Roots()) {
    std::string problem = CheckObject(*root);
    if (!problem.empty()) return problem;
  }
  return {};
}

}  // namespace reliability
