// The clipboard writer on wlr-data-control. A data source per text: the compositor asks it for
// the text (a "send" with a pipe) each time a program reads the clipboard, and cancels it once
// another selection replaces it.
#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <string>

#include "clipboard.h"
#include "desktop.h"
#include "texts/kazelo_error.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace kazelo::wayland {

namespace {

class DataControlClipboard : public ClipboardWriter {
  public:
    DataControlClipboard(Desktop& desktop, zwlr_data_control_manager_v1* manager)
        : desktop_(desktop), manager_(manager) {
        static const zwlr_data_control_device_v1_listener listener = {
            .data_offer = [](auto...) {},
            .selection = &OnSelection,
            .finished = &OnFinished,
            .primary_selection = &OnSelection,
        };
        device_ = zwlr_data_control_manager_v1_get_data_device(manager_, desktop_.Seat());
        zwlr_data_control_device_v1_add_listener(device_, &listener, this);
    }

    ~DataControlClipboard() override {
        std::lock_guard lock(desktop_.Mutex());
        if (source_ != nullptr) zwlr_data_control_source_v1_destroy(source_);
        if (primary_ != nullptr) zwlr_data_control_source_v1_destroy(primary_);
        if (device_ != nullptr) zwlr_data_control_device_v1_destroy(device_);
        zwlr_data_control_manager_v1_destroy(manager_);
        wl_display_flush(desktop_.Display());
    }

    void SetText(const std::string& cp932) override { Set(cp932, TextEncoding::Cp932); }
    void SetUtf8Text(const std::string& utf8) override { Set(utf8, TextEncoding::Utf8); }

    bool Owned() override {
        std::lock_guard lock(desktop_.Mutex());
        desktop_.Pump();
        return source_ != nullptr;
    }

    int Fetches() override {
        std::lock_guard lock(desktop_.Mutex());
        desktop_.Pump();
        return fetches_;
    }

    // The primary selection came with version 2 of the protocol; X programs under XWayland
    // (xterm) paste it with Shift+Insert.
    void OfferPrimary(bool offer) override {
        std::lock_guard lock(desktop_.Mutex());
        if (device_ == nullptr ||
            zwlr_data_control_device_v1_get_version(device_) <
                ZWLR_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION_SINCE_VERSION) {
            return;
        }
        zwlr_data_control_source_v1* source = offer ? NewSource() : nullptr;
        if (offer || primary_ != nullptr) {
            zwlr_data_control_device_v1_set_primary_selection(device_, source);
        }
        if (primary_ != nullptr) zwlr_data_control_source_v1_destroy(primary_);
        primary_ = source;
        desktop_.Pump();
    }

  private:
    void Set(const std::string& text, TextEncoding encoding) {
        std::lock_guard lock(desktop_.Mutex());
        if (device_ == nullptr || !desktop_.Pump()) throw KazeloError(kClipboardError);
        // The types offered are the new text's: set before the source is made.
        text_ = text;
        encoding_ = encoding;
        zwlr_data_control_source_v1* source = NewSource();
        zwlr_data_control_device_v1_set_selection(device_, source);
        // The old source is replaced by now; it will not be asked again.
        if (source_ != nullptr) zwlr_data_control_source_v1_destroy(source_);
        source_ = source;
        if (!desktop_.Pump()) throw KazeloError(kClipboardError);
    }

    // A source that offers the text set last in every type, answered by OnSend.
    zwlr_data_control_source_v1* NewSource() {
        static const zwlr_data_control_source_v1_listener listener = {
            .send = &OnSend,
            .cancelled = &OnCancelled,
        };
        zwlr_data_control_source_v1* source =
            zwlr_data_control_manager_v1_create_data_source(manager_);
        zwlr_data_control_source_v1_add_listener(source, &listener, this);
        for (const char* const* type = OfferedTypes(encoding_); *type != nullptr; ++type) {
            zwlr_data_control_source_v1_offer(source, *type);
        }
        return source;
    }

    static DataControlClipboard* Self(void* data) {
        return static_cast<DataControlClipboard*>(data);
    }

    // Offers of other programs' selections (and of Kazelo's own) are not read: drop them.
    static void OnSelection(void*, zwlr_data_control_device_v1*,
                            zwlr_data_control_offer_v1* offer) {
        if (offer != nullptr) zwlr_data_control_offer_v1_destroy(offer);
    }

    static void OnFinished(void* data, zwlr_data_control_device_v1* device) {
        zwlr_data_control_device_v1_destroy(device);
        Self(data)->device_ = nullptr;
    }

    // The text fits a pipe's buffer many times over: one write that never waits on the reader
    // (a reader that has gone away costs nothing but this one read).
    static void OnSend(void* data, zwlr_data_control_source_v1* source, const char* mimeType,
                       int fd) {
        DataControlClipboard* self = Self(data);
        if (source == self->source_ || source == self->primary_) {
            const std::string bytes = OfferedBytes(self->text_, mimeType, self->encoding_);
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            std::size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            ++self->fetches_;
        }
        close(fd);
    }

    // Another program (or Kazelo's next text) has taken the clipboard.
    static void OnCancelled(void* data, zwlr_data_control_source_v1* source) {
        DataControlClipboard* self = Self(data);
        if (source == self->source_) self->source_ = nullptr;
        if (source == self->primary_) self->primary_ = nullptr;
        zwlr_data_control_source_v1_destroy(source);
    }

    Desktop& desktop_;
    zwlr_data_control_manager_v1* manager_;
    zwlr_data_control_device_v1* device_ = nullptr;
    zwlr_data_control_source_v1* source_ = nullptr;   // the selection Kazelo owns, if any
    zwlr_data_control_source_v1* primary_ = nullptr;  // the primary selection, likewise
    std::string text_;
    TextEncoding encoding_ = TextEncoding::Cp932;
    int fetches_ = 0;
};

}  // namespace

std::unique_ptr<ClipboardWriter> NewDataControlClipboard(Desktop& desktop) {
    std::lock_guard lock(desktop.Mutex());
    if (desktop.Seat() == nullptr) return nullptr;
    auto* manager = static_cast<zwlr_data_control_manager_v1*>(
        desktop.Bind("zwlr_data_control_manager_v1", &zwlr_data_control_manager_v1_interface, 2));
    if (manager == nullptr) return nullptr;
    return std::make_unique<DataControlClipboard>(desktop, manager);
}

}  // namespace kazelo::wayland
