/*
 * Asks GNOME Shell's extension for the key over a bridge and turns its signals into calls of
 * pressed_. Start checks that the extension answers, requests the key and only then watches the
 * bridge's descriptor; each failure drops the bridge again.
 */
#include "app/gnome_search_key.h"

#include <QSocketNotifier>

#include "delivery/gnome/bridge.h"

namespace kazelo {

GnomeSearchKey::GnomeSearchKey(std::function<void()> pressed, QObject* parent)
    : QObject(parent), pressed_(std::move(pressed)) {}

GnomeSearchKey::~GnomeSearchKey() = default;

GnomeSearchKey::Hold GnomeSearchKey::Start() {
    bridge_ = gnome::Bridge::Open();
    if (!bridge_ || !bridge_->Present() || bridge_->Probe() != gnome::Bridge::Answer::Served) {
        bridge_.reset();
        return Hold::NoExtension;
    }
    const std::optional<bool> held = bridge_->HoldSearchKey();
    // No value at all means OldExtension, false means Taken; only true goes on.
    if (!held || !*held) {
        bridge_.reset();
        return held ? Hold::Taken : Hold::OldExtension;
    }
    notifier_ = std::make_unique<QSocketNotifier>(static_cast<qintptr>(bridge_->Fd()),
                                                  QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        bridge_->Process();
        // Other traffic also wakes the notifier, so the callback waits for an actual press.
        if (bridge_->TakeSearchKey()) pressed_();
    });
    bridge_->Process();  // what came with the answer
    return Hold::Held;
}

}  // namespace kazelo
