/*
 * Ties a native top-level window to the engine's view controller, which it owns. Creation hands
 * the stored project to the engine, registers the services, embeds the view and leaves the window
 * hidden until the next-frame callback shows it. From then on messages go to the engine before the
 * base window; while controller_ is null, they go straight to the base.
 */
#include "host/windows/engine_window.h"

#include <utility>

#include "host/windows/engine_library.h"
#include "host/windows/native_services.h"

EngineProject EngineProject::In(const std::string& folder) {
  return {.assetsPath = folder + "\\assets",
          .icuDataPath = folder + "\\icudtl.dat",
          .applicationPath = folder + "\\app.so",
          .arguments = {}};
}

EngineWindow::EngineWindow(EngineProject project) : project_(std::move(project)) {}

// By the time the base destructor runs, its call to OnDestroy no longer reaches this class, so the
// controller has to be released here.
EngineWindow::~EngineWindow() {
  if (controller_) EngineLibrary::Get().ViewControllerDestroy(std::exchange(controller_, nullptr));
}

bool EngineWindow::OnCreate() {
  if (!Win32Window::OnCreate()) return false;
  const EngineLibrary& engine = EngineLibrary::Get();
  RECT client{};
  GetClientRect(GetHandle(), &client);

  std::vector<const char*> arguments;
  for (const std::string& argument : project_.arguments) arguments.push_back(argument.c_str());
  // The pointers borrow from project_ and the local array, so the struct holds good only during
  // this call.
  const KelvaroProject project{.assetsPath = project_.assetsPath.c_str(),
                               .icuDataPath = project_.icuDataPath.c_str(),
                               .applicationPath = project_.applicationPath.c_str(),
                               .argumentCount = int(arguments.size()),
                               .arguments = arguments.data()};
  KelvaroViewController* made =
      engine.ViewControllerCreate(client.right - client.left, client.bottom - client.top, &project);
  if (controller_) engine.ViewControllerDestroy(controller_);
  controller_ = made;
  KelvaroEngine* running = controller_ ? engine.ViewControllerGetEngine(controller_) : nullptr;
  KelvaroView* view = controller_ ? engine.ViewControllerGetView(controller_) : nullptr;
  if (!running || !view) return false;

  RegisterNativePlugins(running);
  EmbedChildWindow(static_cast<HWND>(engine.ViewGetNativeWindow(view)));
  // Set before the redraw is asked for, so that the frame it brings finds the callback in place.
  engine.EngineSetNextFrameCallback(running, [](void* window) { static_cast<EngineWindow*>(window)->Show(); }, this);
  engine.ViewForceRedraw(view);
  return true;
}

LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  const EngineLibrary& engine = EngineLibrary::Get();
  if (controller_) {
    intptr_t result = 0;
    if (engine.EngineHandleTopLevelMessage(engine.ViewControllerGetEngine(controller_), window, message, wparam, lparam,
                                           &result)) {
      return result;
    }
  }
  switch (message) {
    case WM_FONTCHANGE:
      if (controller_) engine.EngineReloadSystemFonts(engine.ViewControllerGetEngine(controller_));
      break;
    case closeWithExitCode:
      // DestroyWindow sends WM_DESTROY before it returns, and the base posts the quit message
      // there, so the code must be set first.
      SetExitCode(int(wparam));
      DestroyWindow(window);
      return 0;
    default:
      break;
  }
  return Win32Window::HandleMessage(window, message, wparam, lparam);
}

void EngineWindow::OnDestroy() {
  // The member is null before the destroy call starts, so messages sent meanwhile skip the engine
  // and a second OnDestroy does nothing.
  if (controller_) EngineLibrary::Get().ViewControllerDestroy(std::exchange(controller_, nullptr));
  Win32Window::OnDestroy();
}
