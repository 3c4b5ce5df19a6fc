// The fake desktop's clipboard: Kazelo's text and PRIMARY, the formats another program
// offers, and what the writer keeps and puts back.
#include <utility>

#include "delivery/kept_clipboard.h"
#include "fake_desktop.h"
#include "texts/kazelo_error.h"

namespace kazelo {

// Holds no clipboard state of its own: everything lives in FakeDesktop under its mutex, so the
// test's calls and the writer's calls see the same clipboard.
class FakeDesktop::FakeClipboard : public ClipboardWriter {
  public:
    explicit FakeClipboard(FakeDesktop& desktop) : desktop_(desktop) {}

    void SetText(const std::string& cp932) override { Set(cp932, false); }
    void SetUtf8Text(const std::string& utf8) override { Set(utf8, true); }

    bool Owned() override {
        std::lock_guard lock(desktop_.mutex_);
        return desktop_.clipboardOwned_;
    }

    int Fetches() override {
        std::lock_guard lock(desktop_.mutex_);
        return desktop_.fetches_;
    }

    int Requests() override {
        std::lock_guard lock(desktop_.mutex_);
        return desktop_.requests_;
    }

    void OfferPrimary(bool offer) override {
        std::lock_guard lock(desktop_.mutex_);
        if (offer) {
            desktop_.Record("primary offer");
            // A copy, so a later SetText changes what Ctrl+V pastes but not what PRIMARY holds
            // until the next offer.
            desktop_.primary_ = desktop_.clipboard_;
            desktop_.primaryOwned_ = true;
            // A lag of 0 is reached at once, a positive one through a timer; a negative one starts
            // no timer and stays unreached.
            desktop_.primaryReached_ = desktop_.primaryLag_ == 0;
            ++desktop_.primaryOffers_;
            if (desktop_.primaryLag_ > 0) desktop_.ReachPrimaryLater();
        } else if (desktop_.primaryOwned_) {
            desktop_.Record("primary give up");
            desktop_.primary_.clear();
            desktop_.primaryOwned_ = false;
        }
    }

    bool PrimaryReached() override {
        std::lock_guard lock(desktop_.mutex_);
        return desktop_.primaryReached_;
    }

    // Within the bound, as the real writers keep.
    bool Keep() override {
        std::lock_guard lock(desktop_.mutex_);
        desktop_.Record("clipboard keep");
        // Used only to test the formats against the bound. What is kept is a copy of the whole
        // map, and a failed Keep leaves an earlier copy in place.
        KeptClipboard kept;
        for (const auto& [format, bytes] : desktop_.formats_) {
            if (!kept.Add(format, bytes)) return false;
        }
        if (kept.Empty()) return false;
        desktop_.kept_ = desktop_.formats_;
        desktop_.keptRestored_ = false;
        return true;
    }

    // Kazelo owns the clipboard again, with the kept formats rather than its text. The copy
    // stays until Forget.
    bool Restore() override {
        std::lock_guard lock(desktop_.mutex_);
        desktop_.Record("clipboard restore");
        if (!desktop_.kept_) return false;
        desktop_.formats_ = *desktop_.kept_;
        desktop_.keptRestored_ = true;
        // The count comes first because operator[] on a missing "text" would add an empty format
        // to the map.
        desktop_.clipboard_ = desktop_.formats_.count("text") ? desktop_.formats_["text"] : "";
        desktop_.clipboardUtf8_ = false;
        // The flag stands for Kazelo's own text, so pastes of the restored formats do not count as
        // fetches.
        desktop_.clipboardOwned_ = false;
        // The result tells whether the focus moved, not whether the formats came back: they are
        // already in place when this returns false.
        if (desktop_.restoreFocus_ == 0) return false;
        desktop_.foreground_ = desktop_.restoreFocus_;
        desktop_.Changed();
        return true;
    }

    void Forget() override {
        std::lock_guard lock(desktop_.mutex_);
        // Only dropping a copy that was never put back is logged; after a Restore, or with nothing
        // kept, Forget leaves no entry.
        if (desktop_.kept_ && !desktop_.keptRestored_) desktop_.Record("clipboard forget");
        desktop_.kept_.reset();
    }

  private:
    void Set(const std::string& bytes, bool utf8) {
        std::lock_guard lock(desktop_.mutex_);
        // Checked before any field changes, so a busy clipboard keeps its former text, formats and
        // owner.
        if (desktop_.clipboardBusy_) {
            desktop_.Record("clipboard busy");
            throw KazeloError(kClipboardError);
        }
        desktop_.Record((utf8 ? "clipboard utf8 " : "clipboard ") + Hex(bytes));
        desktop_.clipboard_ = bytes;
        desktop_.clipboardUtf8_ = utf8;
        desktop_.clipboardOwned_ = true;
        desktop_.formats_ = {{"text", bytes}};
    }

    FakeDesktop& desktop_;
};

void FakeDesktop::AskClipboard() {
    std::lock_guard lock(mutex_);
    if (clipboardOwned_) ++requests_;
}

void FakeDesktop::SetPrimaryLag(int ms) {
    std::lock_guard lock(mutex_);
    primaryLag_ = ms;
}

void FakeDesktop::ReadClipboard() {
    std::lock_guard lock(mutex_);
    if (!clipboardOwned_) return;
    ++fetches_;
    ++requests_;
}

void FakeDesktop::SetClipboardBusy(bool busy) {
    std::lock_guard lock(mutex_);
    clipboardBusy_ = busy;
}

void FakeDesktop::StealClipboard(std::string cp932) {
    // Takes no lock here, since OfferClipboard locks the mutex and it is not recursive.
    OfferClipboard({{"text", std::move(cp932)}});
}

void FakeDesktop::OfferClipboard(Formats formats) {
    std::lock_guard lock(mutex_);
    formats_ = std::move(formats);
    clipboard_ = formats_.count("text") ? formats_["text"] : "";
    clipboardUtf8_ = false;
    clipboardOwned_ = false;
}

std::string FakeDesktop::ClipboardBytes() const {
    std::lock_guard lock(mutex_);
    return clipboard_;
}

bool FakeDesktop::ClipboardIsUtf8() const {
    std::lock_guard lock(mutex_);
    return clipboardUtf8_;
}

FakeDesktop::Formats FakeDesktop::ClipboardFormats() const {
    std::lock_guard lock(mutex_);
    return formats_;
}

ClipboardWriter& FakeDesktop::Clipboard() {
    return *clipboardWriter_;
}

// FakeClipboard is defined only in this source file, so the constructor of FakeDesktop gets its
// writer through this function.
std::unique_ptr<ClipboardWriter> FakeDesktop::NewClipboard(FakeDesktop& desktop) {
    return std::make_unique<FakeClipboard>(desktop);
}

}  // namespace kazelo
