#include "app/search_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "app/fonts.h"
#include "app/pictures_qt.h"
#include "delivery/debug_trace.h"
#include "texts/search/matcher.h"

namespace kazelo {
namespace {

constexpr int kIconSize = 28;
constexpr std::size_t kMaxResults = 50;

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A picture of `size` with `text` centred in it (a symbol's character).
QPixmap TextPicture(const QString& text, const QFont& font) {
    QPixmap picture(kIconSize, kIconSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont big = font;
    big.setPixelSize(20);
    painter.setFont(big);
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    return picture;
}

QIcon DrawPicture(const SearchEntry& entry, const QFont& font) {
    QPixmap picture;
    switch (entry.key.kind) {
        case EntryKind::Pictogram: {
            // The art (12 or 14 pixels square) at twice its size, pixels kept sharp, centred.
            const QPixmap art = PictogramPixmap(static_cast<std::uint16_t>(entry.key.id), 14);
            const QPixmap twice = art.scaled(art.width() * 2, art.height() * 2);
            picture = QPixmap(kIconSize, kIconSize);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.drawPixmap((kIconSize - twice.width()) / 2, (kIconSize - twice.height()) / 2,
                               twice);
            break;
        }
        case EntryKind::Symbol:
            picture = TextPicture(Q(entry.picture), font);
            break;
        case EntryKind::Tag:
            picture = TagButtonPixmap(Q(entry.button));
            if (picture.isNull()) {
                picture = QPixmap(kIconSize, kIconSize);
                picture.fill(Qt::transparent);
            }
            break;
    }
    return QIcon(picture);
}

// Each entry's picture is drawn once, when it is first listed.
QIcon PictureOf(const SearchEntry& entry, const QFont& font) {
    static QHash<const SearchEntry*, QIcon> drawn;
    auto at = drawn.find(&entry);
    if (at == drawn.end()) at = drawn.insert(&entry, DrawPicture(entry, font));
    return *at;
}

}  // namespace

SearchWindow::SearchWindow(SearchHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host) {
    setObjectName(QStringLiteral("SearchWindow"));
    setWindowTitle(QStringLiteral("検索 - Kazelo"));
    setFont(KazeloFont(kPGothic, 13));
    resize(380, 340);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("SearchField"));
    field_->setPlaceholderText(QStringLiteral("名前・読み・タグ・絵文字で検索"));
    field_->setAccessibleName(QStringLiteral("検索"));
    field_->setClearButtonEnabled(true);
    field_->installEventFilter(this);
    column->addWidget(field_);

    results_ = new QListWidget(this);
    results_->setObjectName(QStringLiteral("SearchResults"));
    results_->setAccessibleName(QStringLiteral("検索結果"));
    results_->setIconSize(QSize(kIconSize, kIconSize));
    results_->setUniformItemSizes(true);
    // The focus stays in the field, so that typing goes on while the keys move in the list.
    results_->setFocusPolicy(Qt::NoFocus);
    results_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    results_->setTextElideMode(Qt::ElideRight);
    column->addWidget(results_, 1);

    keysHint_ =
        new QLabel(QStringLiteral("Enter 貼り付け　Shift+Enter 続けて　Alt+1～9 その行　Ctrl+D "
                                  "お気に入り　Esc 閉じる"),
                   this);
    keysHint_->setObjectName(QStringLiteral("SearchKeys"));
    keysHint_->setWordWrap(true);
    column->addWidget(keysHint_);

    comeBack_ = new QTimer(this);
    comeBack_->setInterval(20);
    connect(comeBack_, &QTimer::timeout, this, &SearchWindow::ComeBackAfterDelivery);
    connect(field_, &QLineEdit::textChanged, this, [this] { Refresh(false); });
    connect(results_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { InsertRow(results_->row(item), false); });
    connect(results_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The field keeps the focus: it says which entry Enter would insert.
        const QListWidgetItem* item = results_->item(row);
        field_->setAccessibleDescription(item ? item->data(Qt::AccessibleTextRole).toString()
                                              : QString());
    });
}

// The debug trace (KAZELO_DEBUG=1): the query an insertion came from (what an input method
// committed), and how long the window took to hold the keyboard once asked to open.
static const DebugTrace& Trace() {
    static const DebugTrace trace = TraceFromEnvironment();
    return trace;
}

void SearchWindow::Open(const QString& typed) {
    if (!isActiveWindow()) asked_.start();
    bringForward_ = QApplication::activeWindow() == nullptr;
    if (!isVisible()) {
        field_->setText(typed);
        Refresh(false);  // an empty field lists the recent entries as they are now
        PlaceNearPointer();
    } else if (!typed.isEmpty()) {
        field_->end(false);
        field_->insert(typed);  // typed on the palette before this window took the keyboard
    }
    show();
    raise();
    activateWindow();
    field_->setFocus(Qt::OtherFocusReason);
    field_->end(false);
    if (QWindow* window = windowHandle()) {
        window->removeEventFilter(this);
        window->installEventFilter(this);  // its first exposure, for BringForward
        if (bringForward_ && window->isExposed()) {
            bringForward_ = false;
            host_.BringForward(this);
        }
    }
}

// Below and right of the pointer, inside the screen it is on. Where the platform does not say
// where the pointer is (Wayland), the window stands where the compositor puts it.
void SearchWindow::PlaceNearPointer() {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    const QPoint pointer = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect desk = screen->availableGeometry();
    QPoint at = pointer + QPoint(16, 16);
    at.setX(std::clamp(at.x(), desk.left(), std::max(desk.left(), desk.right() - width())));
    at.setY(std::clamp(at.y(), desk.top(), std::max(desk.top(), desk.bottom() - height())));
    move(at);
}

void SearchWindow::Refresh(bool keepSelection) {
    const SearchEntry* selected = Selected();
    listed_.clear();
    const std::string query = field_->text().toStdString();
    if (field_->text().trimmed().isEmpty()) {
        for (EntryKey key : host_.History().Shown())
            if (const SearchEntry* entry = FindEntry(key)) listed_.push_back(entry);
    } else {
        for (const SearchHit& hit : Search(SearchCatalogue(), query, kMaxResults))
            listed_.push_back(hit.entry);
    }
    results_->clear();
    InsertOptions options = host_.OptionsNow();
    int keep = 0;
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        AddRow(*listed_[i], static_cast<int>(i) + 1, options);
        if (listed_[i] == selected) keep = static_cast<int>(i);
    }
    // While typing the best match is selected; after Ctrl+D the entry stays selected.
    if (!listed_.empty()) results_->setCurrentRow(keepSelection ? keep : 0);
}

