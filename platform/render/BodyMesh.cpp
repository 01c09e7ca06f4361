/*
 * Builds a character's body as one skinned mesh from rounded pieces fixed to bones, and bends that
 * mesh to a pose. BuildBodyMesh sets up the bind pose, turns the shape into pieces, and takes the
 * surface of their smooth union on a grid of cubes. Each vertex is then drawn onto the surface and
 * given a normal, bone weights and a part; the borders between parts are straightened and the
 * face's features are added last. The pieces' distances can be asked for only once their to_local
 * matrices are set, which happens right after the pieces are made. SkinBody works on the finished
 * mesh alone and relies on each vertex's weights running from largest to smallest.
 */
#include "platform/render/BodyMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

#include "platform/math/Quaternion.h"

namespace engine {
namespace {

using B = HumanBone;

// How a piece decides the part each of its vertices is painted as.
enum class Paint { Skin, Hair, Chest, Waist, Pelvis, Arm, Leg, Shoe };

// A rounded piece on one bone, in the bone's own axes: an ellipsoid, or a limb tapering
// from radius r1 at a to r2 at b. A cut keeps what lies behind a plane, dot(p, normal) <=
// offset, both as given (the hair's hairline, a shoe's sole).
struct Piece {
  B bone = B::Hips;
  Paint paint = Paint::Skin;
  bool limb = false;
  Vector3 a, b;  // the ellipsoid's centre is a
  // The two radii and b serve limbs only, and radii below serves ellipsoids only.
  float r1 = 0, r2 = 0;
  Vector3 radii;
  float blend = 0.025f;  // how softly it melts into what is there, metres
  // How many of the two slots below are in use; Distance reads no further.
  int cuts = 0;
  std::array<Vector3, 2> cut_normal{};
  std::array<float, 2> cut_offset{};
  // Not set by Limb or Blob: BuildBodyMesh fills it from the inverse bind pose before the first
  // distance is taken.
  Matrix4x4 to_local;  // bind space into the bone's axes
};

Piece Limb(B bone, Paint paint, Vector3 a, float r1, Vector3 b, float r2, float blend = 0.025f) {
  Piece piece;
  piece.bone = bone;
  piece.paint = paint;
  piece.limb = true;
  piece.a = a;
  piece.b = b;
  piece.r1 = r1;
  piece.r2 = r2;
  piece.blend = blend;
  return piece;
}

Piece Blob(B bone, Paint paint, Vector3 centre, Vector3 radii, float blend = 0.025f) {
  Piece piece;
  piece.bone = bone;
  piece.paint = paint;
  piece.a = centre;
  piece.radii = radii;
  piece.blend = blend;
  return piece;
}

// Normal and offset are divided by the same length, so the plane stays where it was given while
// the distance to it comes out in metres. The normal must not be zero, and a piece has room for
// two cuts.
Piece& Cut(Piece& piece, Vector3 normal, float offset) {
  const auto i = static_cast<std::size_t>(piece.cuts++);
  const float length = normal.Magnitude();
  piece.cut_normal[i] = normal / length;
  piece.cut_offset[i] = offset / length;
  return piece;
}

// Signed distance to a cone with rounded ends (exact; after Inigo Quilez's round cone).
float RoundCone(Vector3 p, Vector3 a, Vector3 b, float r1, float r2) {
  // The ends must lie further apart than their radii differ, or a2 is not positive and the slanted
  // side does not exist; equal ends would also divide by zero in il2.
  const Vector3 ba = b - a;
  const float l2 = Vector3::Dot(ba, ba);
  const float rr = r1 - r2;
  const float a2 = l2 - rr * rr;
  const float il2 = 1.0f / l2;
  const Vector3 pa = p - a;
  // y runs from 0 at a to l2 at b, and z is the same measure counted from b. The squares below all
  // carry the factor l2 squared, which il2 takes out after the root.
  const float y = Vector3::Dot(pa, ba);
  const float z = y - l2;
  const Vector3 xv = pa * l2 - ba * y;
  const float x2 = Vector3::Dot(xv, xv);
  const float y2 = y * y * l2;
  const float z2 = z * z * l2;
  const float k = (rr > 0 ? 1.0f : -1.0f) * rr * rr * x2;
  // Past the slant's edge at b the nearest surface is b's ball, and before its edge at a it is
  // a's; what is left lies beside the cone.
  if ((z > 0 ? 1.0f : -1.0f) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - r2;
  if ((y > 0 ? 1.0f : -1.0f) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - r1;
  return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - r1;
}

// Near its surface, close to the distance to an ellipsoid.
float Ellipsoid(Vector3 p, Vector3 r) {
  // k0 is 1 on the surface and below 1 inside; dividing by k1 turns that ratio back into metres.
  // For a ball of radius 0.05 and a point 0.06 from its centre, k0 is 1.2, k1 is 24 and the result
  // is 0.01, which is exact.
  const Vector3 q{p.x / r.x, p.y / r.y, p.z / r.z};
  const Vector3 q2{q.x / r.x, q.y / r.y, q.z / r.z};
  const float k0 = q.Magnitude();
  const float k1 = q2.Magnitude();
  // At the centre both lengths are zero, so the depth to the nearest side is given instead of
  // dividing.
  if (k1 < 1e-9f) return -std::min({r.x, r.y, r.z});
  return k0 * (k0 - 1) / k1;
}

float Distance(const Piece& piece, Vector3 bind_point) {
  // The bind pose only turns and moves bones, without scale, so a distance measured in the bone's
  // axes holds in bind space too.
  const Vector3 p = piece.to_local.MultiplyPoint3x4(bind_point);
  float d = piece.limb ? RoundCone(p, piece.a, piece.b, piece.r1, piece.r2) : Ellipsoid(p - piece.a, piece.radii);
  for (int i = 0; i < piece.cuts; ++i) {
    const auto c = static_cast<std::size_t>(i);
    // The larger of the two distances is the overlap of the piece and the half-space. The plane is
    // measured from the bone's origin, not from the piece's centre.
    d = std::max(d, Vector3::Dot(p, piece.cut_normal[c]) - piece.cut_offset[c]);
  }
  return d;
}

// A smooth minimum: the two surfaces melt together within `k` of each other.
float SmoothMin(float a, float b, float k) {
  // h falls from 1 where the distances are equal to 0 where they differ by k or more, and there
  // the result is the plain minimum. At equal distances the surface swells by a quarter of k:
  // 0.00625 for a blend of 0.025. k must be above zero.
  const float h = std::max(k - std::abs(a - b), 0.0f) / k;
  return std::min(a, b) - h * h * k * 0.25f;
}

// The bind pose: arms 45 degrees out and legs a little apart, so no limb touches another.
std::array<Matrix4x4, kHumanBoneCount> BindPose() {
  // Each bone's matrix is built on its parent's finished one, so a parent must come before its
  // children in the bone order. The turns of the upper arms and legs carry on to the forearms,
  // hands, shins and feet, which need none of their own.
  std::array<Matrix4x4, kHumanBoneCount> bind{};
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const auto bone = static_cast<B>(i);
    const HumanBoneInfo& info = BoneInfo(bone);
    Quaternion turn = Quaternion::Identity();
    if (bone == B::LeftUpperArm) turn = Quaternion::Euler(0, 0, -45);
    if (bone == B::RightUpperArm) turn = Quaternion::Euler(0, 0, 45);
    if (bone == B::LeftUpperLeg) turn = Quaternion::Euler(0, 0, -7);
    if (bone == B::RightUpperLeg) turn = Quaternion::Euler(0, 0, 7);
    const Matrix4x4 local = Matrix4x4::TRS(info.restPosition, turn, Vector3::One());
    bind[static_cast<std::size_t>(i)] = info.parent ? bind[static_cast<std::size_t>(Index(*info.parent))] * local : local;
  }
  return bind;
}

// The proportions a figure and build give.
struct Proportions {
  float head = 1;    // the head and hair, scaled about the neck
  float girth = 1;   // arms and legs
  float hips = 1;    // pelvis and thighs, across
  float chest = 1;   // ribs and shoulders, across
  float waist = 1;
  float belly = 0;   // extra round front, metres
  float bust = 0;    // radius, metres; none below 0.02
};

// The figure gives the base and the build then scales it, leaving the head alone. A woman of build
// 0.4 gets full = 1.012, so hips of 1.06 become about 1.073, a waist of 0.88 becomes about 0.901,
// and the belly is 0.01.
Proportions ProportionsOf(const BodyShape& shape) {
  Proportions p;
  switch (shape.figure) {
    // These lists are in the order of the fields of Proportions, so moving or inserting a field
    // changes what each number means.
    case BodyFigure::Woman: p = {1, 1, 1.06f, 0.95f, 0.88f, 0, 0.052f}; break;
    case BodyFigure::Man: p = {1, 1.1f, 0.94f, 1.1f, 1.05f, 0.01f, 0}; break;
    case BodyFigure::Girl: p = {1.22f, 0.86f, 0.96f, 0.9f, 0.95f, 0.005f, 0}; break;
    case BodyFigure::Boy: p = {1.22f, 0.9f, 0.94f, 0.95f, 1, 0.005f, 0}; break;
    case BodyFigure::Baby: p = {1.5f, 1.18f, 1.05f, 1, 1.15f, 0.03f, 0}; break;
  }
  const float full = 0.9f + 0.28f * shape.build;
  p.girth *= full;
  p.hips *= full;
  p.waist *= 0.88f + 0.36f * shape.build;
  p.chest *= 0.96f + 0.1f * shape.build;
  p.belly += 0.025f * shape.build;
  // Figures that start at zero stay there, whatever their build.
  if (p.bust > 0) p.bust += 0.012f * shape.build;
  return p;
}

// Adds the pieces of one hair style, all on the head bone. s is the head's scale; points, radii
// and cut offsets all take it so that the hair keeps fitting the skull, while blends stay in plain
// metres.
void AddHair(std::vector<Piece>& pieces, HairStyle style, float s) {
  auto v = [s](float x, float y, float z) { return Vector3{x, y, z} * s; };
  // The cap over the crown, the back and the sides, open where the face is.
  const bool full = style == HairStyle::Bob || style == HairStyle::Long;
  const bool short_cut = style == HairStyle::Short;
  // The first cut keeps z up to 0.03 at a height of 0.15 and lets it reach further forward higher
  // up, 0.55 for each unit of height; the short cut starts from 0.02. Full styles get a slightly
  // larger cap than the others.
  Piece cap = Blob(B::Head, Paint::Hair, v(0, 0.12f, -0.012f),
                   full ? v(0.1f, 0.118f, 0.112f) : v(0.091f, 0.111f, 0.106f), 0.012f);
  // The hairline: the face stays bare in front of a plane leaning back from the brow.
  Cut(cap, {0, -0.55f, 1}, (short_cut ? 0.02f : 0.03f) * s - 0.55f * 0.15f * s);
  // The height at which the hair ends, measured where z is 0. The tilted normal keeps y >= bottom
  // + 0.25 z, so the edge drops towards the back: a bottom of 0.06 becomes 0.035 at z = -0.1.
  const float bottom = full ? (style == HairStyle::Long ? -0.06f : 0.02f) : (short_cut ? 0.085f : 0.06f);
  Cut(cap, {0, -1, 0.25f}, -bottom * s);
  pieces.push_back(cap);
  if (full) {
    // The sides and back fall straight to the jaw, over the ears.
    Piece sides = Blob(B::Head, Paint::Hair, v(0, 0.075f, -0.02f), v(0.1f, 0.085f, 0.1f), 0.012f);
    // Nothing further forward than this is kept, which leaves the face open between the sides.
    Cut(sides, {0, 0, 1}, 0.035f * s);
    Cut(sides, {0, -1, 0.25f}, -bottom * s);
    pieces.push_back(sides);
  }
  switch (style) {
    case HairStyle::Bob:
      pieces.push_back(Blob(B::Head, Paint::Hair, v(0, 0.185f, 0.07f), v(0.075f, 0.03f, 0.035f), 0.02f));
      break;
    case HairStyle::Long:
      pieces.push_back(Blob(B::Head, Paint::Hair, v(0, 0.19f, 0.065f), v(0.07f, 0.028f, 0.035f), 0.02f));
      // A flat, tall piece behind the neck gives the length; the cap and sides stop well above its
      // lower end.
      pieces.push_back(Blob(B::Head, Paint::Hair, v(0, -0.03f, -0.075f), v(0.098f, 0.15f, 0.04f), 0.03f));
      break;
    case HairStyle::Ponytail:
      pieces.push_back(Blob(B::Head, Paint::Hair, v(0, 0.15f, -0.11f), v(0.035f, 0.03f, 0.03f), 0.015f));
      // The helper scales points only, so a limb's radii are multiplied by s by hand.
      pieces.push_back(Limb(B::Head, Paint::Hair, v(0, 0.14f, -0.13f), 0.03f * s, v(0, -0.05f, -0.16f), 0.018f * s, 0.015f));
      break;
    case HairStyle::Bun:
      pieces.push_back(Blob(B::Head, Paint::Hair, v(0, 0.215f, -0.075f), v(0.05f, 0.045f, 0.05f), 0.015f));
      break;
    // The cap alone is the whole style.
    case HairStyle::Short: break;
    case HairStyle::Pigtails:
      for (float side : {-1.0f, 1.0f}) {
        pieces.push_back(
            Limb(B::Head, Paint::Hair, v(side * 0.085f, 0.13f, -0.04f), 0.026f * s, v(side * 0.13f, 0.02f, -0.05f), 0.016f * s, 0.012f));
      }
      break;
  }
}

// Lists the pieces of a body in the axes of their bones. The order has a small effect on the
// shape, because a smooth minimum of three distances depends on which two are joined first.
std::vector<Piece> Pieces(const BodyShape& shape) {
  const Proportions p = ProportionsOf(shape);
  std::vector<Piece> pieces;
  const float s = p.head;
  // Points passed through h grow with the head about its bone's origin. The neck's lower end is
  // given without it, so it stays in the trunk however large the head is.
  auto h = [s](float x, float y, float z) { return Vector3{x, y, z} * s; };
  // The trunk.
  pieces.push_back(Blob(B::Hips, Paint::Pelvis, {0, -0.045f, -0.01f}, {0.15f * p.hips, 0.115f, 0.11f * p.hips}, 0.04f));
  pieces.push_back(Blob(B::Hips, Paint::Pelvis, {0, -0.07f, -0.05f}, {0.13f * p.hips, 0.09f, 0.075f * p.hips}, 0.04f));
  pieces.push_back(Limb(B::Spine, Paint::Waist, {0, -0.03f, 0.005f}, 0.118f * p.waist, {0, 0.17f, 0}, 0.125f * p.chest, 0.05f));
  // With a build from 0 to 1, only a woman of build 0 has no extra belly.
  if (p.belly > 0) {
    pieces.push_back(Blob(B::Spine, Paint::Waist, {0, 0.0f, 0.03f}, {0.11f * p.waist, 0.09f, 0.075f + p.belly}, 0.05f));
  }
  pieces.push_back(Blob(B::Chest, Paint::Chest, {0, 0.055f, -0.005f}, {0.14f * p.chest, 0.165f, 0.1f}, 0.05f));
  // Only the woman's figure gets here, with a radius from 0.052 to 0.064.
  if (p.bust >= 0.02f) {
    for (float side : {-1.0f, 1.0f}) {
      pieces.push_back(Blob(B::Chest, Paint::Chest, {side * 0.058f, 0.035f, 0.06f}, {p.bust, p.bust * 0.95f, p.bust * 0.9f}, 0.04f));
    }
  }
  for (float side : {-1.0f, 1.0f}) {
    // The shoulders widen with the ribs at their outer ends alone; the inner ends stay by the
    // neck.
    pieces.push_back(Limb(B::Chest, Paint::Chest, {side * 0.03f, 0.16f, -0.01f}, 0.065f, {side * 0.15f * p.chest, 0.185f, -0.005f}, 0.048f, 0.04f));
  }
  // The neck and head, with the nose and ears.
  pieces.push_back(Limb(B::Head, Paint::Skin, {0, -0.11f, -0.012f}, 0.05f, h(0, 0.04f, -0.01f), 0.043f * s, 0.03f));
  pieces.push_back(Blob(B::Head, Paint::Skin, h(0, 0.115f, -0.005f), h(0.082f, 0.1f, 0.098f), 0.03f));
  pieces.push_back(Blob(B::Head, Paint::Skin, h(0, 0.052f, 0.022f), h(0.064f, 0.072f, 0.075f), 0.03f));
  pieces.push_back(Blob(B::Head, Paint::Skin, h(0, 0.08f, 0.09f), h(0.0085f, 0.015f, 0.012f), 0.01f));
  for (float side : {-1.0f, 1.0f}) {
    pieces.push_back(Blob(B::Head, Paint::Skin, h(side * 0.082f, 0.09f, 0.0f), h(0.012f, 0.025f, 0.018f), 0.01f));
  }
  AddHair(pieces, shape.hairStyle, s);
  // Arms and hands. At rest the palms face the thighs and the thumbs point ahead.
  const float g = p.girth;
  // Every centre in this loop and in the leg loop has x at 0 in its bone's axes, so one set of
  // numbers serves both sides.
  for (const auto& [upper, lower, hand] : {std::tuple{B::LeftUpperArm, B::LeftLowerArm, B::LeftHand},
                                           std::tuple{B::RightUpperArm, B::RightLowerArm, B::RightHand}}) {
    pieces.push_back(Blob(upper, Paint::Arm, {0, -0.025f, 0}, {0.055f * g, 0.065f, 0.055f * g}, 0.035f));
    // The upper arm ends with the radius the forearm starts with, so the elbow shows no step at
    // any girth.
    pieces.push_back(Limb(upper, Paint::Arm, {0, -0.02f, 0}, 0.048f * g, {0, -0.27f, 0}, 0.036f * g));
    pieces.push_back(Limb(lower, Paint::Arm, {0, 0, 0}, 0.036f * g, {0, -0.235f, 0}, 0.027f * g));
    pieces.push_back(Blob(hand, Paint::Skin, {0, -0.05f, 0.004f}, {0.019f, 0.05f, 0.04f}, 0.02f));
    pieces.push_back(Blob(hand, Paint::Skin, {0, -0.105f, 0.008f}, {0.015f, 0.04f, 0.034f}, 0.015f));
    pieces.push_back(Limb(hand, Paint::Skin, {0, -0.03f, 0.03f}, 0.012f, {0, -0.072f, 0.052f}, 0.009f, 0.012f));
  }
  // Legs and shoes.
  for (const auto& [upper, lower, foot] : {std::tuple{B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot},
                                           std::tuple{B::RightUpperLeg, B::RightLowerLeg, B::RightFoot}}) {
    // Its top stays inside the pelvis, which alone makes the hip.
    pieces.push_back(Limb(upper, Paint::Leg, {0, -0.05f, -0.005f}, 0.08f * p.hips, {0, -0.43f, 0}, 0.054f * g, 0.03f));
    pieces.push_back(Limb(lower, Paint::Leg, {0, 0, 0}, 0.052f * g, {0, -0.4f, 0}, 0.034f * g));
    // A second, rounder piece set behind the shin's line makes the calf.
    pieces.push_back(Blob(lower, Paint::Leg, {0, -0.13f, -0.018f}, {0.048f * g, 0.1f, 0.052f * g}, 0.04f));
    Piece shoe = Blob(foot, Paint::Shoe, {0, -0.035f, 0.045f}, {0.046f, 0.05f, 0.125f}, 0.03f);
    // Keeps y down to -0.078. The ellipsoid would reach -0.085, so its lowest 7 mm are cut away to
    // a flat sole.
    Cut(shoe, {0, -1, 0}, 0.078f);
    pieces.push_back(shoe);
    // Joins the shoe to the shin and is painted as shoe, so it stays covered whatever the
    // trousers' length.
    pieces.push_back(Limb(foot, Paint::Shoe, {0, 0.03f, -0.005f}, 0.038f * g, {0, -0.03f, 0.0f}, 0.043f, 0.02f));
  }
  return pieces;
}

// The part a piece's vertex wears, from where it lies on the bone.
BodyPart PartAt(const Piece& piece, Vector3 local, Vector3 bind_point, const BodyShape& shape) {
  switch (piece.paint) {
    case Paint::Skin: return BodyPart::Skin;
    case Paint::Hair: return BodyPart::Hair;
    case Paint::Shoe: return BodyPart::Shoes;
    case Paint::Pelvis: return BodyPart::Bottom;
    // Waist and chest are judged by height in bind space, unlike limbs, whose parts follow the
    // distance along the bone. The trousers' waistband lies at a height of 1.
    case Paint::Waist: return bind_point.y > 1.0f ? BodyPart::Top : BodyPart::Bottom;
    case Paint::Chest: {
      // A scooped neckline at the front, higher at the back.
      const float neckline = bind_point.z > 0.02f ? 1.395f + 0.9f * std::abs(bind_point.x) : 1.47f;
      return bind_point.y > neckline ? BodyPart::Skin : BodyPart::Top;
    }
    case Paint::Arm: {
      // The whole arm runs on past the wrist's rounded end.
      constexpr float kUpper = 0.27f, kArm = 0.54f;
      const bool upper = piece.bone == B::LeftUpperArm || piece.bone == B::RightUpperArm;
      // Measured from the shoulder: a forearm point 0.1 below the elbow lies 0.37 along the arm.
      const float along = upper ? -local.y : kUpper - local.y;
      // Sleeves of 0.3 reach 0.167, which ends them on the upper arm; sleeves of 1 reach 0.545. A
      // share of 0.02 or less counts as bare, so no sliver of cloth is left at the shoulder.
      return along < shape.sleeves * kArm + 0.005f && shape.sleeves > 0.02f ? BodyPart::Top : BodyPart::Skin;
    }
    case Paint::Leg: {
      constexpr float kUpper = 0.43f, kLeg = 0.83f;
      const bool upper = piece.bone == B::LeftUpperLeg || piece.bone == B::RightUpperLeg;
      const float along = upper ? -local.y : kUpper - local.y;
      // Trousers of 0.25 end 0.2075 below the hip joint, on the thigh; at 1 they reach 0.83, the
      // ankle end of the shin.
      return along < shape.trousers * kLeg ? BodyPart::Bottom : BodyPart::Skin;
    }
  }
  return BodyPart::Skin;
}

// The whole body as one distance function: below zero inside, above zero outside.
struct Field {
  std::vector<Piece> pieces;

  float At(Vector3 p) const {
    // Starts from one metre outside, the same start Polygonise gives its grid, and folds in the
    // pieces in the same order. Far from the body the value therefore levels off at 1.
    float d = 1;
    for (const Piece& piece : pieces) d = SmoothMin(d, Distance(piece, p), piece.blend);
    return d;
  }
  Vector3 Gradient(Vector3 p) const {
    // Central differences over 1.5 mm to each side. One gradient asks for the field six times, and
    // each time goes through every piece.
    constexpr float e = 0.0015f;
    return Vector3{At(p + Vector3{e, 0, 0}) - At(p - Vector3{e, 0, 0}), At(p + Vector3{0, e, 0}) - At(p - Vector3{0, e, 0}),
                   At(p + Vector3{0, 0, e}) - At(p - Vector3{0, 0, e})} /
           (2 * e);
  }
};

// A piece's reach in bind space, padded by its blend.
void Bounds(const Piece& piece, const Matrix4x4& bind, Vector3& low, Vector3& high) {
  // Widens the box the caller passes in, so low and high must start out reversed or already hold a
  // box. Balls are used because a bone may be turned in bind space, and a ball covers the piece
  // whichever way it lies.
  auto grow = [&](Vector3 centre, float r) {
    const Vector3 c = bind.MultiplyPoint3x4(centre);
    low = Vector3::Min(low, c - Vector3::One() * r);
    high = Vector3::Max(high, c + Vector3::One() * r);
  };
  // At a surface already there, a piece further away than its blend no longer changes the smooth
  // minimum.
  const float pad = piece.blend;
  if (piece.limb) {
    grow(piece.a, piece.r1 + pad);
    grow(piece.b, piece.r2 + pad);
  } else {
    grow(piece.a, std::max({piece.radii.x, piece.radii.y, piece.radii.z}) + pad);
  }
}

// Surface nets: one vertex in each cube the surface crosses, at the mean of the crossings
// on its edges, and a quad across each crossed grid edge joining its four cubes.
void Polygonise(const Field& field, const std::array<Matrix4x4, kHumanBoneCount>& bind, float cell, BodyMesh& mesh,
                std::vector<Vector3>& points) {
  Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
  for (const Piece& piece : field.pieces) Bounds(piece, bind[static_cast<std::size_t>(Index(piece.bone))], low, high);
  // The margin keeps the grid's outer points outside the body. The quad loops below skip the
  // outermost layers and would leave holes if the surface reached them.
  low -= Vector3::One() * (2 * cell);
  high += Vector3::One() * (2 * cell);
  // Counts points, not cubes: a width of 0.91 with cells of 0.02 is rounded up to 46 cubes, so 47
  // points.
  const int nx = static_cast<int>(std::ceil((high.x - low.x) / cell)) + 1;
  const int ny = static_cast<int>(std::ceil((high.y - low.y) / cell)) + 1;
  const int nz = static_cast<int>(std::ceil((high.z - low.z) / cell)) + 1;
  auto at = [&](int i, int j, int k) { return static_cast<std::size_t>((k * ny + j) * nx + i); };
  auto point = [&](int i, int j, int k) {
    return low + Vector3{static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)} * cell;
  };
  // Each piece only touches the grid points near it.
  std::vector<float> values(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) * static_cast<std::size_t>(nz), 1.0f);
  // Pieces go in list order, as in Field::At, so that the grid and the later exact queries
  // describe the same surface.
  for (const Piece& piece : field.pieces) {
    Vector3 a{1e9f, 1e9f, 1e9f}, b{-1e9f, -1e9f, -1e9f};
    Bounds(piece, bind[static_cast<std::size_t>(Index(piece.bone))], a, b);
    // The range is rounded outwards to whole grid points and held within the grid.
    const int i0 = std::max(0, static_cast<int>((a.x - low.x) / cell)), i1 = std::min(nx - 1, static_cast<int>((b.x - low.x) / cell) + 1);
    const int j0 = std::max(0, static_cast<int>((a.y - low.y) / cell)), j1 = std::min(ny - 1, static_cast<int>((b.y - low.y) / cell) + 1);
    const int k0 = std::max(0, static_cast<int>((a.z - low.z) / cell)), k1 = std::min(nz - 1, static_cast<int>((b.z - low.z) / cell) + 1);
    for (int k = k0; k <= k1; ++k) {
      for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
          float& v = values[at(i, j, k)];
          v = SmoothMin(v, Distance(piece, point(i, j, k)), piece.blend);
        }
      }
    }
  }
  // Indexed by a cube's lowest corner; -1 marks a cube the surface does not cross.
  std::vector<std::int32_t> cube_vertex(values.size(), -1);
  // A corner's number holds its offsets as bits: 1 for x, 2 for y, 4 for z. The edges below join
  // corners that differ in one bit, four edges along each axis.
  static constexpr int kCorners[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (int k = 0; k + 1 < nz; ++k) {
    for (int j = 0; j + 1 < ny; ++j) {
      for (int i = 0; i + 1 < nx; ++i) {
        float v[8];
        int inside = 0;
        for (int c = 0; c < 8; ++c) {
          v[c] = values[at(i + kCorners[c][0], j + kCorners[c][1], k + kCorners[c][2])];
          inside += v[c] < 0 ? 1 : 0;
        }
        // A cube wholly on one side has no crossing, and the mean below would divide by zero.
        if (inside == 0 || inside == 8) continue;
        Vector3 sum;
        int crossings = 0;
        for (const auto& edge : kEdges) {
          const float a = v[edge[0]], b = v[edge[1]];
          // A value of exactly zero counts as outside here, in the count above and in the quad
          // loops; the three must agree for every quad to find its four vertices.
          if ((a < 0) == (b < 0)) continue;
          // How far along the edge the value passes zero: -0.004 and 0.012 give 0.25. The signs
          // differ, so the divisor is never zero.
          const float t = a / (a - b);
          const Vector3 pa = point(i + kCorners[edge[0]][0], j + kCorners[edge[0]][1], k + kCorners[edge[0]][2]);
          const Vector3 pb = point(i + kCorners[edge[1]][0], j + kCorners[edge[1]][1], k + kCorners[edge[1]][2]);
          sum += Vector3::LerpUnclamped(pa, pb, t);
          ++crossings;
        }
        cube_vertex[at(i, j, k)] = static_cast<std::int32_t>(points.size());
        points.push_back(sum / static_cast<float>(crossings));
      }
    }
  }
  // Takes four cubes in a ring around a crossed grid edge. Each of them contains that edge and so
  // has corners on both sides, which means each has a vertex.
  auto quad = [&](std::size_t c0, std::size_t c1, std::size_t c2, std::size_t c3, bool flip) {
    std::array<std::uint32_t, 4> q{static_cast<std::uint32_t>(cube_vertex[c0]), static_cast<std::uint32_t>(cube_vertex[c1]),
                                   static_cast<std::uint32_t>(cube_vertex[c2]), static_cast<std::uint32_t>(cube_vertex[c3])};
    // Swapping two opposite corners runs the same ring backwards. It is done when the edge leads
    // into the body, so that every face keeps its front outwards.
    if (flip) std::swap(q[1], q[3]);
    // Split along the shorter diagonal, which follows the surface more closely.
    if ((points[q[0]] - points[q[2]]).SqrMagnitude() <= (points[q[1]] - points[q[3]]).SqrMagnitude()) {
      mesh.indices.insert(mesh.indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    } else {
      mesh.indices.insert(mesh.indices.end(), {q[0], q[1], q[3], q[1], q[2], q[3]});
    }
  };
  // Starts at 1 because a grid edge's ring reaches one cube back along the other two axes.
  for (int k = 1; k + 1 < nz; ++k) {
    for (int j = 1; j + 1 < ny; ++j) {
      for (int i = 1; i + 1 < nx; ++i) {
        const bool in = values[at(i, j, k)] < 0;
        if (in != (values[at(i + 1, j, k)] < 0)) {
          quad(at(i, j - 1, k - 1), at(i, j, k - 1), at(i, j, k), at(i, j - 1, k), !in);
        }
        if (in != (values[at(i, j + 1, k)] < 0)) {
          quad(at(i - 1, j, k - 1), at(i - 1, j, k), at(i, j, k), at(i, j, k - 1), !in);
        }
        if (in != (values[at(i, j, k + 1)] < 0)) {
          quad(at(i - 1, j - 1, k), at(i, j - 1, k), at(i, j, k), at(i - 1, j, k), !in);
        }
      }
    }
  }
}

// The bones a vertex follows and how much: the pieces near the surface there, each as
// much as it is near, from the nearest piece's bone and that bone's parent and children.
void Weigh(const Field& field, Vector3 p, BodyVertex& vertex, const BodyShape& shape) {
  // The weight falls to about 0.37 for every 2 cm a bone's surface lies beyond the nearest one.
  constexpr float kSoftness = 0.02f;
  std::array<float, kHumanBoneCount> distances{};
  // A bone that keeps this value has no piece of its own and gets no weight below.
  distances.fill(std::numeric_limits<float>::max());
  std::size_t nearest = 0;
  float nearest_distance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < field.pieces.size(); ++i) {
    const float d = Distance(field.pieces[i], p);
    auto& bone = distances[static_cast<std::size_t>(Index(field.pieces[i].bone))];
    bone = std::min(bone, d);
    if (d < nearest_distance) {
      nearest_distance = d;
      nearest = i;
    }
  }
  const Piece& main = field.pieces[nearest];
  // The nearest piece decides both the part and the home bone.
  vertex.part = PartAt(main, main.to_local.MultiplyPoint3x4(p), p, shape);
  const B home = main.bone;
  // Keeps a vertex from following a bone that is merely close by: the thighs nearly meet, but
  // neither is the other's parent, so the left one does not pull the right one's skin.
  auto related = [home](B bone) {
    if (bone == home) return true;
    if (BoneInfo(home).parent == bone) return true;
    return BoneInfo(bone).parent == home;
  };
  std::array<float, kHumanBoneCount> weights{};
  for (int b = 0; b < kHumanBoneCount; ++b) {
    const auto bone = static_cast<B>(b);
    const float d = distances[static_cast<std::size_t>(b)];
    if (!related(bone) || d == std::numeric_limits<float>::max()) continue;
    weights[static_cast<std::size_t>(b)] = std::exp(-std::max(0.0f, d - nearest_distance) / kSoftness);
  }
  std::array<int, kHumanBoneCount> order{};
  for (int b = 0; b < kHumanBoneCount; ++b) order[static_cast<std::size_t>(b)] = b;
  // Largest first, with ties left in bone order so that equal weights always give the same choice.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return weights[static_cast<std::size_t>(a)] > weights[static_cast<std::size_t>(b)]; });
  // The home bone weighs exp(0) = 1, so the total is at least 1. A second bone 2 cm further off
  // weighs 0.368, and the shares become 0.731 and 0.269.
  float total = 0;
  for (int n = 0; n < kBodyInfluences; ++n) total += weights[static_cast<std::size_t>(order[static_cast<std::size_t>(n)])];
  for (int n = 0; n < kBodyInfluences; ++n) {
    const auto b = static_cast<std::size_t>(order[static_cast<std::size_t>(n)]);
    vertex.bones[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(b);
    vertex.weights[static_cast<std::size_t>(n)] = weights[b] / total;
  }
}

// A small closed ellipsoid on the head bone, turned by `roll` degrees about the view axis.
void AddFeature(BodyMesh& mesh, const Matrix4x4& head, Vector3 centre, Vector3 radii, float roll, BodyPart part) {
  constexpr std::uint32_t kAround = 10, kRings = 5;
  // The feature's indices count from here, so it can be added to a mesh that already has vertices.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const Quaternion turn = Quaternion::Euler(0, 0, roll);
  auto add = [&](Vector3 unit) {
    BodyVertex vertex;
    const Vector3 local = turn * Vector3{unit.x * radii.x, unit.y * radii.y, unit.z * radii.z};
    vertex.position = head.MultiplyPoint3x4(centre + local);
    // An ellipsoid's normal leans towards its short axis, so the unit vector is divided by the
    // radii where the position multiplies by them.
    vertex.normal = head.MultiplyVector(turn * Vector3{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z}).Normalized();
    // The feature follows the head bone alone and moves rigidly with it.
    vertex.bones = {static_cast<std::uint8_t>(Index(B::Head)), 0, 0, 0};
    vertex.weights = {1, 0, 0, 0};
    vertex.part = part;
    mesh.vertices.push_back(vertex);
  };
  // The back pole, the rings from back to front, then the front pole.
  add({0, 0, -1});
  for (std::uint32_t r = 1; r <= kRings; ++r) {
    // The rings run from 150 degrees at r = 1 to 30 degrees at r = 5; the poles at 180 and 0 are
    // added on their own.
    const float theta = std::numbers::pi_v<float> * (1 - static_cast<float>(r) / (kRings + 1));
    for (std::uint32_t s = 0; s < kAround; ++s) {
      const float phi = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / kAround;
      add({std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)});
    }
  }
  add({0, 0, 1});
  const std::uint32_t front = base + 1 + kRings * kAround;
  for (std::uint32_t s = 0; s < kAround; ++s) {
    // Wraps from the last vertex of a ring to its first, which closes the seam. The triangles wind
    // the same way as the body's.
    const std::uint32_t next = (s + 1) % kAround;
    mesh.indices.insert(mesh.indices.end(), {base, base + 1 + next, base + 1 + s});
    for (std::uint32_t r = 0; r + 1 < kRings; ++r) {
      const std::uint32_t a = base + 1 + r * kAround;
      const std::uint32_t b = a + kAround;
      mesh.indices.insert(mesh.indices.end(), {a + s, a + next, b + s, a + next, b + next, b + s});
    }
    const std::uint32_t last = base + 1 + (kRings - 1) * kAround;
    mesh.indices.insert(mesh.indices.end(), {last + s, last + next, front});
  }
}

