#pragma once

#include <string>
#include <vector>

#include "host/windows/win32_window.h"

/// What the engine runs: the folder that holds it, and the arguments for the program.
struct EngineProject {
  std::string assetsPath;
  std::string icuDataPath;
  std::string applicationPath;
  std::vector<std::string> arguments;

  /// The three paths in `folder`, beside the executable.
  static EngineProject In(const std::string& folder);
};

struct KelvaroViewController;

/// The main window: it starts the engine with the project, embeds its view, registers the native services and shows
/// itself once the engine has drawn its first frame.
class EngineWindow final : public Win32Window {
public:
  explicit EngineWindow(EngineProject project);
  ~EngineWindow() override;

protected:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
  bool OnCreate() override;
  void OnDestroy() override;

private:
  EngineProject project_;
  KelvaroViewController* controller_ = nullptr;
};
