#pragma once
// Everything that ends Kazelo from outside its window is turned into a close of the window, so
// that the one exit path (TForm1::Destroy, from the close event) runs while the event loop still
// runs: SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C), the application's quit
// request (a session manager's "die"), and the window destroyed by another X client. A session
// manager's request to save is answered by writing the settings at once.
#include <QObject>
#include <memory>

#include "delivery/platform.h"

namespace kazelo {

class TForm1;

class CloseRequests : public QObject {
    Q_OBJECT
  public:
    // Installs the signal handlers and filters for form, and asks the backend to report the
    // window's destruction by another program; they stay until this is destroyed.
    CloseRequests(TForm1& form, DeliveryBackend& backend);
    ~CloseRequests() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A close, or, when the exit is already under way (its error box open), the end at once.
    void Close();

    TForm1& form_;
    DeliveryBackend& backend_;
    struct Platform;
    std::unique_ptr<Platform> platform_;
};

}  // namespace kazelo
