// The window manager service: the program asks the host's window for a size, a place, the whole screen or its end.
#include "host/windows/engine_library.h"
#include "host/windows/native_services.h"

namespace {

double Scale(HWND window) {
  return EngineLibrary::MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)) / 96.0;
}

// "size WxH": a client area of that many logical pixels, the frame around it.
bool Size(ServiceCall& call) {
  const std::size_t by = call.argument.find('x');
  if (by == std::string::npos) return false;
  const int width = std::atoi(call.argument.c_str());
  const int height = std::atoi(call.argument.c_str() + by + 1);
  if (width <= 0 || height <= 0) return false;
  const double scale = Scale(call.window);
  RECT frame{0, 0, int(width * scale), int(height * scale)};
  AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(call.window, GWL_STYLE)), FALSE, 0);
  return SetWindowPos(call.window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

// "centre": in the middle of the work area of the window's monitor.
bool Centre(ServiceCall& call) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  RECT window{};
  if (!GetMonitorInfoW(MonitorFromWindow(call.window, MONITOR_DEFAULTTONEAREST), &info) ||
      !GetWindowRect(call.window, &window)) {
    return false;
  }
  const RECT& area = info.rcWork;
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  const int left = area.left + std::max(0L, (area.right - area.left - width) / 2);
  const int top = area.top + std::max(0L, (area.bottom - area.top - height) / 2);
  return SetWindowPos(call.window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

bool WindowManager(ServiceCall& call) {
  if (!call.window) return false;
  if (call.method == "size") return Size(call);
  if (call.method == "centre") return Centre(call);
  if (call.method == "maximise") {
    ShowWindow(call.window, SW_MAXIMIZE);
    return true;
  }
  if (call.method == "close") {
    return PostMessageW(call.window, closeWithExitCode, WPARAM(std::atoi(call.argument.c_str())), 0) != FALSE;
  }
  return false;
}

}  // namespace

void WindowManagerRegister(KelvaroRegistrar* registrar) {
  LendService(registrar, WindowManager);
}
