#pragma once

#include <windows.h>

#include <string>

/// A point or a size in logical units, which `Win32Window::Create` scales by the monitor's DPI.
struct LogicalPoint {
  int x = 0;
  int y = 0;
};
struct LogicalSize {
  int width = 0;
  int height = 0;
};

/// A plain top-level window that holds one child, which it keeps filling its client area. It registers its window
/// class once, follows the user's light or dark app theme in its title bar, and can end the program when it goes.
class Win32Window {
public:
  Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;
  virtual ~Win32Window();

  /// Creates the window, hidden, at `origin` with `size`, both scaled by the DPI of the monitor nearest the origin.
  /// False when the window or what `OnCreate` makes cannot be made.
  bool Create(const std::wstring& title, LogicalPoint origin, LogicalSize size);
  /// Shows the window in its normal state; answers whether it was visible before.
  bool Show();
  /// Destroys the native window; the last window object to go unregisters the window class.
  void Destroy();
  /// Makes `child` the window's only content, filling the client area, with the keyboard focus.
  void EmbedChildWindow(HWND child);
  /// When set, destroying the window posts the quit message.
  void SetExitOnClose(bool exitOnClose) { exitOnClose_ = exitOnClose; }
  /// The code that the quit message carries when the window goes.
  void SetExitCode(int code) { exitCode_ = code; }

  HWND GetHandle() const { return window_; }

protected:
  virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
  /// After the native window exists: false fails `Create`.
  virtual bool OnCreate();
  virtual void OnDestroy();

private:
  static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

  bool exitOnClose_ = false;
  int exitCode_ = 0;
  HWND window_ = nullptr;
  HWND child_ = nullptr;
};

/// Makes the title bar dark when the user's apps are dark; leaves it as it is when the setting cannot be read.
void ApplySystemTheme(HWND window);
