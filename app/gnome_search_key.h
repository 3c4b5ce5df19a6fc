#pragma once
// Ctrl+Alt+K on GNOME Shell, held by Kazelo's extension: the shell's own accelerator, grabbed
// while a Kazelo holds it and let go when the last one leaves the session bus, so that it
// reaches every window, Wayland's and XWayland's alike. Each press comes as a signal on the
// bridge's connection, read on the GUI thread. The shell gives the focus to the window Kazelo
// opens right after a press (the search window), which it would otherwise open behind.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace kazelo {
namespace gnome {
class Bridge;
}

class GnomeSearchKey : public QObject {
  public:
    enum class Hold { Held, Taken, OldExtension, NoExtension };

    // `pressed` runs on the GUI thread at each press.
    explicit GnomeSearchKey(std::function<void()> pressed, QObject* parent = nullptr);
    ~GnomeSearchKey() override;

    // Asks the extension for the key. NoExtension when no extension serves this Kazelo (then
    // nothing is held and the caller may try another way).
    Hold Start();

  private:
    std::function<void()> pressed_;
    std::unique_ptr<gnome::Bridge> bridge_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace kazelo
