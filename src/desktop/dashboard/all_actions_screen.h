#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "data/models/phone_record.h"

namespace kelvaro {

class DovraService;
class UserPrompts;

/// What the All Actions screen reaches; every one must outlive the screen.
struct AllActionsSources {
  DovraService& dovra;
  UserPrompts& prompts;
  QString shopId;
  /// Opens a route; the navigator refuses one the user may not open, and the screen stays.
  std::function<void(const QString& route)> open;
  std::function<void()> shareDaySummary;
  /// Offers the price list of these phones.
  std::function<void(std::vector<PhoneRecord> phones)> openPriceList;
};

/// The page of "/dashboard/all-actions": a launcher of cards in six sections, each card opening a part of the
/// program, sharing the day summary or printing the price list of the phones in stock. It shows every card to
/// everyone.
class AllActionsScreen final : public QWidget {
public:
  explicit AllActionsScreen(AllActionsSources sources, QWidget* parent = nullptr);

  /// The phones in stock of the shop (every shop's for an empty id) offered as a price list, or "No priced phones".
  void priceList();

private:
  AllActionsSources sources_;
};

}  // namespace kelvaro
