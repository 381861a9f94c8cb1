#pragma once

namespace kelvaro {

class DashboardService;
class UserPrompts;

/// Puts today's summary of sales, profit (for who may see costs) and what is owed on the clipboard, to be pasted
/// into a message, and says so. The dashboard and the All Actions screen share it.
void shareDaySummary(DashboardService& service, UserPrompts& prompts);

}  // namespace kelvaro