void SearchWindow::AddRow(const SearchEntry& entry, int number, const InsertOptions& options) {
    InsertOptions copy = options;  // the new page updates its colour name: not for a preview
    const QString inserts = Q(InsertPreview(entry, ComposeEntry(entry, copy)));
    const QString name = Q(entry.name);
    QString first = number <= 9 ? QString::number(number) + QStringLiteral("  ") : QString("   ");
    first += name;
    if (!entry.detail.empty() && entry.detail != entry.name)
        first += QStringLiteral("   ") + Q(entry.detail);
    if (host_.History().IsFavourite(entry.key)) first += QStringLiteral("   〔お気に入り〕");
    auto* item = new QListWidgetItem(PictureOf(entry, font()),
                                     first + QStringLiteral("\n      → ") + inserts, results_);
    // What a screen reader says for the row: the Japanese name and the text it inserts.
    item->setData(Qt::AccessibleTextRole, name + QStringLiteral("、") + inserts);
    item->setData(Qt::AccessibleDescriptionRole, Q(entry.detail));
    item->setToolTip(Q(entry.detail));
}

const SearchEntry* SearchWindow::Selected() const {
    const int row = results_->currentRow();
    if (row < 0 || row >= static_cast<int>(listed_.size())) return nullptr;
    return listed_[static_cast<std::size_t>(row)];
}

void SearchWindow::InsertRow(int row, bool keepOpen) {
    if (row < 0 || row >= static_cast<int>(listed_.size())) return;
    const SearchEntry& entry = *listed_[static_cast<std::size_t>(row)];
    inserting_ = keepOpen;
    if (const DebugTrace& trace = Trace())
        trace("search: \"" + field_->text().toStdString() + "\" inserts " + entry.button + " (" +
              entry.name + ")");
    host_.Insert(entry);
    if (!keepOpen) {
        hide();
        return;
    }
    results_->setCurrentRow(row);
    if (field_->text().trimmed().isEmpty()) Refresh(true);  // the recent entries changed
    comeBack_->start();
}

void SearchWindow::ComeBackAfterDelivery() {
    if (host_.Delivering()) return;
    comeBack_->stop();
    inserting_ = false;
    if (!isVisible()) return;
    raise();
    activateWindow();
    // The target was given the keyboard by the delivery's own activation, after the key that
    // asked for this one: a window manager that weighs the times of the two (openbox under
    // load) may refuse Qt's request. The delivery's way back is the one it honours.
    host_.BringForward(this);
    field_->setFocus(Qt::OtherFocusReason);
}

void SearchWindow::ToggleFavourite() {
    const SearchEntry* entry = Selected();
    if (!entry) return;
    host_.History().ToggleFavourite(entry->key);
    Refresh(true);
}

void SearchWindow::CloseGivingFocusBack() {
    hide();
    host_.ReturnFocus();
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && bringForward_ &&
        windowHandle()->isExposed()) {
        bringForward_ = false;
        host_.BringForward(this);
    }
    if (watched != field_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int row = results_->currentRow();
    switch (key->key()) {
        case Qt::Key_Escape:
            CloseGivingFocusBack();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            InsertRow(row, mods & Qt::ShiftModifier);
            return true;
        case Qt::Key_Up:
            if (row > 0) results_->setCurrentRow(row - 1);
            return true;
        case Qt::Key_Down:
            if (row + 1 < results_->count()) results_->setCurrentRow(row + 1);
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(results_, event);
            return true;
        case Qt::Key_D:
            if (mods == Qt::ControlModifier) {
                ToggleFavourite();
                return true;
            }
            break;
        default:
            if (mods == Qt::AltModifier && key->key() >= Qt::Key_1 && key->key() <= Qt::Key_9) {
                InsertRow(key->key() - Qt::Key_1, false);
                return true;
            }
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void SearchWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Not transient for the palette: the window stands on its own, also while the palette is
    // minimized.
    if (QWindow* window = windowHandle()) window->setTransientParent(nullptr);
    if (!shown_) {
        shown_ = true;
        host_.Showing(true);
    }
}

void SearchWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    comeBack_->stop();
    inserting_ = false;
    if (shown_) {
        shown_ = false;
        host_.Showing(false);
    }
}

// Another window taken to the front closes the search (the user went elsewhere); the target
// taking the focus during a Shift+Enter delivery does not.
void SearchWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && asked_.isValid()) {
        if (const DebugTrace& trace = Trace())
            trace("search: holds the keyboard " + std::to_string(asked_.elapsed()) +
                  " ms after it was asked to open");
        asked_.invalidate();
    }
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
        !inserting_) {
        hide();
    }
}

}  // namespace kazelo
