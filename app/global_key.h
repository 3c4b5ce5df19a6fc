#pragma once
// The search window's key for the whole desktop, held by Kazelo itself where an ordinary
// program may: on X11 (a passive grab of the root window, XGrabKey) and on Windows
// (RegisterHotKey). Ctrl+Alt+K, unless another program holds it already: then Kazelo says so
// on stderr and in the status line, and the desktop's own keyboard settings can bind any key
// to `kazelo --search` instead. On Wayland, KDE Plasma's global shortcuts service lends it
// (app/kde_search_key.h; XDG_CURRENT_DESKTOP names KDE), and GNOME Shell through Kazelo's
// extension (app/gnome_search_key.h); elsewhere there only the settings' way is open.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

namespace kazelo {

inline constexpr char kSearchKeyName[] = "Ctrl+Alt+K";

class GlobalSearchKey : public QObject {
  public:
    // `pressed` runs on the GUI thread at each press.
    GlobalSearchKey(std::function<void()> pressed, QObject* parent = nullptr);
    ~GlobalSearchKey() override;

    struct Outcome {
        bool held = false;
        std::string problem;  // English, for stderr; empty when held or not tried
        std::string note;     // Japanese, short, for the status line; empty likewise
    };
    // Holds the key on Qt's platform `platform` ("xcb", "windows"; "wayland" and "xcb" in a
    // GNOME Shell session whose extension serves Kazelo); on "wayland" under Plasma asks its
    // global shortcuts service, whose answer comes later and is reported on stderr (the
    // outcome says nothing then); on any other platform nothing is tried.
    Outcome Start(const QString& platform);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::function<void()> pressed_;
};

}  // namespace kazelo
