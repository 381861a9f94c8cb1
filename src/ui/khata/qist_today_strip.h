#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "modules/installments/qist_day.h"

namespace kelvaro {

/// Today's qist figures of the shop as two tiles of equal width: what is to be collected today (due today and
/// late) and what came in today. The figures are those of the moment it is made; a tap anywhere runs `onTap`.
class QistTodayStrip final : public QWidget {
public:
  QistTodayStrip(const QistDay& day, std::function<void()> onTap, QWidget* parent = nullptr);

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  std::function<void()> onTap_;
};

}  // namespace kelvaro
