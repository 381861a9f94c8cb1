#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace kelvaro::ui {

/// A round badge with the first letter of a name, upper-cased ("?" for an empty name), white on `colour`.
class AvatarView : public QWidget {
public:
  AvatarView(const QString& name, QColor colour, int size, QWidget* parent = nullptr);
  const QString& letter() const { return letter_; }
  QSize sizeHint() const override { return {size_, size_}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString letter_;
  QColor colour_;
  int size_;
};

struct Avatar {
  QString name;
  QColor colour;
  int size = 40;

  AvatarView* build() const { return new AvatarView(name, colour, size); }
};

}  // namespace kelvaro::ui
