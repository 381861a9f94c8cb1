#include "desktop/staff/staff_pages.h"

#include "core/navigation/routes.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/staff/hrm_page.h"
#include "desktop/staff/staff_page.h"
#include "modules/staff/hrm_controller.h"
#include "modules/staff/roles_controller.h"
#include "modules/staff/staff_controller.h"

namespace kelvaro {

void registerStaffPages(DesktopPages& pages) {
  pages.add(route::settingsStaff, {.make = [](const Location&) {
              UserPrompts& prompts = appPrompts();
              return std::make_unique<DesktopStaffManagementPage>(std::make_shared<StaffController>(prompts),
                                                                  RolesController::get(prompts), prompts);
            }});
  pages.add(route::hrm, {.make = [](const Location&) {
              UserPrompts& prompts = appPrompts();
              return std::make_unique<DesktopHrmPage>(std::make_shared<HrmController>(prompts),
                                                      RolesController::get(prompts), prompts);
            }});
}

}  // namespace kelvaro
