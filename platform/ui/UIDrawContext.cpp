/*
 * Puts a quad on screen, tinted by a gradient and faded by the soft mask. Without either it goes
 * straight to the renderer; otherwise it becomes a grid of vertices that carry the colour and
 * opacity.
 */
#include "platform/ui/UIDrawContext.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Gradient.h"

namespace engine {
namespace {

std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::lround(mathf::Clamp01(v) * 255.0f));
}

// With a fade of 40, a point 10 pixels inside gets 0.25. A fade of 0 makes a hard edge and avoids
// the division.
float Ramp(float distance, float fade) {
  return fade <= 0.0f ? (distance >= 0 ? 1.0f : 0.0f) : mathf::Clamp01(distance / fade);
}

// Cuts a span at the soft mask's fade boundaries that fall inside it (at most 4 cuts + 2 ends).
int Cuts(float a, float b, float edge0, float fade0, float edge1, float fade1, std::array<float, 6>& out) {
  int n = 0;
  out[n++] = a;
  // Opacity is interpolated between vertices, so they are needed where the ramp bends. A span of 0
  // to 100 in a mask of 0 to 200 with fades of 40 is cut at 40 only.
  for (float c : {edge0, edge0 + fade0, edge1 - fade1, edge1})
    if (c > a && c < b) out[n++] = c;
  out[n++] = b;
  std::sort(out.begin(), out.begin() + n);
  return n;
}

}  // namespace

void UIDrawContext::DrawQuad(const Texture* texture, const Rect& screen, const Rect& uv, Color color,
                             const Gradient* gradient, const Rect* gradientRect) const {
  if (color.a <= 0.0f || screen.width <= 0.0f || screen.height <= 0.0f) return;
  if (!soft.active && !gradient) {
    const bool whole = uv.x == 0.0f && uv.y == 0.0f && uv.width == 1.0f && uv.height == 1.0f;
    if (texture)
      Renderer::DrawTexture(*texture, whole ? Renderer::SnapToTexture(*texture, screen) : screen, color, &uv);
    else
      Renderer::FillRect(screen, color);
    return;
  }
  std::array<float, 6> xs{}, ys{};
  int nx = 2, ny = 2;
  xs[0] = screen.x;
  xs[1] = screen.x + screen.width;
  ys[0] = screen.y;
  ys[1] = screen.y + screen.height;
  if (soft.active) {
    // The ends are passed by value, so writing the cuts into the same array is fine.
    nx = Cuts(xs[0], xs[1], soft.rect.x, soft.left, soft.rect.x + soft.rect.width, soft.right, xs);
    ny = Cuts(ys[0], ys[1], soft.rect.y, soft.top, soft.rect.y + soft.rect.height, soft.bottom, ys);
  }
  // Sized for the largest grid: 6 by 6 vertices, and 5 by 5 cells of two triangles, so 150
  // indices.
  std::array<Vertex, 36> vertices{};
  std::array<int, 150> indices{};
  const Rect g = gradientRect ? *gradientRect : screen;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      Vertex& v = vertices[j * nx + i];
      v.x = xs[i];
      v.y = ys[j];
      const float fu = (xs[i] - screen.x) / screen.width, fv = (ys[j] - screen.y) / screen.height;
      v.u = uv.x + fu * uv.width;
      v.v = uv.y + fv * uv.height;
      Color c = color;
      if (gradient) {
        const Color k = gradient->Evaluate(g.width > 0 ? (xs[i] - g.x) / g.width : 0.0f,
                                           g.height > 0 ? (ys[j] - g.y) / g.height : 0.0f);
        c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
      }
      if (soft.active) {
        const Rect& s = soft.rect;
        // The four ramps multiply, so a corner fades in both directions.
        c.a *= Ramp(xs[i] - s.x, soft.left) * Ramp(s.x + s.width - xs[i], soft.right) *
               Ramp(ys[j] - s.y, soft.top) * Ramp(s.y + s.height - ys[j], soft.bottom);
      }
      v.r = Byte(c.r);
      v.g = Byte(c.g);
      v.b = Byte(c.b);
      v.a = Byte(c.a);
    }
  int n = 0;
  for (int j = 0; j + 1 < ny; ++j)
    for (int i = 0; i + 1 < nx; ++i) {
      const int a = j * nx + i, b = a + 1, c = a + nx, d = c + 1;
      // Two triangles that share the edge from b to c.
      for (int k : {a, b, c, b, d, c}) indices[n++] = k;
    }
  Renderer::DrawGeometry(texture, vertices.data(), nx * ny, indices.data(), n);
}

}  // namespace engine
