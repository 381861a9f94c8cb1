#pragma once

#include <QWidget>
#include <memory>

class QAbstractItemModel;

namespace kelvaro::ui {

/// Every element of the kit on one page, with sample data, to look at them together in each language and size.
class KitGallery : public QWidget {
public:
  explicit KitGallery(QWidget* parent = nullptr);
  ~KitGallery() override;

private:
  std::unique_ptr<QAbstractItemModel> model_;
  std::unique_ptr<QAbstractItemModel> emptyModel_;
};

}  // namespace kelvaro::ui
