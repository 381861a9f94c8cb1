#pragma once

#include "platform/signal.h"

namespace kelvaro {

class DesktopApp;
class Router;
class UserPrompts;
struct SafetyReport;

/// Announces what was found around the opening of the store (`SafetyReport::announce`) once the shell shows a page,
/// at once when it shows one already, and never again. The report, the router, the program and the prompts must
/// outlive the connection; dropping it gives the announcement up.
[[nodiscard]] Connection announceOnceTheShellShows(const SafetyReport& report, const Router& router,
                                                   const DesktopApp& app, UserPrompts& prompts);

}  // namespace kelvaro
