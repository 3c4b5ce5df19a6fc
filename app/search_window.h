#pragma once
// The search window ("検索"): a field and a list of results, for inserting pictograms, symbols
// and tags from the keyboard. A second way into the palette's buttons: an entry goes in as a
// click on its button would, through the same delivery.
//
// Keys: typing searches (also through an input method); Up, Down, Page Up, Page Down move in
// the list; Enter inserts the selected entry and closes the window; Shift+Enter inserts it and
// keeps the window; Alt+1 to Alt+9 insert the entry of that row and close; Ctrl+D pins the
// selected entry as a favourite or unpins it; Esc closes and gives the focus back to the target
// without inserting. An empty field lists the favourites, then the entries inserted last.
#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <vector>

#include "texts/search/catalogue.h"
#include "texts/search/entry_text.h"
#include "texts/search/history.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

namespace kazelo {

// What the window needs from the palette.
class SearchHost {
  public:
    virtual ~SearchHost() = default;
    // The options a click would read now (output form, annotated form, easy focus, colours).
    virtual InsertOptions OptionsNow() = 0;
    // Inserts as a click on the entry's button does, and notes it among the recent ones.
    virtual void Insert(const SearchEntry& entry) = 0;
    // True while a delivery runs or waits.
    virtual bool Delivering() const = 0;
    // Gives the keyboard focus back to the target without inserting.
    virtual void ReturnFocus() = 0;
    virtual SearchHistory& History() = 0;
    // The window is on screen (true) or gone (false): the target must stay the window that was
    // in front when it was opened.
    virtual void Showing(bool shown) = 0;
    // Asks for the window to come to the front with the focus as the delivery asks for a target:
    // opened from outside (kazelo --search, the global key), while another program is in front,
    // the toolkit's own request may be refused as focus stealing.
    virtual void BringForward(QWidget* window) = 0;
};

class SearchWindow : public QWidget {
    Q_OBJECT
  public:
    SearchWindow(SearchHost& host, QWidget* parent);

    // Shows the window near the pointer with `typed` in the field (a key typed on the palette),
    // the field focused. Already open: raised, `typed` added to what its field holds (keys typed
    // on the palette before the window took the keyboard).
    void Open(const QString& typed = {});

    // The entries listed now, in order (for tests and the accessible names).
    const std::vector<const SearchEntry*>& Listed() const { return listed_; }
    QLineEdit* Field() const { return field_; }
    QListWidget* Results() const { return results_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Lists what the field asks for; the selected entry stays selected if `keepSelection` and
    // it is still listed, else the first row is.
    void Refresh(bool keepSelection);
    // The row shown for `entry`: picture, name, what it inserts now.
    void AddRow(const SearchEntry& entry, int number, const InsertOptions& options);
    const SearchEntry* Selected() const;
    void InsertRow(int row, bool keepOpen);
    void ToggleFavourite();
    void CloseGivingFocusBack();
    // After Shift+Enter: once the delivery is over, the window takes the focus again.
    void ComeBackAfterDelivery();
    void PlaceNearPointer();

    SearchHost& host_;
    QLineEdit* field_;
    QListWidget* results_;
    QLabel* keysHint_;
    QTimer* comeBack_;
    std::vector<const SearchEntry*> listed_;
    bool inserting_ = false;  // a Shift+Enter delivery takes the focus away for a while
    bool shown_ = false;
    QElapsedTimer asked_;        // since Open, until the window holds the keyboard (debug trace)
    bool bringForward_ = false;  // opened while another program was in front
};

}  // namespace kazelo
