#pragma once
#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;

namespace kestrove {

// Files dragged onto the window: the widgets it watches take a drag that carries local files
// before the widgets themselves see it, and a drop hands the names to `open`. Any other drag
// (text over the text view) goes on to the widget as if nothing watched it.
class FileDropTarget : public QObject {
 public:
  FileDropTarget(std::function<void(const QStringList&)> open, QObject* parent);

  // Makes `widget` take file drops. For a scroll area, watch its viewport: drags go there.
  void Watch(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const QStringList&)> open_;
};

}  // namespace kestrove
