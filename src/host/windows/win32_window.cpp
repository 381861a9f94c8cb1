/*
 * Wraps one native window in an object and routes its messages to a virtual handler. Create
 * registers the shared class, makes the window and calls OnCreate; WndProc stores the object in
 * the window's user data on WM_NCCREATE and finds it there for later messages. Destruction can
 * start from the object or from Windows, and both ways meet in Destroy, which therefore has to
 * bear being entered again. A count of live objects decides when the window class is unregistered.
 */
#include "host/windows/win32_window.h"

#include <dwmapi.h>

#include "host/windows/engine_library.h"

namespace {

constexpr const wchar_t* windowClassName = L"ENGINE_RUNNER_WIN32_WINDOW";
// The executable's icon (host.rc).
constexpr int iconResource = 101;
// The desktop window manager's attribute that turns the title bar dark.
constexpr DWORD immersiveDarkMode = 20;

// Counts Win32Window objects, not native windows: an object counts from its constructor on, even
// before Create.
int liveWindows = 0;

/// Registers the window class on first use, and again after the last window unregistered it.
class WindowClassRegistrar {
public:
  static WindowClassRegistrar& Instance() {
    static WindowClassRegistrar registrar;
    return registrar;
  }

  // The procedure matters only on the call that registers the class; while registered_ is set,
  // later calls just return the name.
  const wchar_t* Register(WNDPROC procedure) {
    if (!registered_) {
      WNDCLASSW windowClass{};
      windowClass.style = CS_HREDRAW | CS_VREDRAW;
      windowClass.lpfnWndProc = procedure;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(iconResource));
      windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      windowClass.lpszClassName = windowClassName;
      RegisterClassW(&windowClass);
      registered_ = true;
    }
    return windowClassName;
  }

  void Unregister() {
    UnregisterClassW(windowClassName, GetModuleHandleW(nullptr));
    registered_ = false;
  }

private:
  bool registered_ = false;
};

// Windows 10 before the Creators Update scales the frame only when asked; later ones ignore the call.
void EnableFullDpiSupportIfAvailable(HWND window) {
  HMODULE user32 = LoadLibraryW(L"User32.dll");
  if (!user32) return;
  using EnableNonClientDpiScaling = BOOL(WINAPI*)(HWND);
  // The function is looked up at run time, so the program still starts on a Windows whose User32
  // lacks it.
  if (const auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
          reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")))) {
    enable(window);
  }
  FreeLibrary(user32);
}

RECT ClientRect(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

}  // namespace

void ApplySystemTheme(HWND window) {
  DWORD light = 1;
  DWORD size = sizeof(light);
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                   L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) != ERROR_SUCCESS) {
    return;
  }
  // The setting says "light", the attribute wants "dark": a stored 0 gives TRUE, and any other
  // value gives FALSE.
  const BOOL dark = light == 0;
  DwmSetWindowAttribute(window, immersiveDarkMode, &dark, sizeof(dark));
}

Win32Window::Win32Window() {
  ++liveWindows;
}

Win32Window::~Win32Window() {
  // Counted down before Destroy, so that the last object finds zero there and unregisters the
  // class.
  --liveWindows;
  Destroy();
}

bool Win32Window::Create(const std::wstring& title, LogicalPoint origin, LogicalSize size) {
  Destroy();
  const wchar_t* windowClass = WindowClassRegistrar::Instance().Register(WndProc);

  const POINT target{origin.x, origin.y};
  const HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
  // 96 DPI is a scale of 1. At 144 DPI the scale is 1.5, so a size of 1280 by 720 becomes 1920 by
  // 1080 and an origin of 10 becomes 15; fractions are cut off.
  const double scale = EngineLibrary::MonitorDpi(monitor) / 96.0;
  const auto scaled = [scale](int logical) { return static_cast<int>(logical * scale); };

  const HWND window =
      CreateWindowW(windowClass, title.c_str(), WS_OVERLAPPEDWINDOW, scaled(origin.x), scaled(origin.y),
                    scaled(size.width), scaled(size.height), nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!window) return false;
  ApplySystemTheme(window);
  return OnCreate();
}

bool Win32Window::Show() {
  return ShowWindow(window_, SW_SHOWNORMAL) != 0;
}

// DestroyWindow sends WM_DESTROY, whose handler calls Destroy again, so OnDestroy can run twice
// for one window and an override must allow for that. It also runs when no window was ever made,
// as at the start of the first Create.
void Win32Window::Destroy() {
  OnDestroy();
  if (window_) {
    DestroyWindow(window_);
    window_ = nullptr;
  }
  if (liveWindows == 0) WindowClassRegistrar::Instance().Unregister();
}

void Win32Window::EmbedChildWindow(HWND child) {
  child_ = child;
  SetParent(child, window_);
  const RECT client = ClientRect(window_);
  MoveWindow(child, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
  SetFocus(child_);
}

LRESULT CALLBACK Win32Window::WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Window*>(creation->lpCreateParams);
    // Messages that come before WM_NCCREATE find no object here and get the default handling.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    EnableFullDpiSupportIfAvailable(window);
    // Set here because CreateWindowW has not returned yet, and the messages it still sends may
    // need the handle.
    self->window_ = window;
  } else if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
    return self->HandleMessage(window, message, wparam, lparam);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  switch (message) {
    case WM_DESTROY:
      // Cleared first, so that Destroy does not call DestroyWindow on a window that is already
      // going.
      window_ = nullptr;
      Destroy();
      if (exitOnClose_) PostQuitMessage(exitCode_);
      return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<RECT*>(lparam);
      // Takes the rectangle that Windows proposes for the new DPI; the WM_SIZE that a changed size
      // brings then refits the child.
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE:
      if (child_) {
        const RECT client = ClientRect(window);
        MoveWindow(child_, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
      }
      return 0;
    case WM_ACTIVATE:
      if (child_) SetFocus(child_);
      return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      ApplySystemTheme(window);
      return 0;
    default:
      // After WM_DESTROY the member is null while last messages such as WM_NCDESTROY still arrive,
      // so the handle passed in stands in for it. WM_CLOSE also ends here, and its default
      // handling destroys the window.
      return DefWindowProcW(window_ ? window_ : window, message, wparam, lparam);
  }
}

bool Win32Window::OnCreate() {
  return true;
}

void Win32Window::OnDestroy() {}
