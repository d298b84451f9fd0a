/*
 * Draws a sprite or a plain coloured rectangle into a screen rectangle. Draw works out the final
 * colour, then hands over to the sliced or filled path or draws one quad itself. All paths get
 * their texture from ResolveTexture, which is asked for the size in pixels at which the picture is
 * wanted.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDrawContext.h"

namespace engine {

void Image::SetNativeSize() {
  if (RectTransform* rt = rectTransform(); rt && sprite) rt->sizeDelta = sprite->size;
}

// A texture set on the sprite wins, whatever size is asked for; otherwise the source is fetched
// from the cache at that size, at least 1 by 1. Null means there is no picture.
const Texture* Image::ResolveTexture(int w, int h) const {
  if (!sprite) return nullptr;
  if (sprite->texture) return sprite->texture.get();
  if (sprite->source.empty()) return nullptr;
  return TextureCache::Get(sprite->source, std::max(1, w), std::max(1, h));
}

void Image::Draw(UIDrawContext& context, const UIFrame&, const Rect& screen) {
  const Color c = DrawnColor(context);
  if (c.a <= 0.0f) return;
  // A sliced image without a sprite or a border falls through to the simple path below.
  if (type == Type::Sliced && sprite && !sprite->border.Empty()) return DrawSliced(context, screen, c);
  if (type == Type::Filled) return DrawFilled(context, screen, c);
  Rect dest = screen;
  if (preserveAspect && sprite && sprite->size.x > 0 && sprite->size.y > 0) {
    const float aspect = sprite->size.x / sprite->size.y;
    // A 200x100 sprite has aspect 2. In a 300x100 rectangle the ratio is 3, so the width becomes
    // 200 and x moves by 50 to centre it; a rectangle that is too tall is trimmed in height
    // instead.
    if (dest.width / dest.height > aspect) {
      const float w = dest.height * aspect;
      dest = {dest.x + (dest.width - w) * 0.5f, dest.y, w, dest.height};
    } else {
      const float h = dest.width / aspect;
      dest = {dest.x, dest.y + (dest.height - h) * 0.5f, dest.width, h};
    }
  }
  const Texture* t =
      ResolveTexture(static_cast<int>(std::lround(dest.width)), static_cast<int>(std::lround(dest.height)));
  context.DrawQuad(t, dest, Rect{0, 0, 1, 1}, c, gradient(), &dest);
}

void Image::DrawSliced(UIDrawContext& context, const Rect& screen, Color c) {
  // The picture is made at its natural size on this canvas, so its corners keep their drawn size.
  const float ppu = context.pixelsPerUnit;
  const int tw = std::max(1, static_cast<int>(std::lround(sprite->size.x * ppu)));
  const int th = std::max(1, static_cast<int>(std::lround(sprite->size.y * ppu)));
  const Texture* t = ResolveTexture(tw, th);
  const SpriteBorder& b = sprite->border;
  // Each border is capped at half the rectangle so that opposite borders cannot cross: two
  // 40-pixel borders in a width of 60 become 30 each.
  const float l = std::min(b.left * ppu, screen.width * 0.5f),
              r = std::min(b.right * ppu, screen.width * 0.5f);
  const float top = std::min(b.top * ppu, screen.height * 0.5f),
              bot = std::min(b.bottom * ppu, screen.height * 0.5f);
  const float xs[4] = {screen.x, screen.x + l, screen.x + screen.width - r, screen.x + screen.width};
  const float ys[4] = {screen.y, screen.y + top, screen.y + screen.height - bot, screen.y + screen.height};
  // Texture cuts use the uncapped borders, so a capped corner shows its whole artwork squeezed. A
  // sprite 100 wide with borders 20 and 30 is cut at 0, 0.2, 0.7 and 1.
  const float us[4] = {0, b.left / sprite->size.x, 1 - b.right / sprite->size.x, 1};
  const float vs[4] = {0, b.top / sprite->size.y, 1 - b.bottom / sprite->size.y, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      context.DrawQuad(t, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                       {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c, gradient(), &screen);
}

void Image::DrawFilled(UIDrawContext& context, const Rect& screen, Color c) {
  const float amount = mathf::Clamp01(fillAmount);
  if (amount <= 0.0f) return;
  // Asked for at the full rectangle's size, so the request stays the same while fillAmount
  // changes.
  const Texture* t = ResolveTexture(static_cast<int>(std::lround(screen.width)),
                                    static_cast<int>(std::lround(screen.height)));
  if (fillMethod == FillMethod::Radial360) {
    static constexpr float kStart[4] = {180.0f, 90.0f, 0.0f, 270.0f};  // bottom, right, top, left
    const float sweep = amount * 360.0f;
    // The sweep passed on is always positive, so a counter-clockwise fill begins earlier and ends
    // at the origin: a quarter from the top starts at 0 - 90 = -90 and sweeps 90.
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    Renderer::DrawRadial(t, screen, c, fillClockwise ? start : start - sweep, sweep);
    return;
  }
  Rect dest = screen, uv{0, 0, 1, 1};
  if (fillMethod == FillMethod::Horizontal) {
    dest.width *= amount;
    uv.width = amount;
    // Position and texture shift together, so the picture is uncovered rather than squeezed. With
    // x 100, width 200 and amount 0.25 the quad is 50 wide at x 250, showing the texture from 0.75
    // to 1.
    if (fillOrigin == 1) {
      dest.x = screen.x + screen.width - dest.width;
      uv.x = 1 - amount;
    }
  } else {
    dest.height *= amount;
    uv.height = amount;
    if (fillOrigin == 0) {  // from the bottom: keep the lower part (screen y grows downwards)
      dest.y = screen.y + screen.height - dest.height;
      uv.y = 1 - amount;
    }
  }
  context.DrawQuad(t, dest, uv, c, gradient(), &screen);
}

}  // namespace engine