// The eyes, brows and lips, laid on the front of the face where the surface is.
void AddFace(BodyMesh& mesh, const Field& field, const BodyShape& shape) {
  const Matrix4x4& head = mesh.bind[static_cast<std::size_t>(Index(B::Head))];
  const float s = ProportionsOf(shape).head;
  auto front = [&](float x, float y) {
    // Steps back from well in front of the head, half a millimetre at a time, until the field is
    // no longer positive. The whole body counts, hair included, and the search gives up at z = 0.
    float z = 0.2f * s;
    while (z > 0 && field.At(head.MultiplyPoint3x4({x, y, z})) > 0) z -= 0.0005f;
    return z;
  };
  // Children's eyes are larger for their faces.
  const float eye = shape.figure == BodyFigure::Woman || shape.figure == BodyFigure::Man ? 1.0f : 1.15f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * 0.032f * s;
    const float y = 0.1f * s;
    const float z = front(x, y);
    // Set 4 mm into the face, so on an adult's head half of its depth shows.
    AddFeature(mesh, head, {x, y, z - 0.004f}, Vector3{0.0145f, 0.0105f, 0.008f} * (s * eye), 0, BodyPart::EyeWhite);
    // On an adult the iris reaches 6.3 mm in front of the face and the white 4 mm, so the iris
    // stands clear of it.
    AddFeature(mesh, head, {x, y - 0.0005f, z + 0.0025f * s}, Vector3{0.0078f, 0.0082f, 0.0038f} * (s * eye), 0, BodyPart::Iris);
    const float brow_y = 0.124f * s;
    // The sign of the roll follows the side, which makes the two brows mirror each other.
    AddFeature(mesh, head, {x + side * 0.002f, brow_y, front(x, brow_y) + 0.0005f}, Vector3{0.018f, 0.0042f, 0.005f} * s,
               -side * 8, BodyPart::Brow);
  }
  const float mouth_y = 0.043f * s;
  AddFeature(mesh, head, {0, mouth_y, front(0, mouth_y) - 0.001f}, Vector3{0.02f, 0.0062f, 0.006f} * s, 0, BodyPart::Lips);
}

