// An OpenGL context with no window and no display: Mesa's surfaceless EGL platform, a
// desktop OpenGL compatibility context (the scene draws through OpenGL 1.1 and GLU), and a
// framebuffer object of a given size to draw into and read back. For films made where no X
// server runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sferion {

class TOffscreenContext {
 public:
  // A context, current on this thread, with a width × height framebuffer bound, laid out as
  // the window's view is (8-bit RGBA colour, 24-bit depth with stencil); nothing, with
  // `error` saying why, where the system offers none.
  static std::unique_ptr<TOffscreenContext> Open(int width, int height, std::string& error);
  ~TOffscreenContext();
  TOffscreenContext(const TOffscreenContext&) = delete;
  TOffscreenContext& operator=(const TOffscreenContext&) = delete;

  // The context current on this thread, its framebuffer bound, or not current at all. A
  // thread has one OpenGL context current at a time, of one system: another one (a window's,
  // through GLX) is to be released before this one is made current, and the other way about.
  // Open leaves it current.
  bool MakeCurrent();
  void Release();

  // The frame drawn, into `pixels` as B, G, R, A bytes (QImage::Format_RGB32 on a
  // little-endian machine, its alpha made opaque), top row first, width · 4 bytes a row.
  void Read(std::vector<std::uint8_t>& pixels) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  struct TState;

 private:
  explicit TOffscreenContext(std::unique_ptr<TState> state, int width, int height);
  std::unique_ptr<TState> state_;
  int width_, height_;
};

}  // namespace sferion
