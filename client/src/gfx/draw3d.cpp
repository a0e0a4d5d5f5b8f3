#include "client/src/gfx/draw3d.hpp"

#include <rlgl.h>

#include <algorithm>
#include <utility>

namespace client::gfx {
namespace {

Vector3 vector(Vec3 v) { return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }
Vector3 centre_of(const Box& box) { return vector((box.min + box.max) * 0.5); }

void emit_vertex(Vec3 corner, double u, double v) {
  const Vector3 at = vector(corner);
  rlTexCoord2f(static_cast<float>(u), static_cast<float>(v));
  rlVertex3f(at.x, at.y, at.z);
}

}  // namespace

UvRect uv_of(const Picture& picture) {
  const Rect source = picture.source;
  const double width = std::max(picture.texture.width, 1);
  const double height = std::max(picture.texture.height, 1);
  UvRect uv{source.x / width, source.y / height, (source.x + std::fabs(source.width)) / width,
            (source.y + std::fabs(source.height)) / height};
  if (source.width < 0.0) std::swap(uv.left, uv.right);
  if (source.height < 0.0) std::swap(uv.top, uv.bottom);
  return uv;
}

Quad level_quad(Rect ground, double height) {
  return {Vec3{ground.x, height, ground.y}, Vec3{ground.x, height, ground.bottom()},
          Vec3{ground.right(), height, ground.bottom()}, Vec3{ground.right(), height, ground.y}};
}

// No normal is given: nothing is lit.
void draw_quad(unsigned texture, const Quad& corners, UvRect uv, Color color) {
  // To raylib, texture 0 means "keep the last one".
  rlSetTexture(texture == kNoTexture ? rlGetTextureIdDefault() : texture);
  rlBegin(RL_QUADS);
  rlColor4ub(color.r, color.g, color.b, color.a);
  emit_vertex(corners[0], uv.left, uv.top);
  emit_vertex(corners[1], uv.left, uv.bottom);
  emit_vertex(corners[2], uv.right, uv.bottom);
  emit_vertex(corners[3], uv.right, uv.top);
  rlEnd();
  rlSetTexture(0);
}

void draw_plane(Rect ground, Color color) { draw_quad(kNoTexture, level_quad(ground, 0.0), {}, color); }

void draw_cube(const Box& box, Color color) { DrawCubeV(centre_of(box), vector(box.max - box.min), color); }

void draw_cube_wires(const Box& box, Color color) { DrawCubeWiresV(centre_of(box), vector(box.max - box.min), color); }

Mode3d::Mode3d(const Persp& persp) { BeginMode3D(persp.raylib_params()); }

Mode3d::~Mode3d() { EndMode3D(); }

// raylib draws in batches, so what is pending must go out before the state under it changes.
NoDepthWrites::NoDepthWrites() {
  rlDrawRenderBatchActive();
  rlDisableDepthMask();
}

NoDepthWrites::~NoDepthWrites() {
  rlDrawRenderBatchActive();
  rlEnableDepthMask();
}

TwoSided::TwoSided() {
  rlDrawRenderBatchActive();
  rlDisableBackfaceCulling();
}

TwoSided::~TwoSided() {
  rlDrawRenderBatchActive();
  rlEnableBackfaceCulling();
}

}  // namespace client::gfx
