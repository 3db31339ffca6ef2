#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <utility>

#include "engine/platform/Screen.h"
#include "engine/scene/FrameHooks.h"

namespace engine {
namespace {

struct State {
  std::shared_ptr<RenderTexture> active;
  std::shared_ptr<RenderTexture> backBuffer;
  std::vector<Color32> spare;
};

State& state() {
  static State s;
  return s;
}

void InstallReset() {
  FrameHooks::AddResetHandler("engine.render.textures", [] { state() = State{}; });
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : Texture(width, height, "RenderTexture"), depth_(depth) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depth) {
  return std::make_shared<RenderTexture>(width, height, depth);
}

bool RenderTexture::TakeSpare() {
  std::vector<Color32>& spare = state().spare;
  if (spare.size() != static_cast<size_t>(width()) * static_cast<size_t>(height())) return false;
  pixels_ = std::exchange(spare, {});
  return true;
}

void RenderTexture::Create() {
  if (IsCreated()) return;
  if (TakeSpare())
    std::fill(pixels_.begin(), pixels_.end(), Color32{});
  else
    pixels_.assign(static_cast<size_t>(width()) * static_cast<size_t>(height()), Color32{});
}

void RenderTexture::CreateForOverwrite() {
  if (IsCreated() || TakeSpare()) return;
  pixels_.assign(static_cast<size_t>(width()) * static_cast<size_t>(height()), Color32{});
}

void RenderTexture::Release() {
  if (!IsCreated()) return;
  InstallReset();
  state().spare = std::exchange(pixels_, {});
}

Color32 RenderTexture::GetPixel(int x, int y) const {
  if (!IsCreated() || x < 0 || y < 0 || x >= width() || y >= height()) return {};
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)];
}

std::shared_ptr<RenderTexture> RenderTexture::active() {
  return state().active;
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) {
  InstallReset();
  state().active = std::move(texture);
}

std::shared_ptr<RenderTexture> RenderTexture::backBuffer() {
  InstallReset();
  auto& buffer = state().backBuffer;
  if (!buffer || buffer->width() != Screen::width() || buffer->height() != Screen::height())
    buffer = Create(Screen::width(), Screen::height(), 24);
  buffer->Create();
  return buffer;
}

}  // namespace engine