// The part the body wears at a point near its surface: the nearest piece's.
BodyPart PaintOf(const Field& field, Vector3 p, const BodyShape& shape) {
  // Must pick the nearest piece just as Weigh does, or the borders searched for would not match
  // the parts the vertices already have.
  std::size_t nearest = 0;
  float nearest_distance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < field.pieces.size(); ++i) {
    const float d = Distance(field.pieces[i], p);
    if (d < nearest_distance) {
      nearest_distance = d;
      nearest = i;
    }
  }
  const Piece& piece = field.pieces[nearest];
  return PartAt(piece, piece.to_local.MultiplyPoint3x4(p), p, shape);
}

// A triangle is painted in its last vertex's part (the GPU's flat colour), so a hem would
// follow the steps of the cubes. Instead each vertex next to a part above its own moves
// onto the border between them, found along the edges that cross it, and each triangle
// wears the highest part among its corners: the border runs along the moved vertices.
void PaintAlongBorders(const Field& field, const BodyShape& shape, BodyMesh& mesh) {
  // The moves are gathered first and made after all edges are seen, so every search starts from
  // the old positions and the order of the triangles does not matter.
  std::vector<Vector3> sum(mesh.vertices.size());
  std::vector<int> count(mesh.vertices.size(), 0);
  auto cross = [&](std::uint32_t from, std::uint32_t to) {
    const BodyVertex& a = mesh.vertices[from];
    const BodyVertex& b = mesh.vertices[to];
    // Only the end with the lower part moves. Both directions of an edge are tried, and at most
    // one gets past this test.
    if (static_cast<int>(b.part) <= static_cast<int>(a.part)) return;
    // Eight halvings narrow an edge of 20 mm to under 0.1 mm. Any part other than a's own counts
    // as beyond the border, even a third one met on the way.
    float low = 0, high = 1;
    for (int step = 0; step < 8; ++step) {
      const float mid = 0.5f * (low + high);
      (PaintOf(field, Vector3::LerpUnclamped(a.position, b.position, mid), shape) == a.part ? low : high) = mid;
    }
    sum[from] += Vector3::LerpUnclamped(a.position, b.position, 0.5f * (low + high));
    // An edge shared by two triangles adds its point and its count twice alike, so the mean still
    // holds.
    ++count[from];
  };
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    for (std::size_t e = 0; e < 3; ++e) {
      const std::uint32_t a = mesh.indices[t + e];
      const std::uint32_t b = mesh.indices[t + (e + 1) % 3];
      cross(a, b);
      cross(b, a);
    }
  }
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
    if (count[v] == 0) continue;
    BodyVertex& vertex = mesh.vertices[v];
    vertex.position = sum[v] / static_cast<float>(count[v]);
    // The normal is taken again at the new place; the part and the bone weights stay those of the
    // old one.
    const Vector3 normal = field.Gradient(vertex.position);
    if (normal.SqrMagnitude() > 1e-12f) vertex.normal = normal.Normalized();
  }
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    std::uint32_t* tri = &mesh.indices[t];
    // Turns the triangle until its highest part comes last, which keeps its winding, where a swap
    // of two corners would reverse it. Parts 2, 0, 0 turn by one and 0, 2, 0 by two, and both end
    // as 0, 0, 2.
    auto part = [&](int i) { return static_cast<int>(mesh.vertices[tri[i]].part); };
    if (part(0) > part(2) && part(0) >= part(1)) {
      std::rotate(tri, tri + 1, tri + 3);
    } else if (part(1) > part(2)) {
      std::rotate(tri, tri + 2, tri + 3);
    }
  }
}

}  // namespace

