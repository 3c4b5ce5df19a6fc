#include "app/lazy_page.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <utility>

namespace kazelo {
namespace {

// Runs a page's builder at its first Show event and shows what the builder added.
class FirstShow : public QObject {
  public:
    FirstShow(QWidget* page, std::function<void()> build)
        : QObject(page), page_(page), build_(std::move(build)) {
        page->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Show || !build_) return false;
        page_->removeEventFilter(this);
        const std::function<void()> build = std::move(build_);
        build_ = nullptr;
        build();
        // A child added to a visible parent stays hidden until shown; one added to a hidden
        // parent shows with it. Pages hidden on purpose stay hidden, and windows (the popup of
        // a list box) are not children to show.
        for (QWidget* w : page_->findChildren<QWidget*>())
            if (!w->isWindow() && w->isHidden() &&
                !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
                w->show();
        deleteLater();
        return false;
    }

  private:
    QWidget* page_;
    std::function<void()> build_;
};

}  // namespace

void BuildOnFirstShow(QWidget* page, std::function<void()> build) {
    new FirstShow(page, std::move(build));
}

}  // namespace kazelo
