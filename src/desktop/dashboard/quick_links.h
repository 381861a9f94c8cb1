#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

namespace kelvaro {

struct NavLeaf;
struct ShopModel;
class UserPrompts;
class DashboardService;

namespace quick_links {

/// The sidebar pages the user may open now, in sidebar order.
std::vector<const NavLeaf*> candidates(const ShopModel* shop);
/// Of `leaves`, those whose path is among `links`, in the leaves' order.
std::vector<const NavLeaf*> shown(const std::vector<const NavLeaf*>& leaves, const QStringList& links);

/// Tiles across in a window `windowWidth` wide: 3 below 640 px, 4 below 1000, else 6.
int columnsFor(int windowWidth);

/// The user's shortcuts as large tiles, `columns` across, or, with none, a nudge toward "Customize" that only tells
/// where it is.
QWidget* grid(const std::vector<const NavLeaf*>& leaves, int columns, UserPrompts& prompts);

/// The dialog in which the user picks and unpicks shortcuts; each tap is stored at once. The candidates are those
/// of the moment it opens. A tap whose write fails is told through `prompts` and leaves the shortcuts as they were.
void showCustomizeDialog(QWidget* over, DashboardService& service, const ShopModel* shop, UserPrompts& prompts);

}  // namespace quick_links
}  // namespace kelvaro