// Scales the cube size for smaller figures: an adult cell of 0.02 becomes 0.027 for a child and
// 0.032 for a baby, which means fewer vertices.
float BodyCell(BodyFigure figure, float adult_cell) {
  switch (figure) {
    case BodyFigure::Girl:
    case BodyFigure::Boy: return adult_cell * 1.35f;
    case BodyFigure::Baby: return adult_cell * 1.6f;
    default: return adult_cell;
  }
}

// Takes only what changes the mesh, so looks that differ in materials alone give the same shape.
// The values must follow the order of BodyShape's fields.
BodyShape BodyShape::Of(const Look& look) {
  return {look.hairStyle, look.figure, look.build, look.sleeves, look.trousers};
}

BodyMesh BuildBodyMesh(const BodyShape& shape, float cell) {
  BodyMesh mesh;
  mesh.bind = BindPose();
  for (int i = 0; i < kHumanBoneCount; ++i) {
    mesh.inverseBind[static_cast<std::size_t>(i)] = mesh.bind[static_cast<std::size_t>(i)].Inverse();
  }
  Field field{Pieces(shape)};
  // Has to come before Polygonise, the first step that measures distances.
  for (Piece& piece : field.pieces) piece.to_local = mesh.inverseBind[static_cast<std::size_t>(Index(piece.bone))];
  std::vector<Vector3> points;
  Polygonise(field, mesh.bind, cell, mesh, points);
  // Vertex i belongs to point i, as the indices Polygonise has written already assume.
  mesh.vertices.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    Vector3 p = points[i];
    // One step onto the surface itself, no further than half a cube.
    const Vector3 gradient = field.Gradient(p);
    // Dividing by the squared length makes the step fit the slope: a value of 0.003 with a
    // gradient of length 1 moves the point 3 mm. Where the field is almost flat there is no
    // direction to follow, and the point stays.
    const float squared = gradient.SqrMagnitude();
    if (squared > 1e-8f) {
      const Vector3 step = gradient * (field.At(p) / squared);
      p -= Vector3::ClampMagnitude(step, cell * 0.5f);
    }
    BodyVertex& vertex = mesh.vertices[i];
    vertex.position = p;
    // Taken at the moved point, so that shading fits the final surface; up stands in where there
    // is no slope.
    const Vector3 normal = field.Gradient(p);
    vertex.normal = normal.SqrMagnitude() > 1e-12f ? normal.Normalized() : Vector3::Up();
    Weigh(field, p, vertex, shape);
  }
  PaintAlongBorders(field, shape, mesh);
  AddFace(mesh, field, shape);
  return mesh;
}

