// TForm1's side of the search window: opening it (Ctrl+F and keys typed on the palette), what
// it inserts (through the palette's own delivery), the target it leaves alone while it is open,
// and the recent entries and favourites kept in the settings file.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QShortcut>

#include "app/KazeloUnit1.h"
#include "app/controls.h"
#include "app/search_window.h"
#include "texts/search/matcher.h"

namespace kazelo {

// The window's host and the palette's keys, a child of the form.
class SearchGlue : public QObject, public SearchHost {
  public:
    explicit SearchGlue(TForm1& form) : QObject(&form), form_(form) {}

    InsertOptions OptionsNow() override { return form_.SearchInsertOptions(); }
    void Insert(const SearchEntry& entry) override { form_.InsertSearchEntry(entry); }
    bool Delivering() const override { return form_.Delivering(); }
    void ReturnFocus() override { form_.ReturnFocusToTarget(); }
    SearchHistory& History() override { return form_.searchHistory_; }

    // While the window is open the Watcher holds the target: the window was opened for the
    // window in front, and is itself no target.
    void Showing(bool shown) override {
        THdlkansiThread* watcher = form_.Watcher();
        if (shown && watcher && !holding_) {
            watcher->Suspend();
            holding_ = true;
        } else if (!shown && holding_) {
            // FormDestroy may have resumed and ended the Watcher already.
            if (watcher && watcher->Suspended()) watcher->Resume();
            holding_ = false;
        }
    }

    void BringForward(QWidget* window) override {
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("xcb") && platform != QLatin1String("windows")) return;
        if (form_.Delivering() || form_.Ending()) return;
        form_.backend_.Input().ActivateTarget(static_cast<WindowId>(window->winId()),
                                              form_.OwnWindow());
        form_.backend_.Input().ReleaseTarget();
    }

  protected:
    // Keys typed on the palette that no control took (the buttons take none) open the search
    // with what was typed. The palette closing closes the search first.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &form_ && event->type() == QEvent::Hide && !event->spontaneous() &&
            form_.searchWindow_) {
            form_.searchWindow_->hide();
        }
        if (watched == &form_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            const QString text = key->text();
            if ((mods & ~Qt::ShiftModifier) == 0 && !text.isEmpty() && text.at(0).isPrint()) {
                form_.OpenSearch(text);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    TForm1& form_;
    bool holding_ = false;
};

void TForm1::SetUpSearch() {
    searchGlue_ = new SearchGlue(*this);
    installEventFilter(searchGlue_);
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setObjectName(QStringLiteral("SearchShortcut"));
    connect(find, &QShortcut::activated, this, [this] { OpenSearch(); });
}

void TForm1::OpenSearch(const QString& typed) {
    if (destroyed_) return;
    if (!searchWindow_) searchWindow_ = new SearchWindow(*searchGlue_, this);
    searchWindow_->Open(typed);
}

InsertOptions TForm1::SearchInsertOptions() const {
    InsertOptions options;
    options.pictogramForm = PictogramForm();
    options.tagForm = CheckBox1->isChecked() ? 1 : 0;
    options.easyFocus = EasyFocus;
    for (int i = 0; i < 3; ++i) options.colors[i] = ComboBoxes[i]->currentIndex();
    options.colorName = ColorName;
    return options;
}

void TForm1::InsertSearchEntry(const SearchEntry& entry) {
    Deliver([&] {
        InsertOptions options = SearchInsertOptions();
        InsertText text = ComposeEntry(entry, options);
        ColorName = options.colorName;  // the new page's, as its button leaves it
        return text;
    });
    searchHistory_.Used(entry.key);
}

bool TForm1::InsertByName(const std::string& utf8Name) {
    const SearchEntry* entry = FindExact(SearchCatalogue(), utf8Name);
    if (!entry) return false;
    InsertSearchEntry(*entry);
    return true;
}

void TForm1::ReturnFocusToTarget() {
    // No target (Kazelo's own window stands for none), or a delivery that activates it anyway.
    if (!frame_ || !watcher_ || Delivering()) return;
    const WindowId target = watcher_->Target().window;
    if (target == OwnWindow()) return;
    backend_.Input().ActivateTarget(target, OwnWindow());
    backend_.Input().ReleaseTarget();
}

void TForm1::NoteInsertion(const QObject* sender, EntryKind kind) {
    int id = TagOf(sender);
    if (kind == EntryKind::Pictogram) id += kPictogramTagOffset;
    if (kind == EntryKind::Symbol) {
        const QByteArray caption = sender->property("Caption").toByteArray();
        if (caption.size() != 2) return;
        id = (static_cast<unsigned char>(caption[0]) << 8) | static_cast<unsigned char>(caption[1]);
    }
    if (FindEntry({kind, id})) searchHistory_.Used({kind, id});
}

void TForm1::ApplySearchLists(const SearchLists& lists) {
    searchHistory_.Load(lists.recents, lists.favourites);
}

SearchLists TForm1::CurrentSearchLists() const {
    return {searchHistory_.RecentTexts(), searchHistory_.FavouriteTexts()};
}

}  // namespace kazelo
