// Everything in the 3D views that is neither a character nor scenery: flat shapes, queued in world units and drawn in
// the order they came. What is queued after a frame's flush is drawn by the next frame's.
#pragma once

#include <variant>

#include "client/src/gfx/draw3d.hpp"

namespace client::scenes::battle::swing3d {

// A level ring sector.
struct Arc {
  Vec3 centre;
  double inner = 0.0;
  double outer = 0.0;
  double from = 0.0;  // radians
  double to = kTau;
};

// A ribbon that is level across its width.
struct Line {
  Vec3 from;
  Vec3 to;
  double width = 0.0;
};

struct Disc {
  Vec3 centre;
  double radius = 0.0;
};

// A picture lying level, its width along `angle`.
struct Prop {
  gfx::Picture picture;
  Vec3 centre;
  double angle = 0.0;
  double length = 0.0;
};

// An upright picture that runs along `yaw`, its far end raised by `tilt`.
struct Panel {
  gfx::Picture picture;
  Vec3 centre;
  double yaw = 0.0;
  double tilt = 0.0;
  double width = 0.0;
};

// A picture that faces the camera, turned by `angle` on screen.
struct Bill {
  gfx::Picture picture;
  Vec3 centre;
  double angle = 0.0;
  Vec2 size;
};

// An upright band that turns about its own axis to show its width.
struct Pillar {
  Vec2 ground;
  Vec2 size;
};

using Shape = std::variant<Arc, Line, Disc, Prop, Panel, Bill, Pillar>;

void push(const Shape& shape, Color color);
// Draws and empties the queue; the flat view only empties it.
void flush(const Camera& camera);

}  // namespace client::scenes::battle::swing3d
