// The clipboard writer on a data-control protocol: wlr-data-control (wlroots, KWin up to 6.3)
// or its standard successor ext-data-control (KWin 6.4 and later offer only that one). A data
// source per text: the compositor asks it for the text (a "send" with a pipe) each time a
// program reads the clipboard, and cancels it once another selection replaces it. The device
// also names every selection's offer and its types, through which the clipboard's content is
// read to be kept, and put back by a source of its own.
#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clipboard.h"
#include "delivery/debug_trace.h"
#include "delivery/kept_clipboard.h"
#include "desktop.h"
#include "ext-data-control-v1-client-protocol.h"
#include "pipes.h"
#include "texts/kazelo_error.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"
#include "xwayland_primary.h"

namespace kazelo::wayland {

namespace {

std::string EnvOr(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The two protocols differ only in their names: one set of calls per prefix.
#define KAZELO_DATA_CONTROL(TRAITS, P, NAME, VERSION, PRIMARY_SINCE)                         \
    struct TRAITS {                                                                          \
        using Manager = P##manager_v1;                                                       \
        using Device = P##device_v1;                                                         \
        using Source = P##source_v1;                                                         \
        using Offer = P##offer_v1;                                                           \
        using DeviceListener = P##device_v1_listener;                                        \
        using SourceListener = P##source_v1_listener;                                        \
        using OfferListener = P##offer_v1_listener;                                          \
        static constexpr const char* kName = NAME;                                           \
        static constexpr std::uint32_t kVersion = VERSION;                                   \
        static constexpr std::uint32_t kPrimarySince = PRIMARY_SINCE;                        \
        static const wl_interface* Interface() { return &P##manager_v1_interface; }          \
        static Device* GetDevice(Manager* m, wl_seat* seat) {                                \
            return P##manager_v1_get_data_device(m, seat);                                   \
        }                                                                                    \
        static Source* NewSource(Manager* m) { return P##manager_v1_create_data_source(m); } \
        static void Destroy(Manager* m) { P##manager_v1_destroy(m); }                        \
        static void Destroy(Device* d) { P##device_v1_destroy(d); }                          \
        static void Destroy(Source* s) { P##source_v1_destroy(s); }                          \
        static void Destroy(Offer* o) { P##offer_v1_destroy(o); }                            \
        static void Listen(Device* d, const DeviceListener* l, void* data) {                 \
            P##device_v1_add_listener(d, l, data);                                           \
        }                                                                                    \
        static void Listen(Source* s, const SourceListener* l, void* data) {                 \
            P##source_v1_add_listener(s, l, data);                                           \
        }                                                                                    \
        static void Listen(Offer* o, const OfferListener* l, void* data) {                   \
            P##offer_v1_add_listener(o, l, data);                                            \
        }                                                                                    \
        static void Receive(Offer* o, const char* type, int fd) {                            \
            P##offer_v1_receive(o, type, fd);                                                \
        }                                                                                    \
        static std::uint32_t Version(Device* d) { return P##device_v1_get_version(d); }      \
        static void Select(Device* d, Source* s) { P##device_v1_set_selection(d, s); }       \
        static void SelectPrimary(Device* d, Source* s) {                                    \
            P##device_v1_set_primary_selection(d, s);                                        \
        }                                                                                    \
        static void Announce(Source* s, const char* t) { P##source_v1_offer(s, t); }         \
    }

KAZELO_DATA_CONTROL(WlrDataControl, zwlr_data_control_, "zwlr_data_control_manager_v1", 2,
                    ZWLR_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION_SINCE_VERSION);
KAZELO_DATA_CONTROL(ExtDataControl, ext_data_control_, "ext_data_control_manager_v1", 1,
                    EXT_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION_SINCE_VERSION);
#undef KAZELO_DATA_CONTROL

template <class P>
class DataControlClipboard : public ClipboardWriter {
  public:
    DataControlClipboard(Desktop& desktop, typename P::Manager* manager)
        : desktop_(desktop), manager_(manager) {
        static const typename P::DeviceListener listener = {
            .data_offer = &OnDataOffer,
            .selection = &OnSelection,
            .finished = &OnFinished,
            .primary_selection = &OnPrimarySelection,
        };
        device_ = P::GetDevice(manager_, desktop_.Seat());
        P::Listen(device_, &listener, this);
        primarySupported_ = P::Version(device_) >= P::kPrimarySince;
    }

    ~DataControlClipboard() override {
        std::lock_guard lock(desktop_.Mutex());
        if (source_ != nullptr) P::Destroy(source_);
        if (primary_ != nullptr) P::Destroy(primary_);
        if (restored_ != nullptr) P::Destroy(restored_);
        for (auto& [offer, types] : offers_) P::Destroy(offer);
        if (device_ != nullptr) P::Destroy(device_);
        P::Destroy(manager_);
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

    // The primary selection came with version 2 of wlr-data-control (ext has it from the
    // start); X programs under XWayland (xterm) paste it with Shift+Insert.
    void OfferPrimary(bool offer) override {
        if (offer && primarySupported_) xPrimary_.Expect();
        std::lock_guard lock(desktop_.Mutex());
        if (device_ == nullptr || P::Version(device_) < P::kPrimarySince) return;
        typename P::Source* source = offer ? NewSource() : nullptr;
        if (offer || primary_ != nullptr) P::SelectPrimary(device_, source);
        if (primary_ != nullptr) P::Destroy(primary_);
        primary_ = source;
        desktop_.Pump();
    }

    bool PrimaryReached() override { return xPrimary_.Reached(); }

    // The formats of the selection another program holds are read through pipes, all at once,
    // with the lock let go meanwhile (the Watcher's thread shares the connection). What Kazelo
    // itself put back last is its own copy: nobody else would answer for it.
    bool Keep() override {
        std::vector<std::pair<std::string, int>> pipes;
        {
            std::lock_guard lock(desktop_.Mutex());
            desktop_.Pump();
            kept_.Clear();
            if (restored_ != nullptr && restoredFormats_) {
                kept_ = *restoredFormats_;
                return !kept_.Empty();
            }
            const auto offer = offers_.find(current_);
            if (current_ == nullptr || offer == offers_.end()) return false;
            for (const std::string& type : offer->second) {
                int ends[2];
                if (pipe2(ends, O_CLOEXEC) != 0) break;
                P::Receive(current_, type.c_str(), ends[1]);
                close(ends[1]);
                pipes.emplace_back(type, ends[0]);
            }
            wl_display_flush(desktop_.Display());
        }
        if (!ReadPipes(pipes, kept_, kReadTimeoutMs)) {
            SayClipboardTooLarge();
            return false;
        }
        return !kept_.Empty();
    }

    // A source of Kazelo's own offers the kept formats; Kazelo's text is no longer on the
    // clipboard.
    bool Restore() override {
        std::lock_guard lock(desktop_.Mutex());
        if (kept_.Empty() || device_ == nullptr) return false;
        restoredFormats_ = std::make_shared<const KeptClipboard>(std::move(kept_));
        kept_.Clear();
        static const typename P::SourceListener listener = {
            .send = &OnSend,
            .cancelled = &OnCancelled,
        };
        typename P::Source* source = P::NewSource(manager_);
        P::Listen(source, &listener, this);
        for (const auto& [type, bytes] : restoredFormats_->Formats()) {
            P::Announce(source, type.c_str());
        }
        P::Select(device_, source);
        if (source_ != nullptr) P::Destroy(std::exchange(source_, nullptr));
        if (restored_ != nullptr) P::Destroy(restored_);
        restored_ = source;
        desktop_.Pump();
        return false;  // data-control sets the clipboard without the focus
    }

    void Forget() override {
        std::lock_guard lock(desktop_.Mutex());
        kept_.Clear();
    }

  private:
    // How long the formats of another program's selection may take to arrive, together.
    static constexpr int kReadTimeoutMs = 2000;

    void Set(const std::string& text, TextEncoding encoding) {
        std::lock_guard lock(desktop_.Mutex());
        if (device_ == nullptr || !desktop_.Pump()) throw KazeloError(kClipboardError);
        // The types offered are the new text's: set before the source is made.
        text_ = text;
        encoding_ = encoding;
        typename P::Source* source = NewSource();
        P::Select(device_, source);
        // The old source is replaced by now; it will not be asked again.
        if (source_ != nullptr) P::Destroy(source_);
        source_ = source;
        if (!desktop_.Pump()) throw KazeloError(kClipboardError);
    }

    // A source that offers the text set last in every type, answered by OnSend.
    typename P::Source* NewSource() {
        static const typename P::SourceListener listener = {
            .send = &OnSend,
            .cancelled = &OnCancelled,
        };
        typename P::Source* source = P::NewSource(manager_);
        P::Listen(source, &listener, this);
        for (const char* const* type = OfferedTypes(encoding_); *type != nullptr; ++type) {
            P::Announce(source, *type);
        }
        return source;
    }

    static DataControlClipboard* Self(void* data) {
        return static_cast<DataControlClipboard*>(data);
    }

    // Each offer lists its types before it becomes the selection; the clipboard's current
    // offer is kept for Keep, every other one dropped.
    static void OnDataOffer(void* data, typename P::Device*, typename P::Offer* offer) {
        static const typename P::OfferListener listener = {.offer = &OnOfferType};
        Self(data)->offers_[offer];
        P::Listen(offer, &listener, data);
    }
    static void OnOfferType(void* data, typename P::Offer* offer, const char* type) {
        Self(data)->offers_[offer].emplace_back(type);
    }
    void DropOffer(typename P::Offer* offer) {
        if (offer == nullptr) return;
        offers_.erase(offer);
        P::Destroy(offer);
    }
    static void OnSelection(void* data, typename P::Device*, typename P::Offer* offer) {
        DataControlClipboard* self = Self(data);
        if (offer != self->current_) self->DropOffer(std::exchange(self->current_, offer));
    }
    static void OnPrimarySelection(void* data, typename P::Device*, typename P::Offer* offer) {
        Self(data)->DropOffer(offer);
    }

    static void OnFinished(void* data, typename P::Device* device) {
        P::Destroy(device);
        Self(data)->device_ = nullptr;
    }

    // The text fits a pipe's buffer many times over: one write that never waits on the reader
    // (a reader that has gone away costs nothing but this one read).
    static void OnSend(void* data, typename P::Source* source, const char* mimeType, int fd) {
        DataControlClipboard* self = Self(data);
        if (source == self->restored_ && self->restoredFormats_) {
            // Kept formats may be megabytes: written from a thread of their own.
            for (const auto& [type, bytes] : self->restoredFormats_->Formats()) {
                if (type != mimeType) continue;
                WriteInBackground(
                    fd, std::shared_ptr<const std::string>(self->restoredFormats_, &bytes));
                return;
            }
        }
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
            if (self->trace_) {
                self->trace_(std::string("clipboard: ") +
                             (source == self->primary_ ? "primary" : "clipboard") + " read as " +
                             mimeType + ", " + std::to_string(done) + " of " +
                             std::to_string(bytes.size()) + " bytes");
            }
        }
        close(fd);
    }

    // Another program (or Kazelo's next text) has taken the clipboard.
    static void OnCancelled(void* data, typename P::Source* source) {
        DataControlClipboard* self = Self(data);
        if (source == self->source_) self->source_ = nullptr;
        if (source == self->primary_) self->primary_ = nullptr;
        if (source == self->restored_) self->restored_ = nullptr;
        P::Destroy(source);
    }

    Desktop& desktop_;
    typename P::Manager* manager_;
    typename P::Device* device_ = nullptr;
    typename P::Source* source_ = nullptr;   // the selection Kazelo owns, if any
    typename P::Source* primary_ = nullptr;  // the primary selection, likewise
    bool primarySupported_ = false;
    // X programs under XWayland read PRIMARY from the X server named by $DISPLAY.
    XWaylandPrimary xPrimary_{EnvOr("DISPLAY")};
    typename P::Source* restored_ = nullptr;  // the kept formats, put back (Restore)
    std::shared_ptr<const KeptClipboard> restoredFormats_;
    KeptClipboard kept_;                                             // Keep
    std::map<typename P::Offer*, std::vector<std::string>> offers_;  // and their types
    DebugTrace trace_ = TraceFromEnvironment();  // KAZELO_DEBUG=1: who read what
    typename P::Offer* current_ = nullptr;       // the clipboard's selection, whoever holds it
    std::string text_;
    TextEncoding encoding_ = TextEncoding::Cp932;
    int fetches_ = 0;
};

template <class P>
typename P::Manager* Bind(Desktop& desktop) {
    return static_cast<typename P::Manager*>(desktop.Bind(P::kName, P::Interface(), P::kVersion));
}

}  // namespace

std::unique_ptr<ClipboardWriter> NewDataControlClipboard(Desktop& desktop) {
    std::lock_guard lock(desktop.Mutex());
    if (desktop.Seat() == nullptr) return nullptr;
    // The standard protocol where the compositor offers it, else wlroots' own.
    if (auto* manager = Bind<ExtDataControl>(desktop)) {
        return std::make_unique<DataControlClipboard<ExtDataControl>>(desktop, manager);
    }
    if (auto* manager = Bind<WlrDataControl>(desktop)) {
        return std::make_unique<DataControlClipboard<WlrDataControl>>(desktop, manager);
    }
    return nullptr;
}

}  // namespace kazelo::wayland
