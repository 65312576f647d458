/*
 * Renders without a window. Open brings up a surfaceless EGL display, binds desktop OpenGL,
 * creates a compatibility context, and builds a framebuffer object of RGBA8 colour and 24-bit
 * depth with stencil for frames to draw into. TState owns the display, the context, the loaded
 * framebuffer functions and the object names, and its destructor takes them down in reverse order,
 * so each early return in Open releases whatever was already made. MakeCurrent binds the
 * framebuffer object again before drawing, and Read copies the finished frame out top row first,
 * as opaque BGRA bytes.
 */
#include "view/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace sferion {

namespace {

// eglGetError reports the last EGL call on this thread, so this must come right after the call
// that failed.
std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " (EGL error " + code + ")";
}

// The framebuffer objects' functions, asked of EGL: OpenGL 1.1's headers and libraries
// do not promise them.
struct TFramebufferFunctions {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;

  bool Load() {
    auto load = [](auto& function, const char* name) {
      // The generic pointer from eglGetProcAddress is cast to the member's own pointer type, which
      // is read from the reference's type.
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(eglGetProcAddress(name));
      return function != nullptr;
    };
    // The && chain stops at the first name that does not resolve, and Open then gives up before
    // any object is made.
    return load(GenFramebuffers, "glGenFramebuffers") && load(BindFramebuffer, "glBindFramebuffer") &&
           load(DeleteFramebuffers, "glDeleteFramebuffers") && load(GenRenderbuffers, "glGenRenderbuffers") &&
           load(BindRenderbuffer, "glBindRenderbuffer") && load(DeleteRenderbuffers, "glDeleteRenderbuffers") &&
           load(RenderbufferStorage, "glRenderbufferStorage") &&
           load(FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           load(CheckFramebufferStatus, "glCheckFramebufferStatus");
  }
};

}  // namespace

struct TOffscreenContext::TState {
  EGLDisplay Display = EGL_NO_DISPLAY;
  EGLContext Context = EGL_NO_CONTEXT;
  TFramebufferFunctions Gl;
  GLuint Framebuffer = 0;
  GLuint Renderbuffers[2] = {0, 0};

  // The context is made current first so that the names refer to its objects, then let go before
  // it is destroyed.
  ~TState() {
    if (Context != EGL_NO_CONTEXT) {
      eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, Context);
      if (Framebuffer) Gl.DeleteFramebuffers(1, &Framebuffer);
      if (Renderbuffers[0]) Gl.DeleteRenderbuffers(2, Renderbuffers);
      eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(Display, Context);
    }
    if (Display != EGL_NO_DISPLAY) eglTerminate(Display);
  }
};

std::unique_ptr<TOffscreenContext> TOffscreenContext::Open(int width, int height, std::string& error) {
  auto state = std::make_unique<TState>();
  // Queried on EGL_NO_DISPLAY, this returns the client extensions, which are available before any
  // display exists.
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
    error = "this system's EGL has no surfaceless platform (Mesa's libegl-mesa0)";
    return nullptr;
  }
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    error = "this system's EGL cannot choose its platform";
    return nullptr;
  }
  state->Display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (state->Display == EGL_NO_DISPLAY || !eglInitialize(state->Display, &major, &minor)) {
    // Cleared so that the destructor does not terminate a display that failed to initialise.
    state->Display = EGL_NO_DISPLAY;
    error = EglError("no surfaceless EGL display");
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = EglError("EGL offers no desktop OpenGL");
    return nullptr;
  }
  // No surface of any kind: the framebuffer object is the frame. (The default asks for a
  // window, which the surfaceless platform has none of.)
  const EGLint attributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // Only the first matching configuration is taken; configs reports how many were written.
  if (!eglChooseConfig(state->Display, attributes, &config, 1, &configs) || configs < 1) {
    error = EglError("EGL has no configuration for desktop OpenGL");
    return nullptr;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                      EGL_NONE};
  state->Context = eglCreateContext(state->Display, config, EGL_NO_CONTEXT, contextAttributes);
  if (state->Context == EGL_NO_CONTEXT) {
    error = EglError("EGL gives no OpenGL compatibility context");
    return nullptr;
  }
  if (!eglMakeCurrent(state->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, state->Context)) {
    error = EglError("the OpenGL context cannot be made current without a surface");
    return nullptr;
  }
  if (!state->Gl.Load()) {
    error = "OpenGL has no framebuffer objects";
    return nullptr;
  }
  GLint largest = 0;
  // The bounds check rejects zero, negative or oversized sides before any storage is asked for.
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
  if (width < 1 || height < 1 || width > largest || height > largest) {
    error = "OpenGL draws frames of at most " + std::to_string(largest) + "×" + std::to_string(largest) + " pixels";
    return nullptr;
  }
  // As the window's view draws: into a framebuffer object of 8-bit RGBA and 24-bit depth
  // with stencil, which is what Qt gives its OpenGL widget.
  auto& gl = state->Gl;
  gl.GenFramebuffers(1, &state->Framebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, state->Framebuffer);
  gl.GenRenderbuffers(2, state->Renderbuffers);
  gl.BindRenderbuffer(GL_RENDERBUFFER, state->Renderbuffers[0]);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, state->Renderbuffers[0]);
  gl.BindRenderbuffer(GL_RENDERBUFFER, state->Renderbuffers[1]);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, state->Renderbuffers[1]);
  // An incomplete framebuffer or any GL error raised while building it fails the frame; TState
  // then deletes the objects made so far.
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
    error = "OpenGL cannot make a " + std::to_string(width) + "×" + std::to_string(height) + " frame";
    return nullptr;
  }
  glViewport(0, 0, width, height);
  return std::unique_ptr<TOffscreenContext>(new TOffscreenContext(std::move(state), width, height));
}

TOffscreenContext::TOffscreenContext(std::unique_ptr<TState> state, int width, int height)
    : state_(std::move(state)), width_(width), height_(height) {}

TOffscreenContext::~TOffscreenContext() = default;

bool TOffscreenContext::MakeCurrent() {
  if (!eglMakeCurrent(state_->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, state_->Context)) return false;
  // Draws go to the framebuffer object, since there is no default framebuffer, so it is bound
  // again on each MakeCurrent.
  state_->Gl.BindFramebuffer(GL_FRAMEBUFFER, state_->Framebuffer);
  return true;
}

void TOffscreenContext::Release() { eglMakeCurrent(state_->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

void TOffscreenContext::Read(std::vector<std::uint8_t>& pixels) const {
  // Four bytes per pixel: 640×480 gives rows of 2560 bytes and 1,228,800 bytes in all.
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  pixels.resize(row * height_);
  // glFinish waits for drawing to end. Alignment 4 with row length 0 packs the rows tight, since
  // 4-byte pixels always fill a 4-aligned row.
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows go upwards.
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(pixels.begin() + row * y, pixels.begin() + row * (y + 1),
                     pixels.begin() + row * (height_ - 1 - y));
  // The sky is cleared to transparent black; the film and the picture have no transparency.
  for (std::size_t k = 3; k < pixels.size(); k += 4) pixels[k] = 0xFF;
}

}  // namespace sferion
