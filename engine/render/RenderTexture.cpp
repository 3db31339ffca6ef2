/*
 * Holds the active texture and the back buffer in one shared state, and sizes each texture's pixel
 * store from its width and height. Constructing a texture only sets its size; the member Create()
 * or CreateForOverwrite() makes the pixels.
 */
#include "engine/render/RenderTexture.h"

#include <cstddef>
#include <utility>

#include "engine/platform/Screen.h"
#include "engine/scene/FrameHooks.h"

namespace engine {
namespace {

struct State {
  std::shared_ptr<RenderTexture> active;
  std::shared_ptr<RenderTexture> backBuffer;
};

State& state() {
  static State s;
  return s;
}

// Both functions that store a texture in the state call this first, so nothing is held before the
// handler is registered.
void InstallReset() {
  FrameHooks::AddResetHandler("engine.render.textures", [] {
    state() = State{};
    // The stores of the textures just let go are no spares for the next run either.
    PixelStore::DropSpares();
  });
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : Texture(width, height, "RenderTexture"), depth_(depth) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depth) {
  return std::make_shared<RenderTexture>(width, height, depth);
}

// Sizes below 1 stop here, as a negative int cast to size_t would become a huge count.
void RenderTexture::Prepare(int width, int height) {
  if (width < 1 || height < 1) return;
  PixelStore::PrepareSpares(static_cast<size_t>(width) * static_cast<size_t>(height));
}

size_t RenderTexture::PixelCount() const {
  return static_cast<size_t>(width()) * static_cast<size_t>(height());
}

void RenderTexture::Create() {
  pixels_.MakeFilled(PixelCount(), Color32{});
}

void RenderTexture::CreateForOverwrite() {
  pixels_.MakeForOverwrite(PixelCount());
}

void RenderTexture::Release() {
  pixels_.Release();
}

// Row y starts at y × width: at width 4, (1, 2) is index 9. Outside the texture, or before
// creation, the result is a default Color32.
Color32 RenderTexture::GetPixel(int x, int y) const {
  if (!IsCreated() || x < 0 || y < 0 || x >= width() || y >= height()) return {};
  return pixels()[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)];
}

std::shared_ptr<RenderTexture> RenderTexture::active() {
  return state().active;
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) {
  InstallReset();
  state().active = std::move(texture);
}

// A changed screen size replaces the buffer; earlier holders keep the old one.
std::shared_ptr<RenderTexture> RenderTexture::backBuffer() {
  InstallReset();
  auto& buffer = state().backBuffer;
  if (!buffer || buffer->width() != Screen::width() || buffer->height() != Screen::height())
    buffer = Create(Screen::width(), Screen::height(), 24);
  buffer->Create();
  return buffer;
}

}  // namespace engine