// Each matrix in skin must carry a point from the bind pose to the current pose, since the
// vertices are stored in bind space. out is resized to the mesh and overwritten, so a caller can
// pass the same vector every time.
void SkinBody(const BodyMesh& mesh, const std::array<Matrix4x4, kHumanBoneCount>& skin, std::vector<SkinnedVertex>& out) {
  out.resize(mesh.vertices.size());
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
    const BodyVertex& vertex = mesh.vertices[v];
    // The weighted sum of the bones' matrices, applied once.
    Matrix4x4 blended = Matrix4x4::Zero();
    for (int n = 0; n < kBodyInfluences; ++n) {
      const float w = vertex.weights[static_cast<std::size_t>(n)];
      // Weigh sorts the weights from largest to smallest, so nothing follows the first zero.
      if (w <= 0) break;
      const Matrix4x4& m = skin[vertex.bones[static_cast<std::size_t>(n)]];
      for (int e = 0; e < 12; ++e) blended.m[e] += m.m[e] * w;
      blended.m[12] += m.m[12] * w;
      blended.m[13] += m.m[13] * w;
      blended.m[14] += m.m[14] * w;
    }
    SkinnedVertex& target = out[v];
    target.position = blended.MultiplyPoint3x4(vertex.position);
    const Vector3 normal = blended.MultiplyVector(vertex.normal);
    const float length = normal.Magnitude();
    // Blended turns can shorten a normal or cancel it out; it is brought back to length 1, or the
    // bind pose's normal is used when almost nothing is left.
    target.normal = length > 1e-12f ? normal / length : vertex.normal;
  }
}

}  // namespace engine
