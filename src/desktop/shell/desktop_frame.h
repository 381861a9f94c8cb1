#pragma once

#include <QWidget>
#include <memory>

namespace kelvaro {

/// A screen shown inside the shell at most `maxWidth` wide, at the top centre of the page area, on the page
/// background.
class DesktopFrame final : public QWidget {
public:
  DesktopFrame(std::unique_ptr<QWidget> content, int maxWidth, QWidget* parent = nullptr);
  QWidget* content() const { return content_; }

private:
  QWidget* content_;
};

/// The placeholder of a route whose page is not built yet: a card with the route's title.
class PendingModuleScreen final : public QWidget {
public:
  explicit PendingModuleScreen(const QString& title, QWidget* parent = nullptr);
  const QString& title() const { return title_; }

private:
  QString title_;
};

/// The page of "/no-access": the user's role does not allow the route, and a way back to the dashboard.
class NoAccessScreen final : public QWidget {
public:
  explicit NoAccessScreen(QWidget* parent = nullptr);
};

}  // namespace kelvaro
