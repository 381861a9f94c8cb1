#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the reminders page.
void registerReminderPages(DesktopPages& pages);

}  // namespace kelvaro
